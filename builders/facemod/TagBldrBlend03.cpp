/*
 * Gives blend faces, edges and vertices tags built from the kind and names of the entities they
 * came from, and then tells equal tags apart by position. A pass reads the progenitor records,
 * tags faces and edges, and notes the blend faces and the boundary edges in two lists. Those lists
 * feed the later steps: vertices of boundary edges are tagged and ordered along a loop, and from
 * version 04 on blend faces with equal tags are ordered along a common neighbour. The record rules
 * must therefore have run before either step.
 */
#include <algorithm>
#include <functional>
#include <set>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BlendTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/facemod/TagBldrBlend.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGePoint2d.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

using BlendId = KRVTQxBlendProgenitorId;

// ---- the kind table

namespace {
// Sets bit k for each kind k, so kinds 1 and 6 give 2 + 64 = 66.
constexpr std::uint32_t Kinds(std::initializer_list<std::uint32_t> kinds) {
    std::uint32_t bits = 0;
    for (std::uint32_t k : kinds) bits |= 1u << k;
    return bits;
}
constexpr std::uint32_t c_face = 1, c_edge = 2, c_vertex = 3, c_other = 0;

// Calls `visit` on each coedge from `first` along next(), each once: the walk ends where a
// coedge comes round again, so a chain that never returns to `first` ends too. Returns the
// coedge `visit` stopped at (answering true), else null.
template <class Visit>
COEDGE* WalkOnce(COEDGE* first, Visit visit) {
    // Stopping only at the first coedge would loop forever on a chain that enters a ring further
    // along; the set ends the walk at the first repeat.
    std::set<const COEDGE*> seen;
    for (COEDGE* c = first; c != nullptr && seen.insert(c).second; c = c->next())
        if (visit(c)) return c;
    return nullptr;
}

// The coedge of the face, over its loops in the kernel's order, whose edge is `edge`.
COEDGE* CoedgeOf(FACE* face, const EDGE* edge) {
    for (LOOP* loop = face->loop(); loop != nullptr; loop = loop->next())
        if (COEDGE* found = WalkOnce(loop->start(), [edge](COEDGE* c) { return c->edge() == edge; })) return found;
    return nullptr;
}
} // namespace

const std::vector<TQxBlendKindRow>& TQxBlendKindRows() {
    using namespace TQxBlendKind;
    constexpr std::uint32_t any = TQxBlendKindRow::c_anyKind, same = TQxBlendKindRow::c_unchanged;
    // Folding starts at kind 0. Two edges and a face go 0, 1, 6, 7; two faces go 0, 5, 4. A vertex
    // turns any kind into eMatchByInclusion, which faces and edges then leave alone, so one vertex
    // settles the result wherever it stands. For each owner kind the masks do not overlap, so the
    // order of its rows does not matter.
    static const std::vector<TQxBlendKindRow> rows = {
        {c_vertex, any, BlendId::eMatchByInclusion},
        {c_face, Kinds({BlendId::eNoProgType}), eOneFace},
        {c_face, Kinds({eOneFace}), eFaces},
        {c_face, Kinds({BlendId::eMatchByInclusion, eFaces, eFacesAndEdges}), same},
        {c_face, Kinds({eOneEdge, eEdges}), eFacesAndEdges},
        {c_edge, Kinds({BlendId::eNoProgType}), eOneEdge},
        {c_edge, Kinds({eOneEdge}), eEdges},
        {c_edge, Kinds({BlendId::eMatchByInclusion, eEdges, eFacesAndEdges}), same},
        {c_edge, Kinds({eFaces, eOneFace}), eFacesAndEdges},
        {c_other, any, same},
    };
    return rows;
}

std::uint32_t TQxBlendKindAfter(std::uint32_t ownerKind, std::uint32_t kind) {
    // The masks cover kinds 0 to 7. The bound keeps the shift in range, and a larger kind, or one
    // that no row mentions, comes back unchanged.
    for (const TQxBlendKindRow& row : TQxBlendKindRows())
        if (row.ownerKind == ownerKind && kind < 8 && (row.before & (1u << kind)) != 0)
            return row.after == TQxBlendKindRow::c_unchanged ? kind : row.after;
    return kind;
}

