/*
 * Puts slice tags on an edge, a vertex or a whole wire body from two records, blank and tool, that
 * the caller supplies. For a wire body TagEntity calls itself for the edges and then the vertices,
 * with the blank record narrowed for each vertex from a face to the vertex or edge of that face
 * found there, and UpdateOrderCount numbers the vertex tags last. Each entity is tagged in a
 * kernel call of its own, so one failure makes the answer false but does not stop the others.
 */
#include "builders/split/TagBldrSliceS.h"

#include <algorithm>
#include <vector>

#include "attributes/SliceTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/split/TagBldrSlice.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeTol.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

constexpr KRVTQ::KRVHVxTaggingScope c_sliceScope = 1;
// Above this naming version, a vertex snaps within the kernel's resolution.
constexpr std::uint32_t c_resabsSnapAfter = 170;

// Null entries are dropped. After a failed query the result is empty and ok is false, so a loop
// over it simply does nothing.
std::vector<ENTITY*> Listed(outcome (*get)(ENTITY*, ENTITY_LIST&), ENTITY* root, bool& ok) {
    ENTITY_LIST list;
    ok = get(root, list).ok();
    std::vector<ENTITY*> out;
    for (int i = 0; ok && i < list.count(); ++i)
        if (list[i] != nullptr) out.push_back(list[i]);
    return out;
}

} // namespace

KRVTQxSliceProgenitorId TQxTagBldrSliceS::makeProgenitorId(KRVProgenitorData& record) {
    using Id = KRVTQxSliceProgenitorId;
    Id::EEntityType kind = Id::eNoEntity;
    // Without this flag the id has no entity kind, even when the record holds an entity.
    if (record.m_kindFlag == 1) {
        if (TagUtil::entity_is_face(record.m_entity)) kind = Id::eFace;
        else if (TagUtil::entity_is_edge(record.m_entity)) kind = Id::eEdge;
        else if (TagUtil::entity_is_vertex(record.m_entity)) kind = Id::eVertex;
    }
    // A record without an entity is identified by node id and number; one with an entity by its
    // embedded name, with both numbers 0. With no name builder that name is a default one.
    if (record.m_entity == nullptr) return Id(record.m_nodeId, record.m_number, kind);
    KRVTQxEmbeddedNameBuilder* names = GetEmbeddedNameBuilder();
    return Id(0, 0, names != nullptr ? names->GetEmbeddedName(record.m_entity) : KRVTQxEmbeddedName(), kind);
}

bool TQxTagBldrSliceS::TagEntity(ENTITY* entity, KRVProgenitorData& blank, KRVProgenitorData& tool) {
    if (Scheme() != c_sliceScope || entity == nullptr) return true;
    if (!TagUtil::is_WireBody(entity)) return TagOne(entity, blank, tool);
    bool all = true;
    bool ok = false;
    // The call stands before "&& all" so that it is made even after an earlier failure; the other
    // way round, the first false would skip the remaining edges.
    for (ENTITY* edge : Listed(api_get_edges, entity, ok)) all = TagEntity(edge, blank, tool) && all;
    if (!ok) return all;
    const std::vector<ENTITY*> vertices = Listed(api_get_vertices, entity, ok);
    if (!ok) return all;
    ENTITY_LIST list;
    for (ENTITY* v : vertices) {
        // A fresh copy for each vertex. Once snapped, a record no longer holds the face, and
        // ReplaceProgenitorData would leave it alone for the next vertex.
        KRVProgenitorData snapped = blank;
        ReplaceProgenitorData(v, snapped);
        all = TagEntity(v, snapped, tool) && all;
        list.add(v);
    }
    // Counts span all vertices of the body, so the numbering must follow the last tagging.
    UpdateOrderCount(list);
    return all;
}

// One kernel call of its own: a failure rolls back this entity only.
bool TQxTagBldrSliceS::TagOne(ENTITY* entity, KRVProgenitorData& blank, KRVProgenitorData& tool) {
    const bool vertex = TagUtil::entity_is_vertex(entity);
    if (!vertex && !TagUtil::entity_is_edge(entity)) return true;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, [&] {
        const KRVTQxSliceProgenitorId b = makeProgenitorId(blank);
        const KRVTQxSliceProgenitorId t = makeProgenitorId(tool);
        if (vertex) {
            std::vector<KRVTQxSliceCurvePosition> positions;
            // Blank first, then tool, so a vertex tag gets at most two positions here;
            // UpdateOrderCount sorts by the front one.
            for (const KRVProgenitorData* r : {&blank, &tool})
                if (r->hasCurvePosition()) positions.emplace_back(r->m_parameter, r->m_count, r->m_order);
            new TQxSliceVertexTagAttrib(entity, KRVTQxFeatureIdentifier(), b, t, positions);
        } else {
            new TQxSliceEdgeTagAttrib(entity, KRVTQxFeatureIdentifier(), b, t);
        }
        TQxReportSliceNames(GetEmbeddedNameBuilder(), b, t);
    });
}

