/*
 * Sweeps a flat profile along a path with make_prism and checks either the solid or the refusal.
 * The first test compares entity counts, face order, plane normals and the arrays returned by role
 * with the profile's own indices, and loses each body before the next case. The second passes
 * input that encloses no volume and expects an exception with the kernel heap's live block count
 * unchanged. Both walk a table of PrismCase rows, whose text names the case in a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Prism.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

struct PrismCase {
    const char* what;
    std::vector<KRV::position> profile;
    KRV::vector3d path;
};

// Points lie on the unit circle in the plane z = 0, starting at (1, 0, 0), and the sign of the
// angle sets the direction. With n = 4, counterclockwise, the angles are 0, 90, 180 and 270
// degrees; the first point is not repeated at the end.
std::vector<KRV::position> RegularPolygon(int n, bool clockwise) {
    std::vector<KRV::position> points;
    for (int i = 0; i < n; ++i) {
        const double a = (clockwise ? -2 : 2) * std::acos(-1.0) * i / n;
        points.emplace_back(std::cos(a), std::sin(a), 0);
    }
    return points;
}

int CountOf(ENTITY* e, outcome (*query)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST list;
    query(e, list);
    return list.count();
}

ENTITY_LIST EdgesOf(FACE* f) {
    ENTITY_LIST list;
    api_get_edges(f, list);
    return list;
}

TEST_F(KernelTest, APrismIsAClosedOutwardSolidWithItsTopologyByRole) {
    const std::vector<PrismCase> cases = {
        {"square, counterclockwise", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1}},
        {"square, clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 0, 1}},
        {"triangle, slanted path against the normal", {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {0.3, 0.2, -2}},
        {"thousand-gon", RegularPolygon(1000, false), {0, 0, 5}},
    };
    for (const PrismCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t n = c.profile.size();
        const KRV::prism p = KRV::make_prism(c.profile, c.path);
        ASSERT_NE(p.body, nullptr);
        EXPECT_TRUE(is_solid_body(p.body));
        // A square gives 4 + 2 = 6 faces, 12 edges and 8 vertices; the thousand-gon gives 1002,
        // 3000 and 2000.
        EXPECT_EQ(CountOf(p.body, api_get_faces), static_cast<int>(n + 2));
        EXPECT_EQ(CountOf(p.body, api_get_edges), static_cast<int>(3 * n));
        EXPECT_EQ(CountOf(p.body, api_get_vertices), static_cast<int>(2 * n));
        ASSERT_EQ(p.sides.size(), n);

        // The shell's order: start cap, end cap, sides.
        FACE* f = p.body->lump()->shell()->face();
        EXPECT_EQ(f, p.start_cap);
        EXPECT_EQ(f->next(), p.end_cap);
        f = f->next()->next();
        for (std::size_t i = 0; i < n && f != nullptr; ++i, f = f->next()) EXPECT_EQ(f, p.sides[i]);
        // The loop stops after n sides at the latest, so a face left here means the shell holds
        // more than caps and sides.
        EXPECT_EQ(f, nullptr);

        KRV::vector3d sum;
        for (VERTEX* v : p.start_vertices) sum = sum + (v->geometry()->coords() - KRV::position());
        // The mean of the start corners, moved by half the path, lies inside these convex prisms:
        // (0.5, 0.5, 0.5) for the unit squares.
        const KRV::position centre = KRV::position() + (1.0 / static_cast<double>(n)) * sum + 0.5 * c.path;
        // The sign of the dot product tells the side, whichever point of the plane is its root.
        // The face's sense is not consulted, so the plane's own normal has to point out.
        auto outward = [&](FACE* face) {
            const auto& pl = static_cast<const plane&>(face->geometry()->equation());
            return (pl.root_point() - centre) % pl.normal() > 0;
        };
        EXPECT_TRUE(outward(p.start_cap));
        EXPECT_TRUE(outward(p.end_cap));
        EXPECT_LT(static_cast<const plane&>(p.start_cap->geometry()->equation()).normal() % c.path, 0);
        const ENTITY_LIST startEdges = EdgesOf(p.start_cap), endEdges = EdgesOf(p.end_cap);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            EXPECT_TRUE(outward(p.sides[i])) << i;
            // Index i means the caller's point i even for the clockwise square, so turning faces
            // outward must not renumber the corners.
            EXPECT_TRUE(KRV::same_point(p.start_vertices[i]->geometry()->coords(), c.profile[i]));
            EXPECT_TRUE(KRV::same_point(p.end_vertices[i]->geometry()->coords(), c.profile[i] + c.path));
            EXPECT_EQ(p.rails[i]->start(), p.start_vertices[i]);
            EXPECT_EQ(p.rails[i]->end(), p.end_vertices[i]);
            EXPECT_EQ(p.start_edges[i]->end(), p.start_vertices[j]);
            EXPECT_EQ(p.end_edges[i]->start(), p.end_vertices[i]);
            // Side i lies between rails i and j; for the last side of a square, i = 3 and j wraps
            // to 0.
            for (ENTITY* e : {static_cast<ENTITY*>(p.start_edges[i]), static_cast<ENTITY*>(p.end_edges[i]),
                              static_cast<ENTITY*>(p.rails[i]), static_cast<ENTITY*>(p.rails[j])})
                EXPECT_TRUE(EdgesOf(p.sides[i]).contains(e)) << i;
            EXPECT_TRUE(startEdges.contains(p.start_edges[i]));
            EXPECT_TRUE(endEdges.contains(p.end_edges[i]));
        }
        p.body->lose();
    }
}

TEST_F(KernelTest, APrismRefusesProfilesAndPathsWithoutVolumeAndMakesNothing) {
    const std::vector<KRV::position> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The last two paths have length but stay in the square's plane z = 0, so the swept volume is
    // still zero.
    const std::vector<PrismCase> cases = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}},
        {"no points", {}, {0, 0, 1}},
        {"coinciding neighbours", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
        {"zero path", square, {0, 0, 0}},
        {"path along an edge", square, {2, 0, 0}},
        {"path in the profile's plane", square, {1, 2, 0}},
    };
    for (const PrismCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Read just before the call, so that the comparison covers this one refusal.
        const std::int64_t live = KRV::KRV_heap::live_blocks();
        EXPECT_THROW(KRV::make_prism(c.profile, c.path), vorn_exception);
        EXPECT_EQ(KRV::KRV_heap::live_blocks(), live);
    }
}

} // namespace