// A linear search that needs only equality of ids and keeps groups in first-seen order, which in
// turn fixes the order in which later steps handle them.
void TQxBlendProgenitorIdGroups::Add(const KRVTQxBlendProgenitorId& id, ENTITY* entity) {
    for (Group& g : m_groups)
        if (g.id == id) {
            if (std::find(g.entities.begin(), g.entities.end(), entity) == g.entities.end()) g.entities.push_back(entity);
            return;
        }
    m_groups.push_back({id, {entity}});
}

// ---- version 03

namespace {
BlendId MakeId(std::uint32_t kind, const BlendId::NameSet& primary, const BlendId::NameSet& secondary,
               std::uint32_t vertexType = BlendId::eNoVertex) {
    // The order data starts out default-constructed and is filled in later only for members of a
    // group with equal ids.
    return BlendId(static_cast<BlendId::EProgType>(kind), primary, secondary,
                   static_cast<BlendId::EVertexType>(vertexType), KRVTQxOrderCountData());
}
} // namespace

TQxTagBldrBlend_03::TQxTagBldrBlend_03(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                       KRVTQxEmbeddedNameBuilder* nameBuilder, BODY* combinedSurfBody)
    : TQxTagBldrBlend(scope, feature, nameBuilder), m_combinedSurfBody(combinedSurfBody) {}

TQxTagBldrBlend_03::~TQxTagBldrBlend_03() = default;

void TQxTagBldrBlend_03::ProcessAnnotations(const std::vector<ENTITY*>&) {}

// The records are read once per entity and go straight to the rules. Faces and edges may come in
// any order, since the steps that relate them to each other wait until the pass is over.
void TQxTagBldrBlend_03::ProcessAnnotatedEntities(const void* context) {
    // Each pass lists its own faces and edges; a builder may run more than one.
    m_blendFaces.clear();
    m_boundaryEdges.clear();
    TQxUsedNames& used = UsedNames();
    const auto faceOrEdge = [](ENTITY* e) { return TagUtil::entity_is_face(e) || TagUtil::entity_is_edge(e); };
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, faceOrEdge, [&](ENTITY* entity, const std::vector<void*>& records) {
        if (TagUtil::entity_is_face(entity)) ProcessFaceRecords(static_cast<FACE*>(entity), records, used);
        else ProcessEdgeRecords(static_cast<EDGE*>(entity), records, used);
    });
    // Needs the complete list of boundary edges and adds neighbour names to the used set, so it
    // stands after the pass and before the report.
    PostProcess_SurfaceBoundaryEntities(used);
    used.Report(GetEmbeddedNameBuilder());
    if (m_combinedSurfBody != nullptr) PrependFeatureIdToCombinedSurfBody();
}

// Handles one entity and neither clears the lists nor reports names, so results pile up over
// several calls until the caller runs the closing steps.
void TQxTagBldrBlend_03::ProcessFace(const void* context, ENTITY* entity, TQxUsedNames& used) {
    if (!is_face(entity)) return;
    std::vector<void*> records;
    TagUtil::GetProgenitors(context, entity, records);
    ProcessFaceRecords(static_cast<FACE*>(entity), records, used);
}

void TQxTagBldrBlend_03::ProcessEdge(const void* context, ENTITY* entity, TQxUsedNames& used) {
    if (!is_edge(entity)) return;
    std::vector<void*> records;
    TagUtil::GetProgenitors(context, entity, records);
    ProcessEdgeRecords(static_cast<EDGE*>(entity), records, used);
}

void TQxTagBldrBlend_03::MakeBlendTag(ENTITY* owner, const KRVTQxBlendProgenitorId& id) {
    TQxNameInPartition(owner, [&] { new TQxBlendTagAttrib(owner, get_featureIdentifier(), id); });
}

KRVTQxBlendProgenitorId::NameSet TQxTagBldrBlend_03::SecondaryNames(BlendProgenitor* record, TQxUsedNames& used) {
    ENTITY_LIST secondary;
    record->get_secondary_progenitor(secondary);
    BlendId::NameSet names;
    for (const KRVTQxEmbeddedName& name : TQxBlendCarrierNames(secondary)) {
        names.insert(name);
        used.Add(name);
    }
    return names;
}

