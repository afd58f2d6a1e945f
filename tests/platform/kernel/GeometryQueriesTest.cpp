/*
 * Checks the geometry queries against values worked out by hand: parameters, nearest points,
 * derivatives, normals, boxes, lengths, isoparametric edges and hits on a face's boundary. Most
 * tests build small equations directly, while the queries on faces and coedges use a unit block or
 * a disc put together by hand. Geometry and topology made here belong to the test, which loses
 * them at the end. Negated curves and reversed edges recur throughout, because their parameters
 * change sign and their ranges turn round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

using KRV::position;
using KRV::vector3d;

// Compares component by component, so a failure shows which coordinate is off.
void ExpectNear(const vector3d& a, const vector3d& b) {
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_NEAR(a.z(), b.z(), 1e-9);
}
// Turns both positions into offsets from the origin so that the vector version can compare them.
void ExpectNear(const position& a, const position& b) { ExpectNear(a - position(), b - position()); }

class GeometryQueriesTest : public KernelTest {};

TEST_F(GeometryQueriesTest, CurvesParametersFeetAndCopies) {
    const straight line(position(1, 0, 0), vector3d(0, 2, 0));
    // The direction has length 2 but the parameter is a distance: the offset (4, 3, 1) along the
    // unit direction (0, 1, 0) gives 3, where the raw direction would give 1.5.
    EXPECT_NEAR(KRV::curve_param(line, position(5, 3, 1)), 3.0, 1e-12);
    ExpectNear(KRV::curve_point_perp(line, position(5, 3, 1)), position(1, 3, 0));
    const ellipse circle(position(0, 0, 0), vector3d(0, 0, 1), vector3d(2, 0, 0), 1.0);
    // The point lies outside the circle of radius 2. Its angle is still pi / 2, and the nearest
    // point is pulled in to (0, 2, 0).
    EXPECT_NEAR(KRV::curve_param(circle, position(0, 5, 0)), M_PI / 2, 1e-12);
    ExpectNear(KRV::curve_point_perp(circle, position(0, 5, 0)), position(0, 2, 0));
    // The parameter is an angle, so the derivative is as long as the radius, not a unit vector.
    ExpectNear(KRV::curve_eval_deriv(circle, 0.0), vector3d(0, 2, 0));
    // Normalising the zero vector gives the zero vector.
    ExpectNear(vector3d().unit(), vector3d());
    EXPECT_EQ(KRV::get_resabs(), 1e-6);

    EXPECT_EQ(ZOV_COPY::make_copy(nullptr), nullptr);
    STRAIGHT* original = nullptr;
    CURVE* copy = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        original = new STRAIGHT(position(0, 0, 0), vector3d(1, 0, 0));
        copy = ZOV_COPY::make_copy(original);
    }).ok());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // The copy starts with no users, whatever the original has.
    EXPECT_EQ(copy->use_count(), 0);
    // Negating the copy shows that it has an equation of its own: the original must keep its
    // direction.
    ASSERT_TRUE(KRV::negate_curve(copy).ok());
    ExpectNear(KRV::curve_eval_deriv(copy->equation(), 0), vector3d(-1, 0, 0));
    ExpectNear(KRV::curve_eval_deriv(original->equation(), 0), vector3d(1, 0, 0));
    EXPECT_TRUE(KRV::api_bracket([&] {
        original->lose();
        copy->lose();
    }).ok());
}

TEST_F(GeometryQueriesTest, SurfaceParametersAndDerivatives) {
    const plane xy(position(0, 0, 2), vector3d(0, 0, 1));
    double u = 0, v = 0;
    // The point is 5 above the plane z = 2. Its parameters are those of its foot (3, 4, 2), so the
    // height does not matter.
    ASSERT_TRUE(KRV::surface_param(xy, position(3, 4, 7), u, v));
    EXPECT_NEAR(u, 3, 1e-12);
    EXPECT_NEAR(v, 4, 1e-12);
    vector3d du, dv;
    ASSERT_TRUE(KRV::surface_eval_derivs(xy, u, v, du, dv));
    // On vectors * is the cross product, so this checks that u and v run in the order that gives
    // the plane's normal.
    ExpectNear(du * dv, vector3d(0, 0, 1));

    // Sine 0 and cosine 1 of the half angle make the cone a cylinder of radius 1.
    const cone cylinder(ellipse(position(0, 0, 0), vector3d(0, 0, 1), vector3d(1, 0, 0), 1.0), 0.0, 1.0);
    // At distance 3 from the axis the point is off the surface, but its angle pi / 2 and height 5
    // are still well defined.
    ASSERT_TRUE(KRV::surface_param(cylinder, position(0, 3, 5), u, v));
    EXPECT_NEAR(u, M_PI / 2, 1e-12);
    EXPECT_NEAR(v, 5, 1e-12);
    ASSERT_TRUE(KRV::surface_eval_derivs(cylinder, u, v, du, dv));
    ExpectNear(du, vector3d(-1, 0, 0));
    ExpectNear(dv, vector3d(0, 0, 1));
    ExpectNear(KRV::surface_eval_normal(cylinder, u, v), vector3d(0, 1, 0));
    // The point is on the sphere, so the refusal is about the class of surface and not about the
    // point.
    EXPECT_FALSE(KRV::surface_param(sphere(position(), 1), position(1, 0, 0), u, v));
}

TEST_F(GeometryQueriesTest, CoedgesIsoEdgesAndTheBoundary) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    FACE* top = nullptr;
    for (int i = 0; i < faces.count(); ++i) {
        auto* f = static_cast<FACE*>(faces[i]);
        // The bottom face has the same plane direction with z = -1, so the signed value is
        // compared and only the top face passes.
        if (std::fabs(static_cast<const plane&>(f->geometry()->equation()).normal().z() - 1) < 1e-9) top = f;
    }
    ASSERT_NE(top, nullptr);
    COEDGE* c = top->loop()->start();
    const EDGE* e = c->edge();
    const position mid = coedge_mid_pos(c);
    // The middle of a coedge is the middle of its edge's parameter range, which for this straight
    // edge is also its midpoint.
    ExpectNear(mid, e->geometry()->equation().eval_position(0.5 * (e->start_param() + e->end_param())));
    EXPECT_NEAR(mid.z(), 1, 1e-12);
    double t = KRV::curve_param(e->geometry()->equation(), mid);
    // The coedge queries take the parameter in the coedge's own direction. When it runs against
    // its edge the sign changes, just as for a negated curve.
    if (c->sense() == REVERSED) t = -t;
    // The coedge runs counterclockwise seen from above: across (N x D) points into the face.
    const vector3d d = coedge_param_dir(c, t), n = coedge_param_norm(c, t);
    ExpectNear(n, vector3d(0, 0, 1));
    const vector3d across = (n * d).unit();
    // A quarter of a unit from the middle of a side lands within the unit square. Had the
    // direction pointed outwards, one coordinate would be -0.25 or 1.25 and a check below would
    // fail.
    const position inside = mid + 0.25 * across;
    EXPECT_GT(inside.x(), 0);
    EXPECT_LT(inside.x(), 1);
    EXPECT_GT(inside.y(), 0);
    EXPECT_LT(inside.y(), 1);

    ENTITY* hit = nullptr;
    // The hit names what the point lies on: the coedge for a point inside an edge, the vertex for
    // a corner, and null when the point is not on the boundary.
    EXPECT_TRUE(sg_point_on_boundary(mid, top, hit));
    EXPECT_EQ(hit, c);
    EXPECT_TRUE(sg_point_on_boundary(e->start()->geometry()->coords(), top, hit));
    EXPECT_EQ(hit, e->start());
    EXPECT_FALSE(sg_point_on_boundary(position(0.5, 0.5, 1), top, hit));
    EXPECT_EQ(hit, nullptr);

    double u = 0, v = 0;
    KRV::surface_param(top->geometry()->equation(), position(0.5, 0.5, 1), u, v);
    ENTITY_LIST isoU, isoV;
    // The iso along v is cut at a fixed u and the one along u at a fixed v, so the arguments go
    // crosswise.
    ASSERT_TRUE(api_face_v_iso(u, top, KRV::transf(), isoV).ok());
    ASSERT_TRUE(api_face_u_iso(v, top, KRV::transf(), isoU).ok());
    ASSERT_EQ(isoU.count(), 1);
    ASSERT_EQ(isoV.count(), 1);
    for (EDGE* iso : {static_cast<EDGE*>(isoU[0]), static_cast<EDGE*>(isoV[0])}) {
        // Across the whole face, through its middle.
        EXPECT_NEAR((iso->end()->geometry()->coords() - iso->start()->geometry()->coords()).len(), 1, 1e-9);
        ExpectNear(KRV::curve_point_perp(iso->geometry()->equation(), position(0.5, 0.5, 1)), position(0.5, 0.5, 1));
        // The iso edges belong to the caller and not to the block, so they are deleted one by one.
        EXPECT_TRUE(api_delent(iso).ok());
    }
    EXPECT_FALSE(api_face_u_iso(0, nullptr, KRV::transf(), isoU).ok());
    EXPECT_TRUE(KRV::api_bracket([&] { block->lose(); }).ok());
}

// Every surface answers its box and its point and outward normal at (u, v); where the
// parameters can also be read back from a point (planes, circular cylinders) they agree.
TEST_F(GeometryQueriesTest, SurfacesEvaluateOverTheirBoxes) {
    const double inf = std::numeric_limits<double>::infinity();
    // Both the sine and the cosine of 45 degrees, used for the slanted cone and for unit normals.
    const double r2 = std::sqrt(0.5);
    const ellipse unitCircle(position(0, 0, 0), vector3d(0, 0, 1), vector3d(1, 0, 0), 1.0);
    const plane xy(position(0, 0, 2), vector3d(0, 0, 1));
    const cone cylinder(unitCircle, 0.0, 1.0);
    const cone widening(unitCircle, r2, r2); // 45 degrees: radius 1 + v
    const sphere ball(position(1, 0, 0), 2);
    const torus ring(position(0, 0, 0), vector3d(0, 0, 1), 3, 1);
    // Two rows of three points, with u along a row and v across the rows. At (1.5, 0.5) the
    // surface is halfway up the slope from z = 0 to z = 1, hence z = 0.5, and the slopes (1, 0, 1)
    // and (0, 1, 0) have the cross product (-1, 0, 1).
    const spline sheet(3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {0, 1, 0}, {1, 1, 0}, {2, 1, 1}});
    // Boxes are infinite where a surface does not end. The cone starts at v = -1, where its radius
    // 1 + v reaches zero. For the sphere, u = pi / 2 and v = pi / 4 give 2 * cos(pi / 4) = sqrt(2)
    // in y and the same in z.
    struct Case {
        const char* what;
        const surface* s;
        double u, v;
        position point;
        vector3d normal;
        param_box box;
    } cases[] = {
        {"plane", &xy, 3, 4, {3, 4, 2}, {0, 0, 1}, {{-inf, inf}, {-inf, inf}}},
        {"cylinder", &cylinder, M_PI / 2, 5, {0, 1, 5}, {0, 1, 0}, {{0, 2 * M_PI}, {-inf, inf}}},
        {"cone", &widening, 0, 1, {2, 0, 1}, {r2, 0, -r2}, {{0, 2 * M_PI}, {-1, inf}}},
        {"sphere", &ball, M_PI / 2, M_PI / 4, {1, std::sqrt(2.0), std::sqrt(2.0)}, {0, r2, r2}, {{0, 2 * M_PI}, {-M_PI / 2, M_PI / 2}}},
        {"torus", &ring, 0, M_PI / 2, {3, 0, 1}, {0, 0, 1}, {{0, 2 * M_PI}, {0, 2 * M_PI}}},
        {"spline", &sheet, 1.5, 0.5, {1.5, 0.5, 0.5}, vector3d(-1, 0, 1).unit(), {{0, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.s->eval_position(c.u, c.v), c.point);
        ExpectNear(c.s->eval_normal(c.u, c.v), c.normal);
        ExpectNear(KRV::surface_eval_normal(*c.s, c.u, c.v), c.normal);
        const param_box b = c.s->box();
        // Equality is tried first because infinity minus infinity is not a number, and the
        // tolerance test would then fail on matching infinite bounds.
        for (auto [got, want] : {std::pair(b.u.low, c.box.u.low), std::pair(b.u.high, c.box.u.high),
                                 std::pair(b.v.low, c.box.v.low), std::pair(b.v.high, c.box.v.high)})
            EXPECT_TRUE(got == want || std::fabs(got - want) < 1e-12) << got << " " << want;
        double u = 0, v = 0;
        // Surfaces whose parameters cannot be read back return false and skip this check.
        if (KRV::surface_param(*c.s, c.point, u, v)) {
            EXPECT_NEAR(u, c.u, 1e-12);
            EXPECT_NEAR(v, c.v, 1e-12);
        }
    }
    // The apex of the cone has no normal; a spline of less than a row has no points.
    ExpectNear(widening.eval_normal(0, -1), vector3d());
    // Rows of three with two points given, so not even one row is complete; evaluation falls back
    // to the origin and a zero normal.
    const spline short_row(3, {{1, 2, 3}, {4, 5, 6}});
    ExpectNear(short_row.eval_position(1, 1), position());
    ExpectNear(short_row.eval_normal(1, 1), vector3d());
}

// make_surface and make_curve give new, unused geometry of the equation's class.
TEST_F(GeometryQueriesTest, GeometryEntitiesFromEquations) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = block->lump()->shell()->face();
    std::vector<ENTITY*> made;
    ASSERT_TRUE(KRV::api_bracket([&] {
        SURFACE* copy = KRV::make_surface(face->geometry()->equation());
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, face->geometry());
        // Level 2 of the identity tells the classes of surfaces and curves apart.
        EXPECT_EQ(copy->identity(2), PLANE_TYPE);
        EXPECT_EQ(copy->use_count(), 0);
        EXPECT_EQ(static_cast<const plane&>(copy->equation()).normal(), static_cast<const plane&>(face->geometry()->equation()).normal());
        made.push_back(copy);
        const ellipse circle(position(0, 0, 0), vector3d(0, 0, 1), vector3d(1, 0, 0), 1.0);
        struct Case {
            ENTITY* entity;
            int type;
        } cases[] = {
            {KRV::make_surface(cone(circle, 0, 1)), CONE_TYPE},
            {KRV::make_surface(sphere(position(), 1)), SPHERE_TYPE},
            {KRV::make_surface(torus(position(), vector3d(0, 0, 1), 2, 1)), TORUS_TYPE},
            {KRV::make_surface(spline(1, {position()})), SPLINE_TYPE},
            {KRV::make_curve(straight(position(), vector3d(1, 0, 0))), STRAIGHT_TYPE},
            {KRV::make_curve(circle), ELLIPSE_TYPE},
            {KRV::make_curve(intcurve({position(), position(1, 0, 0)})), INTCURVE_TYPE},
        };
        for (const Case& c : cases) {
            ASSERT_NE(c.entity, nullptr);
            EXPECT_EQ(c.entity->identity(2), c.type);
            made.push_back(c.entity);
        }
    }).ok());
    EXPECT_TRUE(KRV::api_bracket([&] {
        // No face or edge uses these entities, so losing the block would not remove them.
        for (ENTITY* e : made) e->lose();
        block->lose();
    }).ok());
}

// A curve's limits bound it as a set of points and follow it when it is negated;
// unlimit gives back the equation's own range.
TEST_F(GeometryQueriesTest, CurveLimitsAndUnlimit) {
    straight line(position(0, 0, 0), vector3d(1, 0, 0));
    EXPECT_FALSE(line.limited());
    EXPECT_TRUE(std::isinf(line.range().low));
    line.limit({1, 3});
    EXPECT_TRUE(line.limited());
    // Negating swaps the bounds and changes their sign: [1, 3] becomes [-3, -1], which covers the
    // same points in the other direction.
    line.negate();
    EXPECT_EQ(line.range().low, -3.0);
    EXPECT_EQ(line.range().high, -1.0);
    ExpectNear(line.eval_position(-2), position(2, 0, 0)); // evaluation ignores the limits
    line.unlimit();
    EXPECT_FALSE(line.limited());
    EXPECT_TRUE(std::isinf(line.range().high));

    // Four points give three segments, each one unit of parameter, so the range is 0 to 3.
    intcurve poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}});
    EXPECT_EQ(poly.range().high, 3.0);
    poly.limit({0.5, 1});
    // The limits [0.5, 1] therefore become [3 - 1, 3 - 0.5] = [2, 2.5].
    poly.negate(); // parameter t becomes 3 - t
    EXPECT_EQ(poly.range().low, 2.0);
    EXPECT_EQ(poly.range().high, 2.5);
    poly.unlimit();
    EXPECT_EQ(poly.range().low, 0.0);
    const ellipse circle(position(), vector3d(0, 0, 1), vector3d(2, 0, 0), 1.0);
    EXPECT_EQ(circle.range().high, 2 * M_PI);
    EXPECT_EQ(circle.period(), 2 * M_PI);
}

TEST_F(GeometryQueriesTest, EdgeLengthsFollowTheirCurves) {
    VERTEX* a = KRV::make_vertex({0, 0, 0});
    VERTEX* b = KRV::make_vertex({1, 0, 0});
    const double perimeter = 9.688448220547675; // of the ellipse of half axes 2 and 1
    // t0 and t1 are in the direction of the edge, so the reversed line from -3 to -1 covers its
    // curve from 1 to 3. The arc is a quarter of a circle of radius 2, which is pi long, and the
    // polyline adds 0.5 + 1 + 0.5 = 2.
    struct Case {
        const char* what;
        CURVE* curve;
        double t0, t1;
        REVBIT sense;
        double length;
    } cases[] = {
        {"line", new STRAIGHT(straight({0, 0, 0}, {1, 0, 0})), 0.25, 3, FORWARD, 2.75},
        {"reversed line", new STRAIGHT(straight({0, 0, 0}, {1, 0, 0})), -3, -1, REVERSED, 2},
        {"arc", new ELLIPSE(ellipse({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 1)), 0, M_PI / 2, FORWARD, M_PI},
        {"ellipse", new ELLIPSE(ellipse({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5)), 0, 2 * M_PI, FORWARD, perimeter},
        {"polyline", new INTCURVE(intcurve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}})), 0.5, 2.5, FORWARD, 2},
    };
    std::vector<EDGE*> edges;
    for (const Case& c : cases) {
        // The same two vertices serve for every edge although they are not at the curves' ends:
        // the length comes from the curve and the range alone.
        edges.push_back(new EDGE(a, b, c.curve, c.t0, c.t1, c.sense));
        EXPECT_NEAR(edges.back()->length(), c.length, 1e-6) << c.what;
    }
    // An edge without a curve, such as one shrunk to a point, has length zero.
    edges.push_back(new EDGE(a, b, nullptr, 0, 1));
    EXPECT_EQ(edges.back()->length(), 0.0);
    for (EDGE* e : edges) e->lose();
}

// Points all round a full circle are on the boundary of the disc it bounds, whichever way
// the edge runs: the angle of a point is taken into the edge's range.
TEST_F(GeometryQueriesTest, EveryPointOfAFullCircleIsOnTheBoundary) {
    for (REVBIT sense : {FORWARD, REVERSED}) {
        SCOPED_TRACE(sense);
        const ellipse circle(position(0, 0, 0), vector3d(0, 0, 1), vector3d(1, 0, 0), 1.0);
        VERTEX* seam = KRV::make_vertex(circle.eval_position(0));
        // A reversed edge runs through negated parameters, so its range is -2 pi to 0. An angle
        // such as pi / 2 then has to be shifted into that range before it counts as on the edge.
        const double t0 = sense == FORWARD ? 0 : -2 * M_PI;
        auto* edge = new EDGE(seam, seam, new ELLIPSE(circle), t0, t0 + 2 * M_PI, sense);
        // The normal turns over with the edge's direction, so the loop runs counterclockwise about
        // it and bounds the inside of the circle in both cases.
        auto* disc = new FACE(new PLANE(plane(position(), vector3d(0, 0, sense == FORWARD ? 1 : -1))), FORWARD);
        auto* loop = new LOOP;
        disc->add_loop(loop);
        loop->add_coedge(new COEDGE(edge, FORWARD));
        constexpr int n = 16;
        for (int i = 0; i < n; ++i) {
            const double angle = 2 * M_PI * i / n;
            ENTITY* hit = nullptr;
            EXPECT_TRUE(sg_point_on_boundary(circle.eval_position(angle), disc, hit)) << i;
            // At i = 0 the point coincides with the seam, and the vertex is reported in preference
            // to the coedge that also passes through it.
            EXPECT_EQ(hit, i == 0 ? static_cast<ENTITY*>(seam) : loop->start()) << i;
        }
        ENTITY* hit = nullptr;
        // A point halfway out from the centre is inside the disc, so being on the face is not
        // enough.
        EXPECT_FALSE(sg_point_on_boundary(position(0.5, 0, 0), disc, hit));
        disc->lose();
    }
}

} // namespace
