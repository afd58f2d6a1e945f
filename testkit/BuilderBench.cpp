#include "testkit/BuilderBench.h"

#include <cmath>
#include <utility>

#include "access/GenTagViews.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Prism.h"
#include "platform/kernel/Queries.h"

// ---- host

void TQxBuilderHost::AddAnnotatedEntity(const void* context, ENTITY* entity) { m_annotated[context].push_back(entity); }

void TQxBuilderHost::AddProgenitor(const void* context, ENTITY* entity, void* record) {
    m_records[{context, entity}].push_back(record);
}

int TQxBuilderHost::PartitionScopes(const ENTITY* entity) const {
    const auto found = m_scopes.find(entity);
    return found == m_scopes.end() ? 0 : found->second;
}

bool TQxBuilderHost::GetAnnotatedEntities(const void* context, KRVEAnnoEntityType kinds,
                                          std::vector<ENTITY*>& entities) {
    TQxRecordingHost::GetAnnotatedEntities(context, kinds, entities);
    const auto found = m_annotated.find(context);
    if (found == m_annotated.end()) return false;
    for (ENTITY* e : found->second)
        if (((kinds & eAnnoEntityFace) && is_face(e)) || ((kinds & eAnnoEntityEdge) && is_edge(e)) ||
            ((kinds & eAnnoEntityVertex) && is_vertex(e)))
            entities.push_back(e);
    return true;
}

bool TQxBuilderHost::GetProgenitors(const void* context, ENTITY* entity, std::vector<void*>& progenitors) {
    TQxRecordingHost::GetProgenitors(context, entity, progenitors);
    const auto found = m_records.find({context, entity});
    if (found == m_records.end()) return false;
    progenitors.insert(progenitors.end(), found->second.begin(), found->second.end());
    return true;
}

bool TQxBuilderHost::AddUsedName(void* nameBuilder, KRVTQxEmbeddedName name) {
    TQxRecordingHost::AddUsedName(nameBuilder, name);
    m_usedNames.push_back(name);
    return true;
}

bool TQxBuilderHost::AttributeCombinerProcessAttributes(TQxNameTagAttrib* first, TQxNameTagAttrib* second) {
    TQxRecordingHost::AttributeCombinerProcessAttributes(first, second);
    m_merges.emplace_back(first, second);
    return true;
}

void* TQxBuilderHost::ActivateEntityPartition(ENTITY* entity) {
    ++m_scopes[entity];
    return TQxRecordingHost::ActivateEntityPartition(entity);
}

// ---- name builder

void TQxMapNameBuilder::GetEmbeddedNameInContext(KRVTQxEmbeddedName& out, ENTITY* entity, void*) {
    out = GetEmbeddedName(entity);
}

KRVTQxEmbeddedName TQxMapNameBuilder::GetEmbeddedName(ENTITY* entity) {
    const auto found = names.find(entity);
    return found == names.end() ? KRVTQxEmbeddedName() : found->second;
}

void TQxMapNameBuilder::GetEmbeddedNames(std::vector<KRVTQxEmbeddedName>& out) {
    out.insert(out.end(), reported.begin(), reported.end());
}

// ---- the extruded polygon

namespace {

template <class T>
std::vector<T*> Typed(ENTITY* owner, outcome (*query)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST list;
    query(owner, list);
    std::vector<T*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<T*>(list[i]));
    return out;
}

// Cosine and sine of i/n of a turn, exact at quarter turns (so the square's corners are
// exactly 0 and 1).
std::pair<double, double> CosSinOfTurn(std::size_t i, std::size_t n) {
    if ((4 * i) % n == 0) {
        static const std::pair<double, double> quarters[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        return quarters[(4 * i / n) % 4];
    }
    const double a = 2 * std::acos(-1.0) * static_cast<double>(i) / static_cast<double>(n);
    return {std::cos(a), std::sin(a)};
}

// Counterclockwise seen from the path's end: the origin turned about (0.5, 0.5).
std::vector<KRV::position> Polygon(std::size_t n) {
    std::vector<KRV::position> points;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [c, s] = CosSinOfTurn(i, n);
        points.emplace_back(0.5 - 0.5 * c + 0.5 * s, 0.5 - 0.5 * s - 0.5 * c, 0);
    }
    return points;
}

std::uint32_t NameStep(std::size_t n) {
    std::uint32_t step = 100;
    while (step < n) step *= 10;
    return step;
}

} // namespace