void TQxTagBldrBlend_03::HandleUnmergedExtendedFace(BlendProgenitor*, TQxUsedNames&, FACE*) {}

// Several blend progenitors give a tag at once, with the kind folded from all of them. A single
// edge without secondary progenitors is put aside for the merge chain at the end, while a single
// edge with them, or a single vertex, is tagged at once. Extension records take a path of their
// own.
void TQxTagBldrBlend_03::ProcessFaceRecords(FACE* face, const std::vector<void*>& records, TQxUsedNames& used) {
    ENTITY_LIST edges, merged;
    TQxForEachRecordOf<BlendProgenitor>(records, [&](BlendProgenitor* record) {
        if (record->get_type() == 6) {
            // A face that has a name tag is done after this call; only an unnamed one reaches the
            // hook, which does nothing here and is filled in by version 05.
            if (!NameExtendedFace(face)) HandleUnmergedExtendedFace(record, used, face);
            return;
        }
        ENTITY_LIST blend;
        record->get_blend_progenitors(blend);
        if (blend.count() >= 2) {
            std::uint32_t kind = BlendId::eNoProgType;
            BlendId::NameSet primary;
            for (int i = 0; i < blend.count(); ++i)
                if (const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(blend[i])) {
                    // Entities that are not carriers are passed over and do not affect the kind.
                    // An edge and a face give 0, 1, 7, that is eFacesAndEdges. This branch does
                    // not list the face among the blend faces, so it adds nothing to the later
                    // ordering of duplicates.
                    kind = TQxBlendKindAfter(TQxBlendCarrierKind(carrier), kind);
                    primary.insert(TQxBlendCarrierName(carrier));
                    used.Add(TQxBlendCarrierName(carrier));
                }
            MakeBlendTag(face, MakeId(kind, primary, SecondaryNames(record, used)));
        } else if (blend.count() == 1) {
            TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(blend[0]);
            const std::uint32_t owner = carrier != nullptr ? TQxBlendCarrierKind(carrier) : c_other;
            ENTITY_LIST secondary;
            record->get_secondary_progenitor(secondary);
            // The chain's maker writes an empty secondary set, so only an edge that has no
            // secondary progenitors can be left to it without losing names.
            if (owner == c_edge && secondary.count() == 0) {
                edges.add(carrier);
            } else if (owner == c_edge || owner == c_vertex) {
                const KRVTQxEmbeddedName name = TQxBlendCarrierName(carrier);
                used.Add(name);
                const std::uint32_t kind = owner == c_edge ? TQxBlendKind::eOneEdge : TQxBlendKind::eOneVertex;
                MakeBlendTag(face, MakeId(kind, {name}, SecondaryNames(record, used)));
                // Listed so that version 04 and later can compare this face's tag with those of
                // the other blend faces.
                m_blendFaces.push_back(face);
            }
        }
        record->get_merged_progenitors(merged);
    });
    NameFromEdgeRecords(face, edges, merged, [&](const KRVTQxEmbeddedName& name) -> TQxNameTagAttrib* {
        // Runs once per edge name, so a face with three edge carriers is listed three times; the
        // grouping by id later keeps each face only once.
        m_blendFaces.push_back(face);
        return new TQxBlendTagAttrib(face, get_featureIdentifier(), MakeId(TQxBlendKind::eOneEdge, {name}, {}));
    });
}

void TQxTagBldrBlend_03::TagVertexBlendEdge(EDGE* edge, const TQxAttribTagEmbeddedName* carrier, TQxUsedNames& used) {
    const KRVTQxEmbeddedName name = TQxBlendCarrierName(carrier);
    used.Add(name);
    // The edge and its two ends share kind and name; the ends differ from the edge and from each
    // other by the vertex type alone.
    MakeBlendTag(edge, MakeId(TQxBlendKind::eOneVertex, {name}, {}));
    COEDGE* coedge = TagUtil::get_coedge(edge);
    if (VERTEX* start = TagUtil::get_start_vertex(coedge))
        MakeBlendTag(start, MakeId(TQxBlendKind::eOneVertex, {name}, {}, BlendId::eStartVertex));
    if (VERTEX* end = TagUtil::get_end_vertex(coedge))
        MakeBlendTag(end, MakeId(TQxBlendKind::eOneVertex, {name}, {}, BlendId::eEndVertex));
}

