#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/TestAttribs.h"

namespace {

using KRV::position;
using KRV::vector3d;

void ExpectNear(const vector3d& a, const vector3d& b) {
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_NEAR(a.z(), b.z(), 1e-9);
}
void ExpectNear(const position& a, const position& b) { ExpectNear(a - position(), b - position()); }

class GeometryQueriesTest : public KernelTest {};

TEST_F(GeometryQueriesTest, CurvesParametersFeetAndCopies) {
    const straight line(position(1, 0, 0), vector3d(0, 2, 0));
    EXPECT_NEAR(KRV::curve_param(line, position(5, 3, 1)), 3.0, 1e-12);
    ExpectNear(KRV::curve_point_perp(line, position(5, 3, 1)), position(1, 3, 0));
    const ellipse circle(position(0, 0, 0), vector3d(0, 0, 1), vector3d(2, 0, 0), 1.0);
    EXPECT_NEAR(KRV::curve_param(circle, position(0, 5, 0)), M_PI / 2, 1e-12);
    ExpectNear(KRV::curve_point_perp(circle, position(0, 5, 0)), position(0, 2, 0));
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
    EXPECT_EQ(copy->use_count(), 0);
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
    ASSERT_TRUE(KRV::surface_param(xy, position(3, 4, 7), u, v));
    EXPECT_NEAR(u, 3, 1e-12);
    EXPECT_NEAR(v, 4, 1e-12);
    vector3d du, dv;
    ASSERT_TRUE(KRV::surface_eval_derivs(xy, u, v, du, dv));
    ExpectNear(du * dv, vector3d(0, 0, 1));

    const cone cylinder(ellipse(position(0, 0, 0), vector3d(0, 0, 1), vector3d(1, 0, 0), 1.0), 0.0, 1.0);
    ASSERT_TRUE(KRV::surface_param(cylinder, position(0, 3, 5), u, v));
    EXPECT_NEAR(u, M_PI / 2, 1e-12);
    EXPECT_NEAR(v, 5, 1e-12);
    ASSERT_TRUE(KRV::surface_eval_derivs(cylinder, u, v, du, dv));
    ExpectNear(du, vector3d(-1, 0, 0));
    ExpectNear(dv, vector3d(0, 0, 1));
    ExpectNear(KRV::surface_eval_normal(cylinder, u, v), vector3d(0, 1, 0));
    EXPECT_FALSE(KRV::surface_param(sphere(position(), 1), position(1, 0, 0), u, v));
}

TEST_F(GeometryQueriesTest, CoedgesIsoEdgesAndTheBoundary) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    FACE* top = nullptr;
    for (int i = 0; i < faces.count(); ++i) {
        auto* f = static_cast<FACE*>(faces[i]);
        if (std::fabs(static_cast<const plane&>(f->geometry()->equation()).normal().z() - 1) < 1e-9) top = f;
    }
    ASSERT_NE(top, nullptr);
    COEDGE* c = top->loop()->start();
    const EDGE* e = c->edge();
    const position mid = coedge_mid_pos(c);
    ExpectNear(mid, e->geometry()->equation().eval_position(0.5 * (e->start_param() + e->end_param())));
    EXPECT_NEAR(mid.z(), 1, 1e-12);
    double t = KRV::curve_param(e->geometry()->equation(), mid);
    if (c->sense() == REVERSED) t = -t;
    // The coedge runs counterclockwise seen from above: across (N x D) points into the face.
    const vector3d d = coedge_param_dir(c, t), n = coedge_param_norm(c, t);
    ExpectNear(n, vector3d(0, 0, 1));
    const vector3d across = (n * d).unit();
    const position inside = mid + 0.25 * across;
    EXPECT_GT(inside.x(), 0);
    EXPECT_LT(inside.x(), 1);
    EXPECT_GT(inside.y(), 0);
    EXPECT_LT(inside.y(), 1);

    ENTITY* hit = nullptr;
    EXPECT_TRUE(sg_point_on_boundary(mid, top, hit));
    EXPECT_EQ(hit, c);
    EXPECT_TRUE(sg_point_on_boundary(e->start()->geometry()->coords(), top, hit));
    EXPECT_EQ(hit, e->start());
    EXPECT_FALSE(sg_point_on_boundary(position(0.5, 0.5, 1), top, hit));
    EXPECT_EQ(hit, nullptr);

    double u = 0, v = 0;
    KRV::surface_param(top->geometry()->equation(), position(0.5, 0.5, 1), u, v);
    ENTITY_LIST isoU, isoV;
    ASSERT_TRUE(api_face_v_iso(u, top, KRV::transf(), isoV).ok());
    ASSERT_TRUE(api_face_u_iso(v, top, KRV::transf(), isoU).ok());
    ASSERT_EQ(isoU.count(), 1);
    ASSERT_EQ(isoV.count(), 1);
    for (EDGE* iso : {static_cast<EDGE*>(isoU[0]), static_cast<EDGE*>(isoV[0])}) {
        // Across the whole face, through its middle.
        EXPECT_NEAR((iso->end()->geometry()->coords() - iso->start()->geometry()->coords()).len(), 1, 1e-9);
        ExpectNear(KRV::curve_point_perp(iso->geometry()->equation(), position(0.5, 0.5, 1)), position(0.5, 0.5, 1));
        EXPECT_TRUE(api_delent(iso).ok());
    }
    EXPECT_FALSE(api_face_u_iso(0, nullptr, KRV::transf(), isoU).ok());
    EXPECT_TRUE(KRV::api_bracket([&] { block->lose(); }).ok());
}

} // namespace
