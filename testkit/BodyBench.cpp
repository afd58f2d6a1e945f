/*
 * Builds small fixed bodies and lists the faces, edges and vertices of each in the order the
 * kernel's queries give them. The three body builders take one path: make the topology with the
 * kernel's builders, then hand the body to Plain for listing. The boxed square is put together by
 * hand instead and comes back as a bare face, not placed in a body here.
 */
#include "testkit/BodyBench.h"

#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

template <class T>
std::vector<T*> Listed(outcome (*query)(ENTITY*, ENTITY_LIST&), ENTITY* entity) {
    // The cast below is unchecked, so T must be the class that the given query lists.
    ENTITY_LIST list;
    query(entity, list);
    std::vector<T*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<T*>(list[i]));
    return out;
}

TQxPlainBody Plain(BODY* body) {
    return {body, Listed<FACE>(&api_get_faces, body), Listed<EDGE>(&api_get_edges, body),
            Listed<VERTEX>(&api_get_vertices, body)};
}

} // namespace

TQxPlainBody TQxBlockBody() { return Plain(KRV::make_block({0, 0, 0}, {1, 1, 1})); }

TQxPlainBody TQxOneFaceSheet() { return Plain(KRV::make_sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})); }

TQxPlainBody TQxSeamFace() {
    VERTEX* a = KRV::make_vertex({0, 0, 0});
    VERTEX* b = KRV::make_vertex({2, 0, 0});
    VERTEX* c = KRV::make_vertex({2, 2, 0});
    VERTEX* d = KRV::make_vertex({0, 2, 0});
    VERTEX* p = KRV::make_vertex({1, 1, 0});
    EDGE* slit = KRV::make_straight_edge(a, p);
    // Into the slit and back out, then round the square.
    FACE* face = KRV::make_planar_face({slit, slit, KRV::make_straight_edge(a, b), KRV::make_straight_edge(b, c),
                                        KRV::make_straight_edge(c, d), KRV::make_straight_edge(d, a)});
    return Plain(KRV::make_body({face}));
}

FACE* TQxBoxedSquare(double x, double y, double size) {
    VERTEX* v[4] = {KRV::make_vertex({x, y, 0}), KRV::make_vertex({x + size, y, 0}),
                    KRV::make_vertex({x + size, y + size, 0}), KRV::make_vertex({x, y + size, 0})};
    const param_box box{{0.0, size}, {0.0, size}};
    auto* face = new FACE(new PLANE(plane({x, y, 0}, {0, 0, 1}, box)), FORWARD);
    auto* loop = new LOOP;
    face->add_loop(loop);
    // The remainder closes the ring: edge 3 runs from v[3] back to v[0]. Neighbouring edges share
    // a vertex object, not just a position.
    for (int i = 0; i < 4; ++i) loop->add_coedge(new COEDGE(KRV::make_straight_edge(v[i], v[(i + 1) % 4]), FORWARD));
    return face;
}
