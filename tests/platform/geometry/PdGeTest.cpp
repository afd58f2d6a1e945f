/*
 * Checks the geometry value types on small cases that can be worked out by hand: default values,
 * comparison within a tolerance, composition and inversion of transforms, intervals, planes and
 * arcs. The tests share nothing but the constant for pi and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry/PdGeCircArc3d.h"
#include "platform/geometry/PdGeInterval.h"
#include "platform/geometry/PdGePlane.h"
#include "platform/geometry/PdGePoint2d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(PdGe, DefaultsAreZeroAndTheMatrixIsTheIdentity) {
    EXPECT_EQ(PdGePoint3d(), PdGePoint3d(0, 0, 0));
    EXPECT_EQ(PdGeVector3d(), PdGeVector3d(0, 0, 0));
    EXPECT_EQ(PdGePoint2d(), PdGePoint2d(0, 0));
    EXPECT_TRUE(PdGeMatrix3d().isEqualTo(PdGeMatrix3d::kIdentity));
    EXPECT_EQ(PdGeCircArc3d().radius(), 0.0);
}

TEST(PdGe, EqualityHoldsWithinTheToleranceOnly) {
    // With 1e-3 a gap of 0.0005 counts as equal and one of 0.002 does not.
    const PdGeTol tol(1e-3, 1e-3);
    EXPECT_TRUE(PdGePoint3d(1, 1, 1).isEqualTo(PdGePoint3d(1, 1, 1.0005), tol));
    EXPECT_FALSE(PdGePoint3d(1, 1, 1).isEqualTo(PdGePoint3d(1, 1, 1.002), tol));
    EXPECT_FALSE(PdGePoint3d(1, 1, 1).isEqualTo(PdGePoint3d(1, 1, 1.0005)));  // the global default is tight
    EXPECT_TRUE(PdGePoint2d(0, 0).isEqualTo(PdGePoint2d(0, 0.0009), tol));
    // Neither length nor sign matters for being parallel, but a zero vector is parallel to
    // nothing, as the third check shows.
    EXPECT_TRUE(PdGeVector3d(0, 0, 1).isParallelTo(PdGeVector3d(0, 0, -5)));
    EXPECT_FALSE(PdGeVector3d(0, 0, 1).isParallelTo(PdGeVector3d(0, 0.01, 1)));
    EXPECT_FALSE(PdGeVector3d().isParallelTo(PdGeVector3d(0, 0, 1)));
    EXPECT_TRUE(PdGeVector3d(1e-12, 0, 0).isZeroLength());
    EXPECT_TRUE(PdGeVector3d(1, 0, 0).isPerpendicularTo(PdGeVector3d(0, 3, 0)));
}

TEST(PdGe, TransformsComposeAndInvert) {
    // The point (2, 0, 0) lies 1 along x from the centre (1, 0, 0), so a quarter turn takes it to
    // (1, 1, 0).
    const PdGeMatrix3d rot = PdGeMatrix3d::rotation(kPi / 2, PdGeVector3d::kZAxis, PdGePoint3d(1, 0, 0));
    PdGePoint3d p(2, 0, 0);
    p.transformBy(rot);
    EXPECT_TRUE(p.isEqualTo(PdGePoint3d(1, 1, 0)));
    PdGeVector3d v(1, 0, 0);
    v.transformBy(rot * PdGeMatrix3d::translation(PdGeVector3d(5, 5, 5)));
    EXPECT_TRUE(v.isEqualTo(PdGeVector3d(0, 1, 0))); // vectors ignore translation
    // m applies first in this * m.
    PdGePoint3d q(0, 0, 0);
    // The origin first moves to x = 1 and is then doubled to 2; the opposite order would end at 1.
    q.transformBy(PdGeMatrix3d::scaling(2) * PdGeMatrix3d::translation(PdGeVector3d(1, 0, 0)));
    EXPECT_TRUE(q.isEqualTo(PdGePoint3d(2, 0, 0)));
    const PdGeMatrix3d m = rot * PdGeMatrix3d::scaling(3, PdGePoint3d(0, 1, 0));
    EXPECT_TRUE((m * m.inverse()).isEqualTo(PdGeMatrix3d::kIdentity));
    EXPECT_NEAR(m.scale(), 3.0, 1e-12);
}

TEST(PdGe, AnIntervalFromAToleranceAloneIsUnbounded) {
    // A single argument is the tolerance, not a bound.
    const PdGeInterval open(1e-12);
    EXPECT_FALSE(open.isBounded());
    EXPECT_TRUE(std::isinf(open.length()));
    EXPECT_TRUE(open.contains(-1e300));
    // The upper ends of a and b differ by 1e-13, which is within tolerance, while c is off by 0.1.
    const PdGeInterval a(0.0, 2.0), b(0.0, 2.0 + 1e-13), c(0.0, 2.1);
    EXPECT_EQ(a.length(), 2.0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, open);
    EXPECT_EQ(open, PdGeInterval(1e-12));
    EXPECT_FALSE(a.contains(2.1));
}

TEST(PdGe, PlanesAndArcs) {
    // The normal of length 2 must be normalised: the distance is 4 - 1 = 3, not 6.
    PdGePlane plane(PdGePoint3d(0, 0, 1), PdGeVector3d(0, 0, 2));
    EXPECT_DOUBLE_EQ(plane.signedDistanceTo(PdGePoint3d(5, 5, 4)), 3.0);
    EXPECT_TRUE(plane.closestPointTo(PdGePoint3d(5, 5, 4)).isEqualTo(PdGePoint3d(5, 5, 1)));
    // The turn is about the origin, so it moves the plane's point as well: z = 1 becomes y = -1.
    plane.transformBy(PdGeMatrix3d::rotation(kPi / 2, PdGeVector3d::kXAxis));
    EXPECT_TRUE(plane.normal().isEqualTo(PdGeVector3d(0, -1, 0)));
    EXPECT_TRUE(plane.isOn(PdGePoint3d(7, -1, 3)));

    PdGeCircArc3d arc(PdGePoint3d(1, 0, 0), PdGeVector3d::kZAxis, PdGeVector3d::kXAxis, 2.0, 0.0, kPi / 2);
    EXPECT_TRUE(arc.startPoint().isEqualTo(PdGePoint3d(3, 0, 0)));
    EXPECT_TRUE(arc.endPoint().isEqualTo(PdGePoint3d(1, 2, 0)));
    // Scaling about the origin halves the centre's x from 1 to 0.5 along with the radius from 2 to
    // 1.
    arc.transformBy(PdGeMatrix3d::scaling(0.5));
    EXPECT_DOUBLE_EQ(arc.radius(), 1.0);
    EXPECT_TRUE(arc.center().isEqualTo(PdGePoint3d(0.5, 0, 0)));
}

} // namespace
