#pragma once

#include <vector>

#include "platform/kernel/Topology.h"

// Simple model builders for tests and examples. Each throws vorn_exception on input it
// cannot use and then makes nothing.
namespace KRV {

// A free vertex on a new point.
VERTEX* make_vertex(const position& p);
// A straight edge from `start` to `end` (distinct positions), parameterised by length.
EDGE* make_straight_edge(VERTEX* start, VERTEX* end);
// A planar face bounded by `edges`, which must form a closed chain in the given order; the
// coedges run along the chain, the face normal follows it (counterclockwise seen from the
// normal side). Edges that already have coedges get partners.
FACE* make_planar_face(const std::vector<EDGE*>& edges);
// A body of one lump and one shell holding the faces, in order.
BODY* make_body(const std::vector<FACE*>& faces);
// A block with opposite corners `low` and `high` (low < high in every coordinate): one lump,
// one shell, 6 outward faces (bottom, top, front, back, left, right: z low, z high, y low,
// y high, x low, x high), 12 edges, 8 vertices.
BODY* make_block(const position& low, const position& high);
// The block with its face `removed` (0 to 5, in make_block's order) deleted: an open
// solid of 5 faces, whose 4 edges round the gap have one coedge each.
BODY* make_open_block(const position& low, const position& high, int removed);
// A sheet body: one double-sided planar face on the closed polygon through `corners` (at
// least 3).
BODY* make_sheet(const std::vector<position>& corners);
// A wire body: straight edges through `points` (at least 2), closed back to the first
// point when `closed`.
BODY* make_wire(const std::vector<position>& points, bool closed);

} // namespace KRV
