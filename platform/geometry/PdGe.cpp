/*
 * Implements the geometry types: vectors and points, 4x4 matrices, intervals, planes and circular
 * arcs. Matrices act on column vectors, with the linear part in the upper left 3x3 block and the
 * translation in the fourth column. Points take both parts, vectors the linear part alone, and
 * planes and arcs are transformed through their points and vectors. Unit directions come from
 * normal(), which leaves vectors within tolerance of zero unscaled, so code that needs a unit
 * vector depends on a long enough input.
 */
#include <cmath>
#include <limits>

#include "platform/geometry/PdGeCircArc3d.h"
#include "platform/geometry/PdGeInterval.h"
#include "platform/geometry/PdGeMatrix3d.h"
#include "platform/geometry/PdGePlane.h"
#include "platform/geometry/PdGePoint2d.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeTol.h"
#include "platform/geometry/PdGeVector3d.h"

PdGeTol PdGeContext::gTol;

// ---- vectors and points

const PdGeVector3d PdGeVector3d::kXAxis(1.0, 0.0, 0.0);
const PdGeVector3d PdGeVector3d::kYAxis(0.0, 1.0, 0.0);
const PdGeVector3d PdGeVector3d::kZAxis(0.0, 0.0, 1.0);
const PdGePoint3d PdGePoint3d::kOrigin(0.0, 0.0, 0.0);

double PdGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

// A vector no longer than the tolerance comes back unchanged, which avoids dividing by a zero
// length; the result is then not a unit vector.
PdGeVector3d PdGeVector3d::normal(const PdGeTol& tol) const {
    return isZeroLength(tol) ? *this : *this / length();
}

PdGeVector3d& PdGeVector3d::normalize(const PdGeTol& tol) { return *this = normal(tol); }