void TQxTagBldrSliceS::ReplaceProgenitorData(ENTITY* entity, KRVProgenitorData& record) {
    auto* vertex = dynamic_cast<VERTEX*>(entity);
    auto* face = dynamic_cast<FACE*>(record.m_entity);
    if (vertex == nullptr || face == nullptr) return;
    PdGePoint3d p = TagUtil::get_position(vertex);
    PdGeTol tol = PdGeContext::gTol;
    // Alters the local copy; the global tolerance stays as it was.
    if (GetNamingVersion() > c_resabsSnapAfter) tol.setEqualPoint(TagUtil::get_resabs());
    bool ok = false;
    // Vertices are tried before edges because a corner also lies on the edges that meet there and
    // would otherwise be named after one of them.
    for (ENTITY* v : Listed(api_get_vertices, face, ok))
        if (TagUtil::get_position(static_cast<VERTEX*>(v)).isEqualTo(p, tol)) {
            record.m_entity = v;
            return;
        }
    TQxNameInPartition(entity, [&] {
        // The search does not stop at a hit, so of several matching edges the last one listed is
        // kept, with its parameter. If none matches, the record still holds the face.
        for (ENTITY* e : Listed(api_get_edges, face, ok)) {
            auto* edge = static_cast<EDGE*>(e);
            if (!TagUtil::is_point_on_edge(edge, p, tol)) continue;
            record.m_entity = edge;
            record.m_parameter = TagUtil::edge_rel_param(edge, p);
        }
    });
}

void TQxTagBldrSliceS::UpdateOrderCount(const ENTITY_LIST& entities) {
    std::vector<TQxSliceVertexTagAttrib*> tags;
    for (int i = 0; i < entities.count(); ++i) {
        TQxSliceVertexTagAttrib* tag = entities[i] != nullptr ? TQxSliceVertexTagAttrib::FindLeafOn(entities[i]) : nullptr;
        if (tag != nullptr && !tag->CurvePositions().empty()) tags.push_back(tag);
    }
    using Id = KRVTQxSliceProgenitorId;
    // Sorts by blank id, tool id and then first parameter, which puts tags with equal ids side by
    // side, as the loop below requires. Each id is compared both ways round, so that only a tie
    // moves on to the next criterion.
    std::stable_sort(tags.begin(), tags.end(), [](const TQxSliceVertexTagAttrib* a, const TQxSliceVertexTagAttrib* b) {
        if (Id::SortOptLess(a->GetBlankProgenitorId(), b->GetBlankProgenitorId())) return true;
        if (Id::SortOptLess(b->GetBlankProgenitorId(), a->GetBlankProgenitorId())) return false;
        if (Id::SortOptLess(a->GetToolProgenitorId(), b->GetToolProgenitorId())) return true;
        if (Id::SortOptLess(b->GetToolProgenitorId(), a->GetToolProgenitorId())) return false;
        return a->CurvePositions().front().GetParameter() < b->CurvePositions().front().GetParameter();
    });
    // Each pass takes one run of equal id pairs. Three tags of one pair followed by two of another
    // get count 3 with orders 1 to 3, then count 2 with orders 1 and 2.
    for (std::size_t start = 0; start < tags.size();) {
        std::size_t end = start + 1;
        while (end < tags.size() && tags[end]->GetBlankProgenitorId() == tags[start]->GetBlankProgenitorId() &&
               tags[end]->GetToolProgenitorId() == tags[start]->GetToolProgenitorId())
            ++end;
        const auto count = static_cast<std::uint16_t>(end - start);
        // The new position has parameter 0.0: the measured value served the sorting and is not
        // kept, unlike in TQxRankSliceGroup. Just place 0 is rewritten.
        for (std::size_t k = start; k < end; ++k)
            tags[k]->SetCurvePosition(0, KRVTQxSliceCurvePosition(0.0, count, static_cast<std::uint16_t>(k - start + 1)));
        start = end;
    }
}
