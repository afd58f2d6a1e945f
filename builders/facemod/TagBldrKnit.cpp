/*
 * Renames what a knit touches, in three separate steps: the edited entities get the feature
 * prepended to their names, the edges around the knitted faces are tagged or stripped, and edges
 * left open get stitch tags. The derived builders replace the first two steps by overriding them,
 * while TagOpenEdges is common to all. The edge walks come from the delete-face code, and the
 * feature identifier is the only builder state the steps use.
 */
#include "builders/facemod/TagBldrKnit.h"

#include <optional>
#include <vector>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/facemod/TagBldrDeleteFace.h"
#include "builders/framework/BuilderLoop.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// The kinds of the host's ordered runs of faces around the vertex; none when it cannot order them.
std::optional<std::vector<KRVTQ::KRVVertexFaceListType>> FaceRunKinds(VERTEX* vertex) {
    std::vector<FACE*> faces;
    int count = 0;
    std::vector<KRVTQ::KRVVertexFaceListType> types;
    std::vector<int> runs;
    // Failure is kept apart from an empty list: StripNameTagAttribs asks only whether the ordering
    // worked, while OneRunOfKindZero also looks at the kinds.
    if (!TagUtil::get_ordered_faces_on_vertex(vertex, faces, count, types, runs)) return std::nullopt;
    return types;
}

// The faces around the vertex form one run of kind 0.
bool OneRunOfKindZero(VERTEX* vertex) {
    const auto kinds = FaceRunKinds(vertex);
    // The size test guards front(): a vertex with no run, or with two runs, fails before the kind
    // is read.
    return kinds && kinds->size() == 1 && kinds->front() == KRVTQ::KRVVertexFaceListType(0);
}

} // namespace

void TQxTagBldrKnit::PrependFeature(const std::vector<ENTITY*>& entities, bool flag) {
    for (ENTITY* entity : entities) TagUtil::PrependFeatureIdToNameTag(flag, get_featureIdentifier(), entity);
}

void TQxTagBldrKnit::TagEditedEntities(const std::vector<ENTITY*>& entities) { PrependFeature(entities, false); }

void TQxTagBldrKnit_02::TagEditedEntities(const std::vector<ENTITY*>& entities) { PrependFeature(entities, true); }

void TQxTagBldrKnit::AddFeatureTag(EDGE* edge) {
    TQxNameInPartition(edge, [&] { new TQxFeatureTagAttrib(edge, get_featureIdentifier()); });
}

void TQxTagBldrKnit::StripNameTagAttribs(ENTITY* entity, bool vertexCheck) {
    if (entity == nullptr) return;
    TQxNameInPartition(entity, [&] {
        // The check concerns vertices alone; an edge passed with vertexCheck true is stripped
        // regardless. A vertex whose faces can't be ordered keeps all its names.
        if (vertexCheck && is_vertex(entity) && !FaceRunKinds(static_cast<VERTEX*>(entity))) return;
        // The next one is found before this one goes: a lost attribute's chain is no guide.
        for (TQxNameTagAttrib* tag = TQxNameTagAttrib::FindOn(entity); tag != nullptr;) {
            TQxNameTagAttrib* next = TQxNameTagAttrib::FindNextOn(tag);
            tag->lose();
            tag = next;
        }
    });
}

void TQxTagBldrKnit::TagAdjacentEdges(const std::vector<FACE*>& faces) {
    for (EDGE* edge : TQxBoundaryEdges(faces)) {
        // The strip runs before the feature tag is added, so it meets only the names the edge
        // already had. A vertex shared by two boundary edges is stripped twice, and the second
        // time finds nothing more to lose.
        StripNameTagAttribs(edge, true);
        StripNameTagAttribs(edge->start(), true);
        StripNameTagAttribs(edge->end(), true);
        AddFeatureTag(edge);
    }
}

void TQxTagBldrKnit_01::TagAdjacentEdges(const std::vector<FACE*>& faces) {
    for (const TQxFaceListEdge& e : TQxTwoSidedEdges(faces)) {
        if (e.boundary) AddFeatureTag(e.edge);
        StripNameTagAttribs(e.edge, true);
        // OneRunOfKindZero has already shown that the faces can be ordered, so vertexCheck is
        // false and the query isn't repeated.
        for (VERTEX* v : {e.edge->start(), e.edge->end()})
            if (OneRunOfKindZero(v)) StripNameTagAttribs(v, false);
    }
}

// TagEditedEntities is inherited from TQxTagBldrKnit_02, so this version too prepends with flag
// true.
void TQxTagBldrKnit_03::TagAdjacentEdges(const std::vector<FACE*>& faces) {
    for (EDGE* edge : TQxBoundaryEdges(faces)) AddFeatureTag(edge);
}

void TQxTagBldrKnit::TagOpenEdges(BODY* body) {
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(body, edges);
    for (EDGE* edge : edges) {
        const COEDGE* c = edge->coedge();
        // A coedge with no partner, or one that is its own partner, has no second face across the
        // edge. An edge without a coedge does not count as open.
        const bool open = c != nullptr && (c->partner() == nullptr || c->partner() == c);
        // The search for an existing stitch tag keeps a second call on the same body from adding
        // another one to the edge.
        if (!open || edge->geometry() == nullptr || TQxStitchTagAttrib::FindLeafOn(edge) != nullptr) continue;
        TQxNameInPartition(edge, [&] { new TQxStitchTagAttrib(edge, get_featureIdentifier()); });
    }
}