// Gives an unsigned angle from 0 to pi without normalising first, since both atan2 arguments grow
// by the same factor. It stays accurate near 0 and pi, where an arc cosine loses digits. From the
// x to the y axis it is atan2(1, 0), or pi/2.
double PdGeVector3d::angleTo(const PdGeVector3d& v) const {
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

bool PdGeVector3d::isZeroLength(const PdGeTol& tol) const { return length() <= tol.equalVector(); }

bool PdGeVector3d::isEqualTo(const PdGeVector3d& v, const PdGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}

// The cross product of unit vectors has the sine of their angle as its length, so opposite
// directions count as parallel too: (1,0,0) and (-2,0,0) pass. A zero-length vector is parallel to
// nothing.
bool PdGeVector3d::isParallelTo(const PdGeVector3d& v, const PdGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

// Compares the cosine of the angle with the tolerance; a zero-length vector is perpendicular to
// nothing.
bool PdGeVector3d::isPerpendicularTo(const PdGeVector3d& v, const PdGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

PdGeVector3d& PdGeVector3d::transformBy(const PdGeMatrix3d& m) {
    // All three sums are formed before x, y and z are overwritten, because each one reads the old
    // coordinates.
    const double a = m(0, 0) * x + m(0, 1) * y + m(0, 2) * z;
    const double b = m(1, 0) * x + m(1, 1) * y + m(1, 2) * z;
    const double c = m(2, 0) * x + m(2, 1) * y + m(2, 2) * z;
    x = a;
    y = b;
    z = c;
    return *this;
}

bool PdGePoint3d::isEqualTo(const PdGePoint3d& p, const PdGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

// The fourth row is not read and no division by a fourth coordinate takes place, so the matrix
// must be affine.
PdGePoint3d& PdGePoint3d::transformBy(const PdGeMatrix3d& m) {
    PdGeVector3d v = asVector();
    v.transformBy(m);
    x = v.x + m(0, 3);
    y = v.y + m(1, 3);
    z = v.z + m(2, 3);
    return *this;
}

double PdGePoint2d::distanceTo(const PdGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }

// ---- matrices

const PdGeMatrix3d PdGeMatrix3d::kIdentity;

PdGeMatrix3d::PdGeMatrix3d() { setToIdentity(); }

PdGeMatrix3d& PdGeMatrix3d::setToIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

PdGeMatrix3d& PdGeMatrix3d::setToTranslation(const PdGeVector3d& v) {
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

// Builds the axis-angle rotation, with the angle in radians and counterclockwise seen against the
// axis. The axis must be longer than the tolerance, as the formula needs a unit vector. A quarter
// turn about z through (1,0,0) carries the centre to (0,1,0), so the translation is (1,-1,0) and
// the origin lands on (1,-1,0).
PdGeMatrix3d& PdGeMatrix3d::setToRotation(double angle, const PdGeVector3d& axis, const PdGePoint3d& center) {
    const PdGeVector3d u = axis.normal();
    const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    setToIdentity();
    const double r[3][3] = {{c + u.x * u.x * k, u.x * u.y * k - u.z * s, u.x * u.z * k + u.y * s},
                            {u.y * u.x * k + u.z * s, c + u.y * u.y * k, u.y * u.z * k - u.x * s},
                            {u.z * u.x * k - u.y * s, u.z * u.y * k + u.x * s, c + u.z * u.z * k}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) entry[i][j] = r[i][j];
    // Keep the centre fixed: t = center - R center.
    PdGeVector3d rc = center.asVector();
    // Needs the 3x3 entries above in place; as a vector, rc ignores the translation that is still
    // zero.
    rc.transformBy(*this);
    entry[0][3] = center.x - rc.x;
    entry[1][3] = center.y - rc.y;
    entry[2][3] = center.z - rc.z;
    return *this;
}

PdGeMatrix3d& PdGeMatrix3d::setToScaling(double factor, const PdGePoint3d& center) {
    setToIdentity();
    for (int i = 0; i < 3; ++i) entry[i][i] = factor;
    // Keeps the centre fixed: with factor 2 and centre x = 3 the translation is -3, so 3 maps to 6
    // - 3 = 3 and 4 maps to 5.
    entry[0][3] = center.x * (1.0 - factor);
    entry[1][3] = center.y * (1.0 - factor);
    entry[2][3] = center.z * (1.0 - factor);
    return *this;
}

// The product applies m first and this matrix second. Sums go to a separate matrix, so multiplying
// a matrix by itself works.
PdGeMatrix3d PdGeMatrix3d::operator*(const PdGeMatrix3d& m) const {
    PdGeMatrix3d out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += entry[r][k] * m.entry[k][c];
            out.entry[r][c] = sum;
        }
    return out;
}

// Inverts an affine matrix: first the 3x3 part, then the translation. The fourth row of the result
// stays 0, 0, 0, 1 from the identity it starts as.
PdGeMatrix3d PdGeMatrix3d::inverse() const {
    const double(&a)[4][4] = entry;
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    PdGeMatrix3d inv;
    // A determinant of exactly zero yields the identity, which a caller cannot tell from a real
    // inverse by the result alone.
    if (det == 0.0) return inv;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Cofactor of (c, r) over the determinant.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            // Taking the indices cyclically builds the cofactor's sign in. For r = 0, c = 1 they
            // are r1 = 2, r2 = 0, c1 = 1, c2 = 2, giving a[2][1] * a[0][2] - a[2][2] * a[0][1].
            inv.entry[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
        }
    // Undoes the translation through the inverted 3x3 part, which must therefore be complete by
    // now.
    for (int r = 0; r < 3; ++r)
        inv.entry[r][3] = -(inv.entry[r][0] * a[0][3] + inv.entry[r][1] * a[1][3] + inv.entry[r][2] * a[2][3]);
    return inv;
}

// The length of the longest column, that is, the greatest stretch of a coordinate axis. Scalings
// of 1, 2 and 3 along the axes give 3, and a uniform factor of -2 gives 2.
double PdGeMatrix3d::scale() const {
    double best = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double len = PdGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length();
        if (len > best) best = len;
    }
    return best;
}

// Compares entry by entry, so the translation is held to the vector tolerance as well.
bool PdGeMatrix3d::isEqualTo(const PdGeMatrix3d& m, const PdGeTol& tol) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector()) return false;
    return true;
}

// ---- intervals

PdGeInterval::PdGeInterval(double lower, double upper, double tol)
    : m_lower(lower), m_upper(upper), m_tol(tol), m_boundedBelow(true), m_boundedAbove(true) {}

double PdGeInterval::length() const {
    return isBounded() ? m_upper - m_lower : std::numeric_limits<double>::infinity();
}

// Each bounded end is widened by the interval's tolerance, and an unbounded side accepts every
// value on that side.
bool PdGeInterval::contains(double value) const {
    return (!m_boundedBelow || value >= m_lower - m_tol) && (!m_boundedAbove || value <= m_upper + m_tol);
}

// Makes both sides bounded and keeps the tolerance.
void PdGeInterval::set(double lower, double upper) {
    m_lower = lower;
    m_upper = upper;
    m_boundedBelow = m_boundedAbove = true;
}

// The same sides must be bounded; stored ends of unbounded sides are ignored. The tolerance used
// is that of the left operand.
bool PdGeInterval::operator==(const PdGeInterval& other) const {
    if (m_boundedBelow != other.m_boundedBelow || m_boundedAbove != other.m_boundedAbove) return false;
    if (m_boundedBelow && std::fabs(m_lower - other.m_lower) > m_tol) return false;
    return !m_boundedAbove || std::fabs(m_upper - other.m_upper) <= m_tol;
}

// ---- planes and arcs

PdGePlane::PdGePlane(const PdGePoint3d& origin, const PdGeVector3d& normal)
    : m_origin(origin), m_normal(normal.normal()) {}

double PdGePlane::distanceTo(const PdGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }

PdGePlane& PdGePlane::transformBy(const PdGeMatrix3d& m) {
    // Normals go with the inverse transpose, so non-uniform scalings keep them normal.
    const PdGeMatrix3d inv = m.inverse();
    // Swapped indices read the inverse as its transpose. Doubling x turns the direction (1,1,0)
    // into (0.5,1,0) before normalising. With a singular matrix the inverse is the identity and
    // the normal stays as it was.
    PdGeVector3d n(inv(0, 0) * m_normal.x + inv(1, 0) * m_normal.y + inv(2, 0) * m_normal.z,
                   inv(0, 1) * m_normal.x + inv(1, 1) * m_normal.y + inv(2, 1) * m_normal.z,
                   inv(0, 2) * m_normal.x + inv(1, 2) * m_normal.y + inv(2, 2) * m_normal.z);
    m_origin.transformBy(m);
    m_normal = n.normal();
    return *this;
}

namespace {
constexpr double k_pi = 3.14159265358979323846;
// Expects a unit vector. The x axis serves unless n lies close to it, then the y axis does, so the
// cross product stays well away from zero. For n along z the result is z cross x, the y axis.
PdGeVector3d perpendicular(const PdGeVector3d& n) {
    const PdGeVector3d other = std::fabs(n.x) < 0.9 ? PdGeVector3d::kXAxis : PdGeVector3d::kYAxis;
    return n.crossProduct(other).normal();
}
} // namespace

// A full circle whose angle 0 lies in the direction perpendicular() picks: with the normal along
// z, it starts on the y side of the centre.
PdGeCircArc3d::PdGeCircArc3d(const PdGePoint3d& center, const PdGeVector3d& normal, double radius)
    : PdGeCircArc3d(center, normal, perpendicular(normal.normal()), radius, 0.0, 2.0 * k_pi) {}

// The reference vector is normalised but not turned into the arc's plane, so callers must pass one
// perpendicular to the normal. Angles are stored as given, without reduction to one turn.
PdGeCircArc3d::PdGeCircArc3d(const PdGePoint3d& center, const PdGeVector3d& normal, const PdGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : m_center(center), m_normal(normal.normal()), m_ref(refVec.normal()), m_radius(radius), m_start(startAngle),
      m_end(endAngle) {}

// The reference vector and side span the arc's plane, and angles grow counterclockwise about the
// normal. The angle is not limited to the start and end angles.
PdGePoint3d PdGeCircArc3d::evalPoint(double angle) const {
    const PdGeVector3d side = m_normal.crossProduct(m_ref);
    return m_center + (m_ref * std::cos(angle) + side * std::sin(angle)) * m_radius;
}

// Meant for rotations, translations and uniform positive scalings, under which a circle stays a
// circle. The start and end angles need no change, because the reference vector they are measured
// from moves along.
PdGeCircArc3d& PdGeCircArc3d::transformBy(const PdGeMatrix3d& m) {
    m_center.transformBy(m);
    m_normal.transformBy(m).normalize();
    m_ref.transformBy(m).normalize();
    m_radius *= m.scale();
    return *this;
}