namespace {
// The record's single blend progenitor as a vertex carrier, else null; `first` takes the
// list's first entity whatever the count.
const TQxAttribTagEmbeddedName* VertexCarrier(BlendProgenitor* record, bool first) {
    ENTITY_LIST blend;
    record->get_blend_progenitors(blend);
    if (blend.count() == 0 || (!first && blend.count() != 1)) return nullptr;
    // Even when several progenitors are allowed only the first is examined: a vertex carrier in
    // second place is not found.
    const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(blend[0]);
    return carrier != nullptr && TQxBlendCarrierKind(carrier) == c_vertex ? carrier : nullptr;
}
} // namespace

// Each record that starts with a vertex carrier tags the edge and its ends. The edge counts as a
// boundary edge only if no record did so, which includes an edge without any blend record.
void TQxTagBldrBlend_03::ProcessEdgeRecords(EDGE* edge, const std::vector<void*>& records, TQxUsedNames& used) {
    bool tagged = false;
    TQxForEachRecordOf<BlendProgenitor>(records, [&](BlendProgenitor* record) {
        if (const TQxAttribTagEmbeddedName* carrier = VertexCarrier(record, true)) {
            TagVertexBlendEdge(edge, carrier, used);
            tagged = true;
        }
    });
    if (!tagged) m_boundaryEdges.push_back(edge);
}

// ---- boundary vertices

bool TQxTagBldrBlend_03::TagBoundaryVertex(VERTEX* vertex, FACE* face, TQxUsedNames& used) {
    // Neighbouring boundary edges share vertices; a vertex tagged through the first edge, or
    // already tagged as the end of a vertex blend edge, is not tagged again.
    if (vertex == nullptr || face == nullptr || TQxBlendTagAttrib::HasBlendTagAttrib(vertex)) return false;
    ENTITY_LIST around;
    if (!api_get_faces(vertex, around).ok() || around.count() < 2) return false;
    FACE* neighbour = nullptr;
    // Only the first two faces listed around the vertex are considered. If neither is the given
    // face, the vertex stays untagged even when that face comes later in the list.
    if (around[0] == face) neighbour = static_cast<FACE*>(around[1]);
    else if (around[1] == face) neighbour = static_cast<FACE*>(around[0]);
    else return false;
    std::vector<EDGE*> common;
    TagUtil::find_common_edges(face, neighbour, common);
    // Two faces may share several edges, so the one that ends at this vertex is picked.
    const auto shared = std::find_if(common.begin(), common.end(), [&](EDGE* e) {
        return e != nullptr && (e->start() == vertex || e->end() == vertex);
    });
    if (shared == common.end()) return false;
    // The face's own coedge is needed: the other side's coedge may run the opposite way and would
    // swap start and end.
    COEDGE* coedge = CoedgeOf(face, *shared);
    if (coedge == nullptr) return false;
    KRVTQxEmbeddedName name;
    TagUtil::MakeEmbeddedName(GetEmbeddedNameBuilder(), neighbour, name);
    used.Add(name);
    // Start is tested first, so on a closed edge, where both ends are the same vertex, the type is
    // eStartVertex.
    const std::uint32_t vertexType =
        coedge->start() == vertex ? BlendId::eStartVertex : coedge->end() == vertex ? BlendId::eEndVertex : 0u;
    if (vertexType == 0) return false;
    new TQxBlendTagAttrib(vertex, get_featureIdentifier(), MakeId(TQxBlendKind::eOneFace, {name}, {}, vertexType));
    return true;
}

