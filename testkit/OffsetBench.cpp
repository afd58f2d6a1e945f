/*
 * Sets up small models as a modelling step would leave them, so that builders can be run on known
 * geometry. The constructors make the bodies and give the input entities their numbers; the
 * operation methods then collect carriers for those inputs and tie them to result entities with
 * annotations. Carriers and result entities are matched by list index, so the listing order of
 * both bodies matters throughout. The host part answers sample point and ray queries from maps
 * filled beforehand, without computing any geometry.
 */
#include "testkit/OffsetBench.h"

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/ModelNames.h"

namespace {

// Null when the step hands back nothing, so a caller that pushes the answer still gets one slot
// per entity and its indexes stay aligned.
ATTRIB_TAG* FirstCarrier(KRV::modelling_step& step, ENTITY* entity) {
    const std::vector<ATTRIB_TAG*> made = step.consume(entity);
    return made.empty() ? nullptr : made.front();
}

// Entity i gets first + i: four edges numbered from 21 end at 24. Entities already in the map get
// the new number.
template <class T>
void NameInOrder(TQxMapNameBuilder& names, const std::vector<T*>& entities, std::uint32_t first) {
    for (std::size_t i = 0; i < entities.size(); ++i)
        names.names[entities[i]] = KRVTQxEmbeddedName(first + static_cast<std::uint32_t>(i));
}

// The unit square at x = x0 and height z, on free edges.
FACE* SquareFace(double x0, double z) {
    std::vector<VERTEX*> v;
    for (const KRV::position& p : {KRV::position{x0, 0, z}, KRV::position{x0 + 1, 0, z}, KRV::position{x0 + 1, 1, z},
                                   KRV::position{x0, 1, z}})
        v.push_back(KRV::make_vertex(p));
    std::vector<EDGE*> edges;
    // The modulo closes the ring: for i = 3 the end is v[(3 + 1) % 4], the first vertex again.
    for (std::size_t i = 0; i < v.size(); ++i) edges.push_back(KRV::make_straight_edge(v[i], v[(i + 1) % v.size()]));
    return KRV::make_planar_face(edges);
}

// Null entries are skipped, since the second input and the side bodies exist only in some setups.
void LoseAll(std::initializer_list<BODY*> bodies) {
    KRV::api_bracket([&] {
        for (BODY* b : bodies)
            if (b != nullptr) b->lose();
    });
}

} // namespace

// ---- the host

bool TQxOffsetHost::GetSamplePoint(FACE* face, PdGePoint3d& point) {
    // Recorded before the lookup, so a query that fails is in the record too. On failure the point
    // keeps the value it came in with.
    Record("GetSamplePoint", face, point);
    const auto at = m_samples.find(face);
    if (at == m_samples.end()) return false;
    point = at->second;
    return true;
}

bool TQxOffsetHost::ray_test_entities(const PdGePoint3d& from, const PdGeVector3d& direction, double tolerance,
                                      int limit, std::vector<ENTITY*>& targets, std::vector<ENTITY*>& hits,
                                      std::vector<double>& parameters) {
    Record("ray_test_entities", from, direction, tolerance, limit, targets, hits, parameters);
    // Kept before the search, so rays that find nothing count in the call order as well.
    m_rayDirections.push_back(direction);
    // A ray arrives without its face, so the face is found again through the sample point it
    // starts from. The first face with that sample decides, even if it has no scripted hits; give
    // faces distinct sample points to keep their answers apart. Tolerance, limit and targets are
    // recorded but do not affect the answer.
    for (const auto& [face, sample] : m_samples) {
        if (sample != from) continue;
        const auto at = m_hits.find(face);
        if (at == m_hits.end()) return false;
        hits.insert(hits.end(), at->second.begin(), at->second.end());
        // Hits are appended to what the caller passed, and the parameters are brought to the same
        // length. Two hits added to empty lists give two parameters of 0.0, so order is carried by
        // position alone.
        parameters.resize(hits.size(), 0.0);
        return true;
    }
    return false;
}

// ---- the offset sheet

