#include "testkit/BuilderBench.h"

#include <cmath>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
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

// ---- the extruded square

namespace {

const KRV::position& PointOf(const VERTEX* v) { return v->geometry()->coords(); }

template <class T>
std::vector<T*> Typed(ENTITY* owner, outcome (*query)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST list;
    query(owner, list);
    std::vector<T*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<T*>(list[i]));
    return out;
}

// The (x, y) of a point, to match result entities with the profile's.
bool SameXY(const KRV::position& a, const KRV::position& b) {
    return std::fabs(a.x() - b.x()) < 1e-9 && std::fabs(a.y() - b.y()) < 1e-9;
}

bool EdgeOver(const EDGE* e, const EDGE* profile, double z) {
    auto at = [&](const VERTEX* v, const VERTEX* p) {
        return SameXY(PointOf(v), PointOf(p)) && std::fabs(PointOf(v).z() - z) < 1e-9;
    };
    return (at(e->start(), profile->start()) && at(e->end(), profile->end())) ||
           (at(e->start(), profile->end()) && at(e->end(), profile->start()));
}

} // namespace

TQxExtrudedSquare::TQxExtrudedSquare() {
    const outcome made = KRV::api_bracket([&] {
        profileBody = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
        pathBody = KRV::make_wire({{0, 0, 0}, {0, 0, 1}}, false);
        body = KRV::make_block({0, 0, 0}, {1, 1, 1});
    });
    if (!made.ok()) return;
    profileEdges = Typed<EDGE>(profileBody, &api_get_edges);
    profileVertices = Typed<VERTEX>(profileBody, &api_get_vertices);
    pathEdge = Typed<EDGE>(pathBody, &api_get_edges).front();

    const std::vector<FACE*> faces = Typed<FACE>(body, &api_get_faces);
    const std::vector<EDGE*> edges = Typed<EDGE>(body, &api_get_edges);
    const std::vector<VERTEX*> vertices = Typed<VERTEX>(body, &api_get_vertices);
    auto faceHolding = [&](auto&& test) -> FACE* {
        for (FACE* f : faces) {
            const std::vector<EDGE*> fe = Typed<EDGE>(f, &api_get_edges);
            bool all = true;
            for (EDGE* e : fe) all = all && test(e);
            if (all) return f;
        }
        return nullptr;
    };
    auto flat = [](double z) {
        return [z](EDGE* e) { return std::fabs(PointOf(e->start()).z() - z) < 1e-9 && std::fabs(PointOf(e->end()).z() - z) < 1e-9; };
    };
    startCap = faceHolding(flat(0));
    endCap = faceHolding(flat(1));
    for (EDGE* p : profileEdges) {
        for (EDGE* e : edges)
            if (EdgeOver(e, p, 1)) topEdges.push_back(e);
        for (FACE* f : faces) {
            int over = 0;
            for (EDGE* e : Typed<EDGE>(f, &api_get_edges)) over += EdgeOver(e, p, 0) || EdgeOver(e, p, 1);
            if (over == 2) lateralFaces.push_back(f);
        }
    }
    for (VERTEX* p : profileVertices) {
        for (VERTEX* v : vertices)
            if (SameXY(PointOf(v), PointOf(p)) && std::fabs(PointOf(v).z() - 1) < 1e-9) backVertices.push_back(v);
        for (EDGE* e : edges)
            if (SameXY(PointOf(e->start()), PointOf(p)) && SameXY(PointOf(e->end()), PointOf(p)))
                lateralEdges.push_back(e);
    }
    for (std::size_t i = 0; i < profileEdges.size(); ++i)
        names.names[profileEdges[i]] = KRVTQxEmbeddedName(static_cast<std::uint32_t>(101 + i));
    for (std::size_t i = 0; i < profileVertices.size(); ++i)
        names.names[profileVertices[i]] = KRVTQxEmbeddedName(static_cast<std::uint32_t>(201 + i));
    names.names[pathEdge] = KRVTQxEmbeddedName(301);
}

TQxExtrudedSquare::~TQxExtrudedSquare() {
    step.finish();
    KRV::api_bracket([&] {
        for (BODY* b : {body, pathBody, profileBody})
            if (b != nullptr) b->lose();
    });
}

void TQxExtrudedSquare::Extrude(TQxBuilderHost& host) {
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