// First tags the ends of all boundary edges and remembers their faces, then groups the tagged
// vertices by id. Vertices named after the same neighbour with the same end type cannot be told
// apart by id, and those groups get an order.
void TQxTagBldrBlend_03::PostProcess_SurfaceBoundaryEntities(TQxUsedNames& used) {
    std::vector<FACE*> faces;
    std::vector<VERTEX*> collected;
    for (EDGE* edge : m_boundaryEdges) {
        COEDGE* coedge = TagUtil::get_coedge(edge);
        FACE* face = TagUtil::get_face(coedge);
        if (face != nullptr && std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
        for (VERTEX* v : {TagUtil::get_start_vertex(coedge), TagUtil::get_end_vertex(coedge)})
            if (TagBoundaryVertex(v, face, used)) collected.push_back(v);
    }
    // One vertex alone cannot share its id with another, so there is nothing to order.
    if (collected.size() < 2) return;
    TQxBlendProgenitorIdGroups groups;
    for (VERTEX* v : collected)
        if (const TQxBlendTagAttrib* tag = TQxBlendTagAttrib::FindOn(v)) groups.Add(tag->GetProgenitor(), v);
    for (const TQxBlendProgenitorIdGroups::Group& g : groups.Groups())
        if (g.entities.size() > 1) OrderGroup(g.entities, faces);
}

namespace {
// With a single boundary face that face is taken as it is. With several, the first vertex in group
// order that touches one of them decides; null leaves the group without an order.
FACE* ReferenceFace(const std::vector<ENTITY*>& group, const std::vector<FACE*>& faces) {
    if (faces.size() <= 1) return faces.empty() ? nullptr : faces.front();
    for (ENTITY* v : group) {
        std::vector<FACE*> around;
        TagUtil::get_all_faces(v, around);
        for (FACE* f : around)
            if (std::find(faces.begin(), faces.end(), f) != faces.end()) return f;
    }
    return nullptr;
}

PdGePoint2d ParamOn(FACE* face, ENTITY* vertex) {
    return TagUtil::param_surface(face->geometry(), TagUtil::get_position(static_cast<VERTEX*>(vertex)), nullptr);
}

bool Touches(COEDGE* c, ENTITY* v) { return c->start() == v || c->end() == v; }
} // namespace

// Picks a start vertex by its parameters on the reference face, then numbers the group in the
// order in which the loop through that vertex meets it. The start depends on geometry and not on
// where the kernel begins the loop, so the numbers do not shift with the loop's first coedge.
void TQxTagBldrBlend_03::OrderGroup(const std::vector<ENTITY*>& group, const std::vector<FACE*>& faces) {
    FACE* reference = ReferenceFace(group, faces);
    if (reference == nullptr) return;
    ENTITY* start = group.front();
    PdGePoint2d least = ParamOn(reference, start);
    for (std::size_t i = 1; i < group.size(); ++i) {
        const PdGePoint2d p = ParamOn(reference, group[i]);
        // Smaller x wins and y decides only between equal x: (1, 5) comes before (2, 0), and (1,
        // 3) before (1, 5). On a full tie the earlier vertex stays.
        if (p.x < least.x || (p.x == least.x && p.y < least.y)) {
            least = p;
            start = group[i];
        }
    }
    const std::uint32_t vertexType = TQxBlendTagAttrib::FindOn(start)->GetProgenitor().GetVertexType();
    LOOP* loop = reference->loop();
    // Stops at the first loop with a coedge that touches the start vertex; group members on other
    // loops get no number.
    for (; loop != nullptr; loop = loop->next()) {
        COEDGE* c = loop->start();
        bool found = false;
        do {
            found = c != nullptr && Touches(c, start);
            c = c != nullptr ? c->next() : nullptr;
        } while (!found && c != nullptr && c != loop->start());
        if (found) break;
    }
    if (loop == nullptr || loop->start() == nullptr) return;
    // A null entry marks where the start vertex comes.
    std::vector<ENTITY*> record;
    COEDGE* c = loop->start();
    do {
        // Only the end named by the vertex type is read, so a vertex that two successive coedges
        // share is met once and not twice.
        VERTEX* v = vertexType == BlendId::eStartVertex ? c->start()
                    : vertexType == BlendId::eEndVertex ? c->end()
                                                        : nullptr;
        if (v != nullptr && std::find(group.begin(), group.end(), v) != group.end()) {
            // With the group A, B, C, start B and a loop meeting A, B, C, the record becomes A,
            // null, B, C. Rotating the null to the front gives null, B, C, A, and dropping it
            // leaves B, C, A, numbered 1, 2 and 3 of 3.
            if (v == start) record.push_back(nullptr);
            record.push_back(v);
        }
        c = c->next();
    } while (c != nullptr && c != loop->start() && record.size() < group.size() + 1);
    const auto marker = std::find(record.begin(), record.end(), nullptr);
    // The start vertex was touched but never met at the end its type names, so there is no place
    // to count from and the tags keep their order data.
    if (marker == record.end()) return;
    std::rotate(record.begin(), marker, record.end());
    record.erase(record.begin());
    // Counts the vertices met on this loop, not the size of the group: if only two of three were
    // met, the orders run to 2.
    const std::uint32_t n = static_cast<std::uint32_t>(record.size());
    for (std::uint32_t i = 0; i < n; ++i)
        TQxNameInPartition(record[i], [&] {
            TQxBlendTagAttrib::FindOn(record[i])->SetOrderCountData(KRVTQxOrderCountData(i + 1, n));
        });
}

void TQxTagBldrBlend_03::PrependFeatureIdToCombinedSurfBody() {
    const KRVTQxFeatureIdentifier& id = get_featureIdentifier();
    // Without an identifier there is nothing to put in front.
    if (id.empty()) return;
    const std::uint32_t lead = id[0].NodeId();
    // The whole identifier goes in front, although only its first node is compared below.
    const KRVTQxFeatureTag prefix(id.begin(), id.end());
    std::vector<ENTITY*> entities;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    TagUtil::get_all_faces(m_combinedSurfBody, faces);
    TagUtil::get_all_edges(m_combinedSurfBody, edges);
    TagUtil::get_all_vertices(m_combinedSurfBody, vertices);
    entities.insert(entities.end(), faces.begin(), faces.end());
    entities.insert(entities.end(), edges.begin(), edges.end());
    entities.insert(entities.end(), vertices.begin(), vertices.end());
    for (ENTITY* e : entities) {
        TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(e);
        if (tag == nullptr) continue;
        // Looking at the first node alone keeps the prefix from being added twice. If this feature
        // starts with node 7, a tag that starts with 7 stays as it is, while one that starts with
        // 4 gets the prefix.
        const KRVTQxFeatureIdentifier& own = tag->GetFeatureIdentifier();
        // An empty identifier counts as another feature's.
        if (own.empty() || own[0].NodeId() != lead) TQxNameInPartition(e, [&] { tag->PrependFeatureTag(prefix); });
    }
}

// ---- versions 04 to 06

void TQxTagBldrBlend_04::ProcessAnnotatedEntities(const void* context) {
    // Has to finish first, since it fills the list of blend faces and makes the tags that are
    // compared next.
    TQxTagBldrBlend_03::ProcessAnnotatedEntities(context);
    HandleFacesWithDuplicateTags();
}

namespace {

using Faces = std::vector<FACE*>;

template <class T>
bool Holds(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The faces the host lists as manifold-adjacent to the face, each once, in its order.
Faces ManifoldNeighbours(FACE* face) {
    Faces listed, once;
    TagUtil::get_manifold_adjacent_faces(static_cast<ENTITY*>(face), listed);
    for (FACE* f : listed)
        if (f != nullptr && !Holds(once, f)) once.push_back(f);
    return once;
}

// The faces next to every face of the group, in the host's order for the first face;
// faces `leftOut` answers true for never count. An empty intersection ends the search.
Faces CommonAdjacent(const Faces& group, const std::function<bool(FACE*)>& leftOut) {
    Faces common;
    // The group must not be empty. The first face fixes the candidates and their order; the other
    // faces can only take candidates away.
    for (FACE* f : ManifoldNeighbours(group.front()))
        if (!leftOut(f)) common.push_back(f);
    for (std::size_t i = 1; i < group.size() && !common.empty(); ++i) {
        const Faces around = ManifoldNeighbours(group[i]);
        // If the first face lists P, Q and R and the second R and P, then P and R remain, still in
        // the first face's order.
        common.erase(std::remove_if(common.begin(), common.end(), [&](FACE* f) { return !Holds(around, f); }),
                     common.end());
    }
    return common;
}

std::vector<EDGE*> EdgesOf(FACE* face) {
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(face, edges);
    return edges;
}


} // namespace

bool TQxTagBldrBlend_04::CarriesOwnBlendTag(const FACE* face) const {
    const TQxBlendTagAttrib* tag = TQxBlendTagAttrib::FindOn(face);
    return tag != nullptr && tag->GetFeatureIdentifier() == get_featureIdentifier();
}

FACE* TQxTagBldrBlend_04::CommonNeighbour(const std::vector<FACE*>& group) {
    const Faces common = CommonAdjacent(group, [this](FACE* f) { return CarriesOwnBlendTag(f); });
    // With two or more candidates left there is no rule here to choose between them, so the group
    // stays unordered.
    return common.size() == 1 ? common.front() : nullptr;
}

// Leaves out only the group's own faces at first, so a single common face is accepted even if it
// carries a blend tag of this feature, which version 04 would refuse. The stricter filter applies
// only when there is a choice to make.
FACE* TQxTagBldrBlend_06::CommonNeighbour(const std::vector<FACE*>& group) {
    Faces common = CommonAdjacent(group, [&](FACE* f) { return Holds(group, f); });
    if (common.size() <= 1) return common.empty() ? nullptr : common.front();
    common.erase(std::remove_if(common.begin(), common.end(), [this](FACE* f) { return CarriesOwnBlendTag(f); }),
                 common.end());
    if (common.size() == 1) return common.front();
    // The named faces of the least identifier (shorter first), then the merge selection.
    const KRVTQxFeatureIdentifier* least = nullptr;
    // If no candidate has a name tag, least stays null; the next loop then skips every face before
    // it would read it, and the answer is null.
    for (FACE* f : common)
        if (const TQxNameTagAttrib* tag = TagUtil::GetNameTagAttrib(f))
            if (least == nullptr || tag->GetFeatureIdentifier() < *least) least = &tag->GetFeatureIdentifier();
    FACE* pick = nullptr;
    TQxNameTagAttrib* pickTag = nullptr;
    for (FACE* f : common) {
        TQxNameTagAttrib* tag = TagUtil::GetNameTagAttrib(f);
        if (tag == nullptr || !(tag->GetFeatureIdentifier() == *least)) continue;
        // The first match is taken without asking the selector, which therefore always gets two
        // real tags. Later matches replace the pick only when the selector answers for them.
        if (pick == nullptr || KRVTQxMergeSelector::Select(tag, pickTag)) {
            pick = f;
            pickTag = tag;
        }
    }
    return pick;
}

void TQxTagBldrBlend_04::HandleFacesWithDuplicateTags() {
    // The working record: the pass below changes tags, not the list or the identifier.
    const std::vector<FACE*> faces = BlendFaces();
    TQxBlendProgenitorIdGroups groups;
    // Faces listed more than once fall together here, so a face is never treated as a duplicate of
    // itself.
    for (FACE* f : faces)
        if (const TQxBlendTagAttrib* tag = TQxBlendTagAttrib::FindOn(f)) groups.Add(tag->GetProgenitor(), f);
    for (const TQxBlendProgenitorIdGroups::Group& g : groups.Groups()) {
        if (g.entities.size() < 2) continue;
        Faces group;
        for (ENTITY* e : g.entities) group.push_back(static_cast<FACE*>(e));
        if (FACE* neighbour = CommonNeighbour(group)) OrderAlongNeighbour(neighbour, group);
    }
}

// Represents each face by one edge on the neighbour's boundary and numbers the faces in the order
// in which a walk round that boundary meets those edges. Nothing is written until the whole walk
// has been checked, so a group is never numbered in part.
void TQxTagBldrBlend_04::OrderAlongNeighbour(FACE* neighbour, const std::vector<FACE*>& group) {
    const std::vector<EDGE*> around = EdgesOf(neighbour);
    // Each face's shared edge is its first edge, in the host's order, that is also the
    // neighbour's; an edge keeps the first face it was shared by.
    std::vector<EDGE*> shared;
    std::vector<std::pair<EDGE*, FACE*>> faceOfEdge;
    auto mapped = [&](const EDGE* e) {
        const auto at = std::find_if(faceOfEdge.begin(), faceOfEdge.end(), [e](const auto& p) { return p.first == e; });
        return at == faceOfEdge.end() ? nullptr : at->second;
    };
    for (FACE* f : group)
        for (EDGE* e : EdgesOf(f))
            if (Holds(around, e)) {
                shared.push_back(e);
                // If two faces of the group have the same edge as their first shared one, it stays
                // with the earlier face, and the later one is neither counted nor numbered.
                if (mapped(e) == nullptr) faceOfEdge.emplace_back(e, f);
                break;
            }
    // The start edge: the least (u, v) of its middle on the neighbour, exactly compared.
    EDGE* start = nullptr;
    PdGePoint2d least;
    for (EDGE* e : shared) {
        const PdGePoint2d p = TagUtil::param_surface(neighbour->geometry(), TagUtil::edge_mid_position(e, nullptr), nullptr);
        if (start == nullptr || p.x < least.x || (p.x == least.x && p.y < least.y)) {
            start = e;
            least = p;
        }
    }
    // The walk covers only the loop that holds the start edge; without such a coedge no order can
    // be given.
    COEDGE* first = start != nullptr ? CoedgeOf(neighbour, start) : nullptr;
    if (first == nullptr) return;
    Faces walked;
    WalkOnce(first, [&](COEDGE* c) {
        if (FACE* f = mapped(c->edge())) walked.push_back(f);
        // Answering false each time lets the walk go all the way round instead of stopping at the
        // first face found.
        return false;
    });
    // If shared edges lie on different loops the walk meets too few, say two of three, and an edge
    // met twice on one loop gives too many. Either way no order is written.
    if (walked.size() != faceOfEdge.size()) return;
    const auto n = static_cast<std::int32_t>(walked.size());
    for (std::int32_t i = 0; i < n; ++i) {
        FACE* f = walked[static_cast<std::size_t>(i)];
        // Orders start at 1, so three faces get (1, 3), (2, 3) and (3, 3).
        TQxNameInPartition(f, [&] { TQxBlendTagAttrib::FindOn(f)->SetOrderCountData(KRVTQxOrderCountData(i + 1, n)); });
    }
}

void TQxTagBldrBlend_06::BlendPostProcessForTweakReblend(TQxUsedNames& used) {
    // Works on the lists that earlier calls for single faces and edges have filled, and adds to
    // the names given, so the caller's report has to come after it.
    PostProcess_SurfaceBoundaryEntities(used);
    if (CombinedSurfBody() != nullptr) PrependFeatureIdToCombinedSurfBody();
    HandleFacesWithDuplicateTags();
}

// Decides record by record and looks only at type 8: an edge without such a record is neither
// tagged nor listed as a boundary edge. A vertex carrier counts only as the sole blend progenitor,
// where version 03 takes the first of several.
void TQxTagBldrBlend_05::ProcessEdgeRecords(EDGE* edge, const std::vector<void*>& records, TQxUsedNames& used) {
    TQxForEachRecordOf<BlendProgenitor>(records, [&](BlendProgenitor* record) {
        if (record->get_type() != 8) return;
        if (const TQxAttribTagEmbeddedName* carrier = VertexCarrier(record, false)) TagVertexBlendEdge(edge, carrier, used);
        else AppendBoundaryEdge(edge);
    });
}

void TQxTagBldrBlend_05::HandleUnmergedExtendedFace(BlendProgenitor* progenitor, TQxUsedNames& used, FACE* face) {
    if (progenitor == nullptr) return;
    ENTITY_LIST capFaces;
    progenitor->get_unmerged_capface_progenitors(capFaces);
    // Only a single cap face gives a clear name; with none or several the extended face stays
    // untagged.
    if (capFaces.count() != 1) return;
    const TQxAttribTagEmbeddedName* carrier = TQxBlendCarrier(capFaces[0]);
    if (carrier == nullptr || TQxBlendCarrierKind(carrier) != c_face) return;
    const KRVTQxEmbeddedName name = TQxBlendCarrierName(carrier);
    used.Add(name);
    // The cap face becomes the primary name with kind eOneFace, and the record's secondary names
    // are added to the tag and to the used set.
    MakeBlendTag(face, MakeId(TQxBlendKind::eOneFace, {name}, SecondaryNames(progenitor, used)));
}