TQxOffsetSheet::TQxOffsetSheet(bool twoFaces) {
    KRV::api_bracket([&] {
        input = KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        // Each square has its own edges and vertices, so the faces of the tool body share none.
        std::vector<FACE*> offsets = {SquareFace(0, 0.5)};
        if (twoFaces) {
            input2 = KRV::make_sheet({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
            offsets.push_back(SquareFace(2, 0.5));
        }
        tool = KRV::make_body(offsets);
    });
    inputFace = TQxListed<FACE>(input, api_get_faces).front();
    inputEdges = TQxListed<EDGE>(input, api_get_edges);
    inputVertices = TQxListed<VERTEX>(input, api_get_vertices);
    const std::vector<FACE*> toolFaces = TQxListed<FACE>(tool, api_get_faces);
    // The first square is taken from the front of the list and the second from the back. With a
    // single face both ends are the same face, which is why offsetFace2 is set only in the
    // two-face case.
    offsetFace = toolFaces.front();
    // Listed from the face and not from the tool body: a second square would otherwise add its own
    // four edges and break the pairing with inputEdges.
    offsetEdges = TQxListed<EDGE>(offsetFace, api_get_edges);
    offsetVertices = TQxListed<VERTEX>(offsetFace, api_get_vertices);
    names.names[inputFace] = KRVTQxEmbeddedName(11);
    if (twoFaces) {
        inputFace2 = TQxListed<FACE>(input2, api_get_faces).front();
        offsetFace2 = toolFaces.back();
        names.names[inputFace2] = KRVTQxEmbeddedName(12);
    }
    NameInOrder(names, inputEdges, 21);
    NameInOrder(names, inputVertices, 41);
}

TQxOffsetSheet::~TQxOffsetSheet() {
    // The step ends while the entities its carriers and annotations were made from still exist;
    // the bodies are lost only afterwards.
    step.finish();
    LoseAll({input, input2, tool, sideBody, extendedBody});
}

// Meant for one call per sheet: carriers are appended, while the annotations index from the start
// of the lists.
bool TQxOffsetSheet::Offset() {
    return KRV::api_bracket([&] {
               faceCarrier = FirstCarrier(step, inputFace);
               for (EDGE* e : inputEdges) edgeCarriers.push_back(FirstCarrier(step, e));
               for (VERTEX* v : inputVertices) vertexCarriers.push_back(FirstCarrier(step, v));
               annotations.push_back(step.annotate<COPY_ANNOTATION>(static_cast<ENTITY*>(faceCarrier),
                                                                    static_cast<ENTITY*>(offsetFace)));
               // Pairs by index, so there must be at least as many edge carriers as offset edges;
               // both squares have four. A null carrier is passed on as null.
               for (std::size_t i = 0; i < offsetEdges.size(); ++i)
                   annotations.push_back(step.annotate<COPY_ANNOTATION>(static_cast<ENTITY*>(edgeCarriers[i]),
                                                                        static_cast<ENTITY*>(offsetEdges[i])));
               for (std::size_t i = 0; i < offsetVertices.size(); ++i)
                   annotations.push_back(step.annotate<COPY_ANNOTATION>(static_cast<ENTITY*>(vertexCarriers[i]),
                                                                        static_cast<ENTITY*>(offsetVertices[i])));
               // Only the second face itself is carried over; its edges and vertices get neither
               // carriers nor annotations.
               if (inputFace2 != nullptr) {
                   faceCarrier2 = FirstCarrier(step, inputFace2);
                   annotations.push_back(step.annotate<COPY_ANNOTATION>(static_cast<ENTITY*>(faceCarrier2),
                                                                        static_cast<ENTITY*>(offsetFace2)));
               }
           })
        .ok();
}

// Can run alone or after Offset(); its annotations go behind those already in the list.
bool TQxOffsetSheet::OffsetWithSides() {
    return KRV::api_bracket([&] {
               sideBody = KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}});
               extendedBody = KRV::make_sheet({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
               side = TQxListed<FACE>(sideBody, api_get_faces).front();
               extended = TQxListed<FACE>(extendedBody, api_get_faces).front();
               // The edges are told apart by the height of their midpoints: 0 for the top, -1 for
               // the bottom, and -0.5 for the two uprights, which match neither test.
               for (EDGE* e : TQxListed<EDGE>(sideBody, api_get_edges)) {
                   const KRV::position m = e->eval_position((e->start_param() + e->end_param()) / 2);
                   if (m.z() == 0) sideTop = e;
                   if (m.z() == -1) sideBottom = e;
               }
               sideVertex = sideBottom->start();
               // Carriers from an earlier Offset() are reused. Testing the edge list is enough,
               // because both lists are filled together.
               if (edgeCarriers.empty()) {
                   for (EDGE* e : inputEdges) edgeCarriers.push_back(FirstCarrier(step, e));
                   for (VERTEX* v : inputVertices) vertexCarriers.push_back(FirstCarrier(step, v));
               }
               // This one refers to the input face directly, so no face carrier is made here.
               annotations.push_back(step.annotate<TWEAK_ANNO_FACE>(static_cast<ENTITY*>(inputFace)));
               annotations.push_back(step.annotate<SPLIT_ANNOTATION>(
                   static_cast<ENTITY*>(edgeCarriers[0]), static_cast<ENTITY*>(sideTop), static_cast<ENTITY*>(side)));
               annotations.push_back(step.annotate<SPLIT_ANNOTATION>(static_cast<ENTITY*>(vertexCarriers[0]),
                                                                     static_cast<ENTITY*>(sideVertex),
                                                                     static_cast<ENTITY*>(sideBottom)));
               annotations.push_back(step.annotate<SHL_ANNO_EXTENDED_FACE>(static_cast<ENTITY*>(extended)));
           })
        .ok();
}

// ---- the shelled block

TQxShelledBlock::TQxShelledBlock() {
    KRV::api_bracket([&] {
        input = KRV::make_block({0, 0, 0}, {1, 1, 1});
        // The cavity stands 0.1 inside the block at the bottom and sides, but reaches z = 1, level
        // with the block's top.
        shell = KRV::make_open_block({0.1, 0.1, 0.1}, {0.9, 0.9, 1}, 1);
    });
    inputFaces = TQxListed<FACE>(input, api_get_faces);
    walls = TQxListed<FACE>(shell, api_get_faces);
    // Depends on the listing order: index 1 is the top and index 2 the front.
    openEdge = TQxChamferedBlock::CommonEdge(inputFaces[1], inputFaces[2]);
    NameInOrder(names, inputFaces, 11);
    names.names[openEdge] = KRVTQxEmbeddedName(31);
}

TQxShelledBlock::~TQxShelledBlock() {
    step.finish();
    LoseAll({input, shell});
}

bool TQxShelledBlock::Shell() {
    return KRV::api_bracket([&] {
               for (FACE* f : inputFaces) faceCarriers.push_back(FirstCarrier(step, f));
               edgeCarrier = FirstCarrier(step, openEdge);
               // Maps a wall index to its input face, leaving out index 1, the top, which has no
               // wall. Wall 1, the front, thus takes the carrier of input face 2.
               const std::size_t inputOf[] = {0, 2, 3, 4, 5};
               for (std::size_t i = 0; i < walls.size(); ++i)
                   copies.push_back(step.annotate<COPY_ANNOTATION>(
                       static_cast<ENTITY*>(faceCarriers[inputOf[i]]), static_cast<ENTITY*>(walls[i])));
               // A variable gives the null the type ENTITY*, like the arguments beside it; a bare
               // nullptr would have a type of its own.
               ENTITY* none = nullptr;
               ventSplit = step.annotate<SPLIT_ANNOTATION>(static_cast<ENTITY*>(edgeCarrier), none,
                                                           static_cast<ENTITY*>(walls[1]));
               // Assigned, not appended: the list becomes the copies in wall order with the split
               // last.
               annotations = copies;
               annotations.push_back(ventSplit);
           })
        .ok();
}
