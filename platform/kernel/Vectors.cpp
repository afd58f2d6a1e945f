/*
 * Arithmetic for vectors, points and affine transforms in double precision. Points and vectors
 * multiply from the left as rows, so a chain of transforms reads in the order it is applied. The
 * factories start from the identity and overwrite just the part they need, while the tolerance
 * tests reduce to the length of a difference or of a cross product.
 */
#include "platform/kernel/Vectors.h"

#include <cmath>

namespace KRV {

double get_resabs() { return 1e-6; }
double get_resnor() { return 1e-10; }

double vector3d::len() const { return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z); }

vector3d vector3d::unit() const {
    const double l = len();
    return l == 0.0 ? vector3d() : vector3d(m_x / l, m_y / l, m_z / l);
}

bool same_point(const position& a, const position& b, double tol) { return (a - b).len() <= tol; }
bool same_vector(const vector3d& a, const vector3d& b, double tol) { return (a - b).len() <= tol; }

bool biparallel(const vector3d& a, const vector3d& b, double tol) {
    // A zero vector's unit is zero, so its cross product would be zero too and pass as parallel to
    // everything.
    if (a.len() == 0.0 || b.len() == 0.0) return false;
    return (a.unit() * b.unit()).len() <= tol;
}

const vector3d z_axis(0.0, 0.0, 1.0);

transf transf::translation(const vector3d& offset) {
    transf t;
    t.m_t = offset;
    return t;
}

// A quarter turn about z has c = 0, s = 1 and k = 1, so the first row is (0, 1, 0) and the x axis
// lands on y.
transf transf::rotation(double angle, const vector3d& axis) {
    const vector3d u = axis.unit();
    const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    const double x = u.x(), y = u.y(), z = u.z();
    transf t;
    // Row-vector convention: p' = p * M, so M is the transpose of the column form.
    const double m[3][3] = {{c + x * x * k, x * y * k + z * s, x * z * k - y * s},
                            {y * x * k - z * s, c + y * y * k, y * z * k + x * s},
                            {z * x * k + y * s, z * y * k - x * s, c + z * z * k}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) t.m_m[r][col] = m[r][col];
    return t;
}

transf transf::scaling(double factor) {
    transf t;
    for (int i = 0; i < 3; ++i) t.m_m[i][i] = factor;
    return t;
}

// The length drops the sign: scaling(-2) answers 2.
double transf::scale() const { return vector3d(m_m[0][0], m_m[0][1], m_m[0][2]).len(); }

bool transf::is_identity() const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m_m[r][c] != (r == c ? 1.0 : 0.0)) return false;
    return m_t == vector3d();
}

transf transf::operator*(const transf& next) const {
    transf t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += m_m[r][k] * next.m_m[k][c];
            t.m_m[r][c] = sum;
        }
    // Since (p * A + a) * B + b = p * AB + a * B + b, this offset passes through next's linear
    // part. Moving by (1, 0, 0) and then scaling by 2 gives the offset (2, 0, 0).
    t.m_t = m_t * next + next.m_t;
    return t;
}

vector3d operator*(const vector3d& v, const transf& t) {
    return {v.x() * t.m_m[0][0] + v.y() * t.m_m[1][0] + v.z() * t.m_m[2][0],
            v.x() * t.m_m[0][1] + v.y() * t.m_m[1][1] + v.z() * t.m_m[2][1],
            v.x() * t.m_m[0][2] + v.y() * t.m_m[1][2] + v.z() * t.m_m[2][2]};
}

position operator*(const position& p, const transf& t) {
    const vector3d v = vector3d(p.x(), p.y(), p.z()) * t + t.m_t;
    return {v.x(), v.y(), v.z()};
}

} // namespace KRV
