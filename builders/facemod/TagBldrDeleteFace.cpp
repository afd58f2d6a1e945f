/*
 * Works out the border of a set of faces and puts naming tags on what lies along it.
 * TQxTwoSidedEdges walks the edges of the listed faces, TQxBoundaryEdges narrows that to the
 * border, and the edge tagger names those edges and their vertices. The face tagger does its own
 * neighbour search. Both ask the topology for neighbours, so they need the listed faces still
 * joined to the rest of the body.
 */
#include "builders/facemod/TagBldrDeleteFace.h"

#include <algorithm>

#include "attributes/FaceEditTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "builders/framework/BuilderLoop.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    // A null item is dropped, and the first insertion fixes an item's place, so tags are made in
    // the order of the walk.
    if (item != nullptr && !Contains(list, item)) list.push_back(item);
}

} // namespace

std::vector<TQxFaceListEdge> TQxTwoSidedEdges(const std::vector<FACE*>& faces) {
    std::vector<TQxFaceListEdge> out;
    for (FACE* face : faces) {
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(face, edges);
        for (EDGE* edge : edges) {
            FACE* first = nullptr;
            FACE* second = nullptr;
            TagUtil::get_manifold_adjacent_faces(edge, first, second);
            // With faces {A, B}, the edge between A and B compares true with true and is no
            // boundary; the edge between A and a kept face C compares true with false and is one.
            // An edge lacking either neighbour is left out altogether.
            if (first != nullptr && second != nullptr)
                out.push_back({edge, Contains(faces, first) != Contains(faces, second)});
        }
    }
    return out;
}

std::vector<EDGE*> TQxBoundaryEdges(const std::vector<FACE*>& faces) {
    std::vector<EDGE*> boundary;
    for (const TQxFaceListEdge& e : TQxTwoSidedEdges(faces))
        if (e.boundary) AddOnce(boundary, e.edge);
    return boundary;
}

void TQxTagBldrDFTagAdjEdges::Tag(const std::vector<FACE*>& deletedFaces) {
    const std::vector<EDGE*> edges = TQxBoundaryEdges(deletedFaces);
    std::vector<ENTITY*> named(edges.begin(), edges.end());
    std::vector<VERTEX*> vertices;
    for (EDGE* edge : edges) {
        // A vertex shared by two boundary edges, or by both ends of a closed edge, is listed once
        // and so gets one new tag.
        AddOnce(vertices, edge->start());
        AddOnce(vertices, edge->end());
    }
    named.insert(named.end(), vertices.begin(), vertices.end());
    KRVTQxEmbeddedNameBuilder* nameBuilder = GetEmbeddedNameBuilder();
    if (nameBuilder == nullptr) return;
    for (ENTITY* entity : named) {
        // The name is fetched before the old tag is lost, so the lookup still sees the entity as
        // it was. An entity with a null name keeps its old tag.
        const KRVTQxEmbeddedName name = nameBuilder->GetEmbeddedName(entity);
        if (name.IsNull()) continue;
        TQxNameInPartition(entity, [&] {
            if (TQxNameTagAttrib* old = TQxNameTagAttrib::FindOn(entity)) old->lose();
            new TQxDelFaceTagAttrib(entity, get_featureIdentifier(), name);
        });
        TagUtil::AddUsedName(nameBuilder, name);
    }
}

void TQxTagBldrDFTagAdjFaces::Tag(const std::vector<FACE*>& deletedFaces) {
    std::vector<FACE*> adjacent;
    for (FACE* face : deletedFaces) {
        std::vector<FACE*> around;
        TagUtil::get_manifold_adjacent_faces(face, around);
        for (FACE* f : around)
            if (!Contains(deletedFaces, f)) AddOnce(adjacent, f);
    }
    // Marking waits until the neighbours are collected: if deleted faces A and B both touch C, C
    // is marked one time.
    for (FACE* face : adjacent)
        TQxMarkAndCombine(face, get_featureIdentifier(), [&] { return new TQxModFaceTagAttrib(face, get_featureIdentifier()); });
}
