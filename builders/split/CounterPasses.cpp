/*
 * Supplies the entity lists, the tests and the tags for numbering a body that has no annotations.
 * Each pass pairs a function that lists entities with one that tells which unnamed ones are new,
 * and the pass lists at the end fix the order in which numbers are handed out. Changing that
 * order, or the order within a list, changes the names that bodies get.
 */
#include "builders/split/CounterPasses.h"

#include "attributes/GenTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

void SetGenTagPathNumberFromNodeId(std::uint32_t nodeId, TQxGenTagAttrib* attribute) {
    if (nodeId == 0 || attribute == nullptr) return;
    // This is a local copy of the tag, so the change counts only once SetGenTag stores it back.
    KRVTQxGenTag tag = attribute->GetGenTag();
    if (tag.GetPathNumber() == nodeId) return;
    tag.SetPathNumber(TagUtil::NodeIdToGenTagNumber(nodeId));
    attribute->SetGenTag(tag);
}

KRVTQxGenTag TQxCounterTag(std::uint32_t counter, std::uint32_t nodeId) {
    KRVTQxGenTag tag;
    tag.SetPrimitiveFaceTag(counter);
    if (nodeId != 0) tag.SetPathNumber(TagUtil::NodeIdToGenTagNumber(nodeId));
    return tag;
}

void TQxNameByCounter(ENTITY* entity, const KRVTQxFeatureIdentifier& feature, std::uint32_t counter,
                      std::uint32_t nodeId) {
    TQxNameInPartition(entity, [&] { new TQxGenTagAttrib(entity, feature, TQxCounterTag(counter, nodeId)); });
}

namespace {

template <class T>
std::vector<ENTITY*> AsEntities(const std::vector<T*>& list) {
    return {list.begin(), list.end()};
}

std::vector<ENTITY*> Faces(BODY* body) {
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    return AsEntities(faces);
}

std::vector<EDGE*> Edges(BODY* body) {
    std::vector<EDGE*> edges;
    TagUtil::get_all_edges(body, edges);
    return edges;
}

std::vector<ENTITY*> FreeEdgesAndTheirVertices(BODY* body) {
    std::vector<ENTITY*> edges;
    for (EDGE* e : Edges(body)) {
        std::vector<COEDGE*> coedges;
        TagUtil::get_all_coedges(e, coedges);
        // One coedge means that just one face boundary or wire uses the edge. An edge shared by
        // two faces has two coedges and is left out.
        if (coedges.size() == 1) edges.push_back(e);
    }
    // All edges come before any vertex, so they take the lower numbers. A vertex shared by two
    // free edges is listed twice: a square sheet gives 4 edges and 8 vertex entries. The caller's
    // test for an existing name must therefore see names given earlier in the same run.
    std::vector<ENTITY*> out = edges;
    for (ENTITY* e : edges) {
        std::vector<VERTEX*> vertices;
        TagUtil::get_all_vertices(e, vertices);
        out.insert(out.end(), vertices.begin(), vertices.end());
    }
    return out;
}

std::vector<ENTITY*> Vertices(BODY* body) {
    std::vector<VERTEX*> vertices;
    TagUtil::get_all_vertices(body, vertices);
    return AsEntities(vertices);
}

std::vector<ENTITY*> AllEdges(BODY* body) { return AsEntities(Edges(body)); }

bool Always(ENTITY*) { return true; }

// A box corner lies on three faces and is not new; a vertex on the rim where only two faces meet
// is.
bool OnFewerThanThreeFaces(ENTITY* vertex) {
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(vertex, faces);
    return faces.size() < 3;
}

bool IsSeam(ENTITY* edge) {
    FACE* first = nullptr;
    FACE* second = nullptr;
    TagUtil::get_manifold_adjacent_faces(static_cast<EDGE*>(edge), first, second);
    // Without the null test an edge with no adjacent faces would pass as a seam, since two null
    // pointers are equal.
    return first != nullptr && first == second;
}

} // namespace

namespace tqx_counter {
const TQxCounterPass c_faces{&Faces, &Always, false};
const TQxCounterPass c_freeEdgesAndTheirVertices{&FreeEdgesAndTheirVertices, &Always, true};
const TQxCounterPass c_verticesOnFewFaces{&Vertices, &OnFewerThanThreeFaces, false};
const TQxCounterPass c_seamEdges{&AllEdges, &IsSeam, false};
} // namespace tqx_counter

const std::vector<TQxCounterPass>& TQxCopiedBodyPasses() {
    static const std::vector<TQxCounterPass> passes{tqx_counter::c_faces, tqx_counter::c_freeEdgesAndTheirVertices,
                                                    tqx_counter::c_verticesOnFewFaces};
    return passes;
}

const std::vector<TQxCounterPass>& TQxFreeformBodyPasses() {
    // The seam pass stays last, so faces, free edges and vertices are numbered before any seam
    // takes a number.
    static const std::vector<TQxCounterPass> passes{tqx_counter::c_faces, tqx_counter::c_freeEdgesAndTheirVertices,
                                                    tqx_counter::c_verticesOnFewFaces, tqx_counter::c_seamEdges};
    return passes;
}
