/*
 * Builds simple bodies (blocks, open blocks, sheets and wires) from points, working up from
 * vertices through straight edges and planar faces to a body. Bad input is reported through
 * require, which raises KRV_ERR_BAD_ARGUMENT. Edges of neighbouring faces must share the same
 * VERTEX objects, because chain_senses compares vertices by pointer and not by position. It also
 * fixes the walking order from which make_planar_face derives the normal.
 */
#include "platform/kernel/Builders.h"

#include <map>
#include <utility>

#include "platform/kernel/KernelError.h"

namespace KRV {
namespace {

void require(bool ok, const char* what) {
    if (!ok) sys_error(KRV_ERR_BAD_ARGUMENT, what);
}

// Coedge senses that walk `edges` as a closed chain; throws when they do not chain.
std::vector<REVBIT> chain_senses(const std::vector<EDGE*>& edges) {
    require(!edges.empty(), "a face needs at least one edge");
    for (EDGE* e : edges) require(e != nullptr, "null edge in a face loop");
    std::vector<REVBIT> senses(edges.size(), FORWARD);
    // The first edge has no predecessor, so its sense comes from the second: it runs forward if
    // its end touches either end of that edge. For edges (A, B) and (C, B) the end B matches, so
    // the first is FORWARD and the second becomes REVERSED below. A single edge stays FORWARD and
    // closes only if it starts and ends at one vertex.
    if (edges.size() > 1) {
        const EDGE* a = edges[0];
        const EDGE* b = edges[1];
        const bool forward = a->end() == b->start() || a->end() == b->end();
        senses[0] = forward ? FORWARD : REVERSED;
    }
    VERTEX* at = senses[0] == FORWARD ? edges[0]->end() : edges[0]->start();
    for (std::size_t i = 1; i < edges.size(); ++i) {
        if (edges[i]->start() == at) senses[i] = FORWARD;
        else if (edges[i]->end() == at) senses[i] = REVERSED;
        else sys_error(KRV_ERR_BAD_ARGUMENT, "face edges do not form a chain");
        // `at` is the vertex where the walk now stands, and the next edge has to touch it.
        at = senses[i] == FORWARD ? edges[i]->end() : edges[i]->start();
    }
    const VERTEX* first = senses[0] == FORWARD ? edges[0]->start() : edges[0]->end();
    require(at == first, "face edges do not close");
    return senses;
}

std::vector<VERTEX*> vertices_at(const std::vector<position>& points) {
    std::vector<VERTEX*> v;
    for (const position& p : points) v.push_back(make_vertex(p));
    return v;
}

// The edges of the closed or open polyline through `v`.
std::vector<EDGE*> polyline(const std::vector<VERTEX*>& v, bool closed) {
    // Four points give three edges, or four when closed. Writing i + 1 < size avoids the unsigned
    // wrap that size - 1 would cause on an empty list.
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) edges.push_back(make_straight_edge(v[i], v[i + 1]));
    if (closed) edges.push_back(make_straight_edge(v.back(), v.front()));
    return edges;
}

bool distinct_points(const std::vector<position>& points, bool closed) {
    // Compares neighbours, the pairs that become edges. The closing pair needs at least one point,
    // so callers test the size first.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (same_point(points[i], points[i + 1])) return false;
    return !(closed && same_point(points.back(), points.front()));
}

} // namespace

VERTEX* make_vertex(const position& p) { return new VERTEX(new APOINT(p)); }

BODY* make_body(const std::vector<FACE*>& faces) {
    auto* shell = new SHELL;
    for (FACE* f : faces) shell->add_face(f);
    auto* lump = new LUMP;
    lump->add_shell(shell);
    auto* body = new BODY;
    body->add_lump(lump);
    return body;
}

EDGE* make_straight_edge(VERTEX* start, VERTEX* end) {
    require(start != nullptr && end != nullptr, "an edge needs two vertices");
    const position a = start->geometry()->coords();
    const position b = end->geometry()->coords();
    require(!same_point(a, b), "an edge's vertices coincide");
    // The edge's range runs from 0 to the distance between its vertices: (0,0,0) to (3,4,0) gives
    // 0 to 5.
    return new EDGE(start, end, new STRAIGHT(straight(a, b - a)), 0.0, (b - a).len());
}

