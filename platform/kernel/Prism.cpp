/*
 * Sweeps a polygon along a straight path into a solid, keeping each piece by its role. The input
 * tests come first, so bad input is refused before any entity exists. Vertices are made next, then
 * the edges between them, then faces over those edges, and last the shell, lump and body.
 * Neighbouring faces are handed the same EDGE objects.
 */
#include "platform/kernel/Prism.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/Builders.h"
#include "platform/kernel/KernelError.h"

namespace KRV {

prism make_prism(const std::vector<position>& profile, const vector3d& path) {
    const std::size_t n = profile.size();
    if (n < 3) sys_error(KRV_ERR_BAD_ARGUMENT, "a prism needs a profile of three or more points");
    // Checked before anything is made; each side needs an area.
    for (std::size_t i = 0; i < n; ++i)
        if (((profile[(i + 1) % n] - profile[i]) * path).len() <= get_resabs())
            sys_error(KRV_ERR_BAD_ARGUMENT, "a prism side encloses no area");
    // Newell's normal of the profile: the caps and sides are walked so that each face's
    // normal (which follows its walk) points out of the solid.
    vector3d normal;
    // A unit square walked anticlockwise in the xy plane sums to (0, 0, 2), twice its area; walked
    // clockwise, to (0, 0, -2).
    for (std::size_t i = 0; i < n; ++i) {
        const position& p = profile[i];
        const position& q = profile[(i + 1) % n];
        normal = normal + vector3d((p.y() - q.y()) * (p.z() + q.z()), (p.z() - q.z()) * (p.x() + q.x()),
                                   (p.x() - q.x()) * (p.y() + q.y()));
    }
    // This dot product is twice the signed swept volume: near zero the solid is flat, and its sign
    // picks the walks below.
    if (std::fabs(normal % path) <= get_resabs()) sys_error(KRV_ERR_BAD_ARGUMENT, "a prism's path lies in its profile's plane");
    const bool alongPath = normal % path > 0;

    prism made;
    for (const position& p : profile) {
        made.start_vertices.push_back(make_vertex(p));
        made.end_vertices.push_back(make_vertex(p + path));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        made.start_edges.push_back(make_straight_edge(made.start_vertices[i], made.start_vertices[j]));
        made.end_edges.push_back(make_straight_edge(made.end_vertices[i], made.end_vertices[j]));
        made.rails.push_back(make_straight_edge(made.start_vertices[i], made.end_vertices[i]));
    }
    // The list comes by value, so reversing it leaves the prism's own edge lists in profile order.
    auto walked = [](std::vector<EDGE*> edges, bool forward) {
        if (!forward) std::reverse(edges.begin(), edges.end());
        return make_planar_face(edges);
    };
    // The caps need opposite walks: for that anticlockwise square and a path up z, the start cap
    // is reversed to face down.
    made.start_cap = walked(made.start_edges, !alongPath);
    made.end_cap = walked(made.end_edges, alongPath);
    for (std::size_t i = 0; i < n; ++i)
        made.sides.push_back(walked({made.start_edges[i], made.rails[(i + 1) % n], made.end_edges[i], made.rails[i]},
                                    alongPath));

    auto* shell = new SHELL;
    for (FACE* f : {made.start_cap, made.end_cap}) shell->add_face(f);
    for (FACE* f : made.sides) shell->add_face(f);
    auto* lump = new LUMP;
    lump->add_shell(shell);
    made.body = new BODY;
    made.body->add_lump(lump);
    return made;
}

} // namespace KRV
