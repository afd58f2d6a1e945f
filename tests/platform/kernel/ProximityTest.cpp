/*
 * Checks the kernel's geometric queries against answers worked out by hand: finding a vertex near
 * a point, intersecting two curves, and measuring from a point to an entity. Most inputs are unit
 * blocks, lines, circles and one 2 by 1 ellipse, so the expected values follow from simple
 * arithmetic. Tables hold the regular cases, while separate calls cover result order, tolerances,
 * limits and the error numbers for refused arguments. Kernel entities built here are given back
 * with lose().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Proximity.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

using KRV::position;
using KRV::vector3d;

// An absolute distance, far tighter than the 1e-7 offset used below, so a match means the exact
// point and not merely one within a search tolerance.
bool near(const position& a, const position& b) { return (a - b).len() < 1e-9; }

TEST_F(KernelTest, AVertexIsFoundAtItsPositionWithinTheTolerance) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    VERTEX* v = nullptr;
    // The query point is 1e-7 above the corner, inside the default tolerance; the vertex reports
    // its own position, not the query's.
    ASSERT_TRUE(api_find_vertex(block, {1, 1, 1 + 1e-7}, v).ok());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(near(v->geometry()->coords(), {1, 1, 1}));
    // v still holds the corner found above, so the null check after this call also shows that a
    // miss resets it. Finding nothing is a successful outcome, not an error.
    ASSERT_TRUE(api_find_vertex(block, {1, 1, 1.1}, v).ok());
    EXPECT_EQ(v, nullptr);
    ASSERT_TRUE(api_find_vertex(block, {1, 1, 1.1}, v, 0.2).ok()); // a wider tolerance
    EXPECT_NE(v, nullptr);
    EXPECT_EQ(api_find_vertex(nullptr, {0, 0, 0}, v).error_number(), KRV_ERR_NULL_ARGUMENT);
    block->lose();
}

// Equally near vertices: the first in body order is the one found, whatever the order of
// the comparisons after it.
TEST_F(KernelTest, OfEquallyNearVerticesTheFirstInBodyOrderIsFound) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST topology;
    get_topology(block, topology);
    VERTEX* first = nullptr;
    // The expected vertex is taken from the topology list itself, so the test does not depend on
    // which corner the block lists first.
    for (int i = 0; i < topology.count() && first == nullptr; ++i) first = dynamic_cast<VERTEX*>(topology[i]);
    ASSERT_NE(first, nullptr);
    VERTEX* v = nullptr;
    // The centre is sqrt(0.75), about 0.866, from each corner, so a tolerance of 1.0 lets them all
    // qualify.
    ASSERT_TRUE(api_find_vertex(block, {0.5, 0.5, 0.5}, v, 1.0).ok()); // all eight at one distance
    EXPECT_EQ(v, first);
    block->lose();
}

// Lines and circles in every relative position; limits keep only the points inside them.
TEST_F(KernelTest, CurvesMeetWhereTheyCross) {
    // Used for a plane normal (r2, r2, 0): that plane cuts z = 0 along the direction (r2, -r2, 0),
    // which is where the crossing circles meet.
    const double r2 = std::sqrt(0.5);
    const straight xAxis({0, 0, 0}, {1, 0, 0});
    const ellipse unit({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    const ellipse flat({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5); // x = 2 cos t, y = sin t
    // With x = y = d the ellipse's equation reads d * d / 4 + d * d = 1, hence d * d = 0.8 and d
    // is about 0.894.
    const double d = std::sqrt(0.8); // where the diagonal meets the flat ellipse
    straight halfLine({0, -5, 0}, {0, 1, 0});
    // Parameter 4 is the point y = -1, exactly the circle's bottom crossing, so the cases below
    // also require that a point on the limit itself counts. The top crossing would be at parameter
    // 6.
    halfLine.limit({0, 4}); // stops below the unit circle's top crossing at y = 1
    // Each row owns its two curves, which the loop deletes after use. An empty list stands both
    // for curves that miss and for the same line twice, where the overlap has no single points to
    // report.
    struct Case {
        const char* what;
        curve* a;
        curve* b;
        std::vector<position> points;
    } cases[] = {
        {"crossing lines", new straight(xAxis), new straight({2, -1, 0}, {0, 1, 0}), {{2, 0, 0}}},
        {"parallel lines", new straight(xAxis), new straight({0, 1, 0}, {1, 0, 0}), {}},
        {"skew lines", new straight(xAxis), new straight({0, 0, 1}, {0, 1, 0}), {}},
        {"the same line", new straight(xAxis), new straight({3, 0, 0}, {-1, 0, 0}), {}},
        {"secant", new straight(xAxis), new ellipse(unit), {{-1, 0, 0}, {1, 0, 0}}},
        {"tangent", new straight({0, 1, 0}, {1, 0, 0}), new ellipse(unit), {{0, 1, 0}}},
        {"through the plane", new straight({1, 0, -2}, {0, 0, 1}), new ellipse(unit), {{1, 0, 0}}},
        {"missing", new straight({0, 2, 0}, {1, 0, 0}), new ellipse(unit), {}},
        {"limited line", new straight(halfLine), new ellipse(unit), {{0, -1, 0}}},
        {"secant of an ellipse", new straight({0, 0, 0}, {1, 1, 0}), new ellipse(flat), {{-d, -d, 0}, {d, d, 0}}},
        {"tangent to an ellipse", new straight({5, 1, 0}, {1, 0, 0}), new ellipse(flat), {{0, 1, 0}}},
        {"through an ellipse's plane", new straight({2, 0, 1}, {0, 0, -1}), new ellipse(flat), {{2, 0, 0}}},
        {"missing an ellipse", new straight({0, 1.5, 0}, {1, 0, 0}), new ellipse(flat), {}},
        {"limited line and an ellipse", new straight(halfLine), new ellipse(flat), {{0, -1, 0}}},
        {"an ellipse and a line", new ellipse(flat), new straight({1, -1, 0}, {0, 1, 0}),
         {{1, std::sqrt(0.75), 0}, {1, -std::sqrt(0.75), 0}}},
        {"two circles", new ellipse(unit), new ellipse({1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0),
         {{0.5, std::sqrt(0.75), 0}, {0.5, -std::sqrt(0.75), 0}}},
        {"touching circles", new ellipse(unit), new ellipse({2, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), {{1, 0, 0}}},
        {"concentric circles", new ellipse(unit), new ellipse({0, 0, 0}, {0, 0, 1}, {0, 2, 0}, 1.0), {}},
        {"circles in crossing planes", new ellipse(unit), new ellipse({0, 0, 0}, {r2, r2, 0}, {0, 0, 1}, 1.0),
         {{r2, -r2, 0}, {-r2, r2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CURVE* a = KRV::make_curve(*c.a);
        CURVE* b = KRV::make_curve(*c.b);
        std::vector<position> points;
        ASSERT_TRUE(api_intersect_curves(a, b, points).ok());
        // Equal counts together with the search below mean that no expected point is absent and no
        // extra one is returned. It must hold before the search is worth reading.
        ASSERT_EQ(points.size(), c.points.size());
        for (const position& expected : c.points) {
            // The table lists points in no promised order, so each is looked for among all
            // results; order is checked separately after the loop.
            bool found = false;
            for (const position& p : points) found = found || near(p, expected);
            EXPECT_TRUE(found) << expected.x() << " " << expected.y() << " " << expected.z();
        }
        a->lose();
        b->lose();
        delete c.a;
        delete c.b;
    }
    // In the order of the first curve's parameter.
    CURVE* line = KRV::make_curve(straight({3, 0, 0}, {-1, 0, 0}));
    CURVE* circle = KRV::make_curve(unit);
    std::vector<position> points;
    // The line starts at x = 3 and runs towards negative x, so it reaches x = 1 at parameter 2 and
    // x = -1 at parameter 4.
    ASSERT_TRUE(api_intersect_curves(line, circle, points).ok());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(near(points[0], {1, 0, 0}));
    CURVE* oval = KRV::make_curve(ellipse({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5));
    // Along the line from x = 3: the major axis's end at x = 2 first.
    points.clear();
    ASSERT_TRUE(api_intersect_curves(line, oval, points).ok());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(near(points[0], {2, 0, 0}));
    // An ellipse that is no circle meets only lines.
    CURVE* other = KRV::make_curve(ellipse({1, 0, 0}, {0, 0, 1}, {0, 2, 0}, 0.5));
    // The refusal must not depend on argument order: the ellipse comes second, then first, then on
    // both sides.
    EXPECT_EQ(api_intersect_curves(circle, oval, points).error_number(), KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(api_intersect_curves(oval, circle, points).error_number(), KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(api_intersect_curves(oval, other, points).error_number(), KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(api_intersect_curves(nullptr, oval, points).error_number(), KRV_ERR_NULL_ARGUMENT);
    for (CURVE* c : {line, circle, oval, other}) c->lose();
    // Bounded or not: the limited line's crossing above its limit counts only over the
    // whole line, and the order is along the first curve either way.
    CURVE* limited = KRV::make_curve(halfLine);
    CURVE* round = KRV::make_curve(unit);
    // Bounded, only y = -1 at parameter 4 remains; over the whole line y = 1 at parameter 6
    // follows it.
    for (const bool bounded : {true, false}) {
        SCOPED_TRACE(bounded);
        std::vector<position> met;
        ASSERT_TRUE(api_intersect_curves(limited, round, bounded, met).ok());
        // Fatal on a mismatch, because the lines below index into met.
        ASSERT_EQ(met.size(), bounded ? 1u : 2u);
        EXPECT_TRUE(near(met[0], {0, -1, 0}));
        if (!bounded) {
            EXPECT_TRUE(near(met[1], {0, 1, 0}));
        }
    }
    limited->lose();
    round->lose();
}

TEST_F(KernelTest, TheDistanceToAnEntityIsToItsNearestPoint) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    FACE* top = static_cast<FACE*>(faces[1]); // make_block's order: bottom, top, ...
    ENTITY_LIST edges;
    api_get_edges(top, edges);
    // Any edge of the top will do: the points below are derived from its ends, so the expected
    // values hold whichever edge is listed first.
    auto* edge = static_cast<EDGE*>(edges[0]);
    const position a = edge->start_pos(), b = edge->end_pos();
    const vector3d along = (b - a).unit();
    const position mid = a + 0.5 * (b - a);
    // The top is a square, so the direction from its centre to an edge's midpoint is perpendicular
    // to that edge. For the midpoint (0.5, 0, 1) it is (0, -1, 0).
    const vector3d out = (mid - position(0.5, 0.5, 1)).unit(); // in the top's plane, away from it
    // The rows cover a nearest point inside the entity and one on its border. In the last row the
    // point is 2 out and 1 up from the edge's midpoint, giving sqrt(4 + 1).
    struct Case {
        const char* what;
        ENTITY* entity;
        position from;
        position closest;
        double distance;
    } cases[] = {
        {"vertex", edge->start(), a + vector3d(0, 0, 2), a, 2},
        {"edge, beside it", edge, a + 0.25 * (b - a) + 3 * out, a + 0.25 * (b - a), 3},
        {"edge, past its end", edge, b + 2 * along, b, 2},
        {"face, above it", top, {0.25, 0.75, 4}, {0.25, 0.75, 1}, 3},
        {"face, off its side", top, mid + 2 * out + vector3d(0, 0, 1), mid, std::sqrt(5.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        position closest;
        // No real distance is negative, so a call that succeeds without setting the value fails
        // the comparison below.
        double distance = -1;
        ASSERT_TRUE(api_entity_point_distance(c.entity, c.from, closest, distance).ok());
        EXPECT_TRUE(near(closest, c.closest)) << closest.x() << " " << closest.y() << " " << closest.z();
        EXPECT_NEAR(distance, c.distance, 1e-9);
    }
    position closest;
    double distance = 0;
    // Vertices, edges and planar faces are answered above; a whole body is a bad argument, which
    // is told apart from a null one.
    EXPECT_EQ(api_entity_point_distance(block, {0, 0, 0}, closest, distance).error_number(), KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(api_entity_point_distance(nullptr, {0, 0, 0}, closest, distance).error_number(), KRV_ERR_NULL_ARGUMENT);
    EXPECT_TRUE(KRV::api_bracket([&] {
        // A cylinder of radius 1 about z. Asking for the closest point on a face that is not
        // planar is refused.
        auto* barrel = new FACE(KRV::make_surface(cone(ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1), 0, 1)), FORWARD);
        EXPECT_EQ(api_entity_point_distance(barrel, {0, 0, 0}, closest, distance).error_number(), KRV_ERR_BAD_ARGUMENT);
        barrel->lose();
        block->lose();
    }).ok());
}

TEST_F(KernelTest, TheDistanceAloneReachesFacesOnEverySurfaceByTheirBoundary) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    double distance = -1;
    // This overload returns no closest point. The query is at z = 4 above the top at z = 1, so the
    // distance is 3.
    ASSERT_TRUE(api_entity_point_distance(faces[1], {0.25, 0.75, 4}, distance).ok());
    EXPECT_NEAR(distance, 3, 1e-9) << "a planar face as the full query answers it";
    EXPECT_TRUE(KRV::api_bracket([&] {
        // A piece of the unit cylinder about z, bounded by two straight edges on it.
        VERTEX* a = KRV::make_vertex({1, 0, 0});
        VERTEX* b = KRV::make_vertex({1, 0, 1});
        VERTEX* c = KRV::make_vertex({0, 1, 1});
        VERTEX* d = KRV::make_vertex({0, 1, 0});
        auto* barrel = new FACE(KRV::make_surface(cone(ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1), 0, 1)), FORWARD);
        auto* loop = new LOOP;
        barrel->add_loop(loop);
        // The two edges do not join into a closed ring; they only supply a boundary to measure to.
        for (EDGE* e : {KRV::make_straight_edge(a, b), KRV::make_straight_edge(c, d)}) loop->add_coedge(new COEDGE(e, FORWARD));
        // The nearest boundary point is (1, 0, 1), the upper end of the first edge, and 3 - 1 = 2.
        EXPECT_TRUE(api_entity_point_distance(barrel, {1, 0, 3}, distance).ok());
        EXPECT_NEAR(distance, 2, 1e-9);
        // The same surface without a loop has no boundary to measure to, so even the distance
        // alone is refused.
        auto* bare = new FACE(KRV::make_surface(cone(ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1), 0, 1)), FORWARD);
        EXPECT_EQ(api_entity_point_distance(bare, {0, 0, 0}, distance).error_number(), KRV_ERR_BAD_ARGUMENT);
        bare->lose();
        barrel->lose();
        block->lose();
    }).ok());
    EXPECT_EQ(api_entity_point_distance(nullptr, {0, 0, 0}, distance).error_number(), KRV_ERR_NULL_ARGUMENT);
}

} // namespace