TQxExtrudedPolygon::TQxExtrudedPolygon(std::size_t n) {
    KRV::prism prism;
    const outcome made = KRV::api_bracket([&] {
        const std::vector<KRV::position> points = Polygon(n);
        profileBody = KRV::make_wire(points, true);
        pathBody = KRV::make_wire({{0, 0, 0}, {0, 0, 1}}, false);
        prism = KRV::make_prism(points, {0, 0, 1});
    });
    if (!made.ok()) return;
    body = prism.body;
    profileEdges = Typed<EDGE>(profileBody, &api_get_edges);
    profileVertices = Typed<VERTEX>(profileBody, &api_get_vertices);
    pathEdge = Typed<EDGE>(pathBody, &api_get_edges).front();
    lateralFaces = prism.sides;
    startCap = prism.start_cap;
    endCap = prism.end_cap;
    lateralEdges = prism.rails;
    topEdges = prism.end_edges;
    backVertices = prism.end_vertices;

    const std::uint32_t s = NameStep(n);
    for (std::size_t i = 0; i < profileEdges.size(); ++i)
        names.names[profileEdges[i]] = KRVTQxEmbeddedName(s + 1 + static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < profileVertices.size(); ++i)
        names.names[profileVertices[i]] = KRVTQxEmbeddedName(2 * s + 1 + static_cast<std::uint32_t>(i));
    names.names[pathEdge] = KRVTQxEmbeddedName(3 * s + 1);
}

TQxExtrudedPolygon::~TQxExtrudedPolygon() {
    step.finish();
    KRV::api_bracket([&] {
        for (BODY* b : {body, pathBody, profileBody})
            if (b != nullptr) b->lose();
    });
}

void TQxExtrudedPolygon::TagInputsAsSketch(const KRVTQxFeatureIdentifier& sketch) {
    auto tag = [&](ENTITY* e, void (KRVTQxGenTag::*set)(std::uint32_t)) {
        KRVTQxGenTag t;
        (t.*set)(names.GetEmbeddedName(e).NameCookie());
        KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(e, sketch, t);
    };
    for (EDGE* e : profileEdges) tag(e, &KRVTQxGenTag::SetProfileEdgeTag);
    for (VERTEX* v : profileVertices) tag(v, &KRVTQxGenTag::SetProfileVertexTag);
    tag(pathEdge, &KRVTQxGenTag::SetProfileEdgeTag);
}

void TQxExtrudedPolygon::Extrude(TQxBuilderHost& host) {
    const outcome done = KRV::api_bracket([&] {
        auto carrierOf = [&](ENTITY* input) -> ATTRIB_TAG* {
            const std::vector<ATTRIB_TAG*> made = step.consume(input);
            return carriers[input] = made.empty() ? nullptr : made.front();
        };
        std::vector<ENTITY*> profileCarriers;
        for (EDGE* e : profileEdges) profileCarriers.push_back(carrierOf(e));
        std::vector<ENTITY*> vertexCarriers;
        for (VERTEX* v : profileVertices) vertexCarriers.push_back(carrierOf(v));
        ENTITY* path = carrierOf(pathEdge);
        const std::size_t n = profileEdges.size();
        for (std::size_t i = 0; i < n; ++i) {
            annotations.push_back(step.annotate<SWEEP_ANNO_EDGE_LAT>(profileCarriers[i], path,
                                                                     static_cast<ENTITY*>(lateralFaces[i])));
            annotations.push_back(step.annotate<SWEEP_ANNO_EDGE_TOP>(profileCarriers[i], path,
                                                                     static_cast<ENTITY*>(topEdges[i])));
        }
        // Vertex i joins edges i-1 and i of the profile's chain: its right face is face
        // i, its left face face i-1.
        for (std::size_t i = 0; i < n; ++i) {
            ENTITY* right = lateralFaces[i];
            ENTITY* left = lateralFaces[(i + n - 1) % n];
            annotations.push_back(step.annotate<SWEEP_ANNO_VERTEX_LAT>(vertexCarriers[i], path,
                                                                       static_cast<ENTITY*>(lateralEdges[i]), right, left));
            annotations.push_back(step.annotate<SWEEP_ANNO_VERTEX_TOP>(vertexCarriers[i], path,
                                                                       static_cast<ENTITY*>(backVertices[i])));
        }
        ENTITY* noGenerated = nullptr;
        annotations.push_back(step.annotate<SWEEP_ANNO_END_CAPS>(static_cast<ENTITY*>(step.list(profileCarriers)),
                                                                 path, noGenerated, static_cast<ENTITY*>(startCap),
                                                                 static_cast<ENTITY*>(endCap)));
    });
    if (!done.ok()) return;

    auto record = [&](ENTITY* made, std::int32_t type, ENTITY* profile) {
        host.AddAnnotatedEntity(Context(), made);
        host.AddProgenitor(Context(), made,
                           step.record<SweepProgenitor>({type, {profile, carriers[pathEdge]}, {}, {}}));
    };
    record(startCap, 6, nullptr);
    record(endCap, 7, nullptr);
    for (std::size_t i = 0; i < profileEdges.size(); ++i) {
        record(lateralFaces[i], 8, carriers[profileEdges[i]]);
        record(topEdges[i], 15, carriers[profileEdges[i]]);
    }
    for (std::size_t i = 0; i < profileVertices.size(); ++i) {
        record(lateralEdges[i], 14, carriers[profileVertices[i]]);
        record(backVertices[i], 19, carriers[profileVertices[i]]);
    }
}