FACE* make_planar_face(const std::vector<EDGE*>& edges) {
    const std::vector<REVBIT> senses = chain_senses(edges);
    // Newell's normal of the loop's vertices in walking order.
    vector3d n;
    std::vector<position> pts;
    for (std::size_t i = 0; i < edges.size(); ++i)
        pts.push_back((senses[i] == FORWARD ? edges[i]->start() : edges[i]->end())->geometry()->coords());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const position& p = pts[i];
        const position& q = pts[(i + 1) % pts.size()];
        // For the unit square (0,0), (1,0), (1,1), (0,1) at z = 0, only the third side adds
        // anything, (1 - 0) * (1 + 1) = 2, so n = (0, 0, 2): twice the area, pointing to where the
        // walk looks counterclockwise.
        n = n + vector3d((p.y() - q.y()) * (p.z() + q.z()), (p.z() - q.z()) * (p.x() + q.x()),
                         (p.x() - q.x()) * (p.y() + q.y()));
    }
    // Vertices on one line sum to a zero normal, which could not define a plane. Tested before the
    // face and loop are allocated.
    require(n.len() > get_resabs(), "face edges enclose no area");
    auto* face = new FACE(new PLANE(plane(pts.front(), n)), FORWARD);
    auto* loop = new LOOP;
    face->add_loop(loop);
    // Coedges are added in walking order with the senses found above, so the loop agrees with the
    // normal.
    for (std::size_t i = 0; i < edges.size(); ++i) loop->add_coedge(new COEDGE(edges[i], senses[i]));
    return face;
}

BODY* make_block(const position& low, const position& high) {
    require(low.x() < high.x() && low.y() < high.y() && low.z() < high.z(), "block corners out of order");
    std::vector<VERTEX*> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(make_vertex({(i & 1) ? high.x() : low.x(), (i & 2) ? high.y() : low.y(), (i & 4) ? high.z() : low.z()}));
    std::map<std::pair<int, int>, EDGE*> edges;
    auto edge = [&](int a, int b) {
        // Keyed by the sorted corner pair, so the two faces that meet at an edge get the same
        // EDGE: 24 requests yield 12 edges. Each runs from the lower to the higher corner, and
        // chain_senses works out the sense for each face.
        EDGE*& e = edges[{std::min(a, b), std::max(a, b)}];
        if (e == nullptr) e = make_straight_edge(v[static_cast<std::size_t>(std::min(a, b))], v[static_cast<std::size_t>(std::max(a, b))]);
        return e;
    };
    // Corner i is (x bit 1, y bit 2, z bit 4); each face's corners run counterclockwise
    // seen from outside: bottom, top, front, back, left, right.
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<FACE*> made;
    for (const auto& f : faces) {
        std::vector<EDGE*> loop;
        // The bottom face 0, 2, 3, 1 asks for edges 0-2, 2-3, 1-3 and 0-1, walked forward,
        // forward, reversed, reversed. Its normal points to -z, out of the block.
        for (int k = 0; k < 4; ++k) loop.push_back(edge(f[k], f[(k + 1) % 4]));
        made.push_back(make_planar_face(loop));
    }
    return make_body(made);
}

BODY* make_open_block(const position& low, const position& high, int removed) {
    require(removed >= 0 && removed < 6, "a block has faces 0 to 5");
    BODY* block = make_block(low, high);
    FACE* gone = block->lump()->shell()->face();
    // The range check above keeps this walk within the six faces that make_block adds to its
    // single shell.
    for (int i = 0; i < removed; ++i) gone = gone->next();
    gone->lose();
    return block;
}

BODY* make_sheet(const std::vector<position>& corners) {
    // The size test has to come first, as distinct_points reads the first and last corner.
    require(corners.size() >= 3 && distinct_points(corners, true), "a sheet needs three or more distinct corners");
    FACE* face = make_planar_face(polyline(vertices_at(corners), true));
    face->set_sides(DOUBLE_SIDED);
    return make_body({face});
}

BODY* make_wire(const std::vector<position>& points, bool closed) {
    require(points.size() >= 2 && distinct_points(points, closed), "a wire needs two or more distinct points");
    auto* wire = new WIRE;
    std::vector<VERTEX*> v = vertices_at(points);
    // FORWARD fits each coedge because polyline builds its edges in walking direction. Two points
    // with `closed` set give two edges, there and back.
    for (EDGE* e : polyline(v, closed)) wire->add_coedge(new COEDGE(e, FORWARD));
    auto* body = new BODY;
    body->add_wire(wire);
    return body;
}

} // namespace KRV
