#pragma once

#include <vector>

#include "platform/kernel/Topology.h"

namespace KRV {

// A solid swept from a closed planar polygon along a straight path, with its topology by
// role. Side i is swept from the profile's edge i (point i to point i + 1, the last back
// to point 0), rail i from point i; edge i and vertex i of each cap lie over edge i and
// point i. The shell holds the start cap, the end cap, then the sides in order; every
// face faces outward whichever way the profile turns.
struct prism {
    BODY* body = nullptr;
    FACE* start_cap = nullptr; // in the profile's plane
    FACE* end_cap = nullptr;   // at the path's end
    std::vector<FACE*> sides;
    std::vector<EDGE*> rails;
    std::vector<EDGE*> start_edges, end_edges;
    std::vector<VERTEX*> start_vertices, end_vertices;
};

// Time and memory linear in the number of points; the profile is taken to be planar and
// simple. Throws vorn_exception (and makes nothing) for fewer than 3 points or a side
// without area (coinciding neighbours, a zero path, a path along a profile edge) or a
// path in the profile's plane.
prism make_prism(const std::vector<position>& profile, const vector3d& path);

} // namespace KRV
