#pragma once

namespace KRV {

class transf;

// The kernel's absolute resolution (two positions closer than this are one) and its
// normal resolution (two unit directions closer than this are parallel).
double get_resabs();
double get_resnor();

class vector3d {
public:
    vector3d() = default;
    vector3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }

    double len() const;
    // The unit vector in this direction; the zero vector stays zero.
    vector3d unit() const;

    friend vector3d operator+(const vector3d& a, const vector3d& b) { return {a.m_x + b.m_x, a.m_y + b.m_y, a.m_z + b.m_z}; }
    friend vector3d operator-(const vector3d& a, const vector3d& b) { return {a.m_x - b.m_x, a.m_y - b.m_y, a.m_z - b.m_z}; }
    friend vector3d operator-(const vector3d& a) { return {-a.m_x, -a.m_y, -a.m_z}; }
    friend vector3d operator*(double s, const vector3d& a) { return {s * a.m_x, s * a.m_y, s * a.m_z}; }
    friend vector3d operator*(const vector3d& a, double s) { return s * a; }
    friend double operator%(const vector3d& a, const vector3d& b) { return a.m_x * b.m_x + a.m_y * b.m_y + a.m_z * b.m_z; }
    friend vector3d operator*(const vector3d& a, const vector3d& b) {
        return {a.m_y * b.m_z - a.m_z * b.m_y, a.m_z * b.m_x - a.m_x * b.m_z, a.m_x * b.m_y - a.m_y * b.m_x};
    }
    // Exact comparison; use same_vector for a tolerance.
    friend bool operator==(const vector3d& a, const vector3d& b) { return a.m_x == b.m_x && a.m_y == b.m_y && a.m_z == b.m_z; }
    friend bool operator!=(const vector3d& a, const vector3d& b) { return !(a == b); }

private:
    double m_x = 0.0, m_y = 0.0, m_z = 0.0;
};

class position {
public:
    position() = default;
    position(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }

    friend position operator+(const position& p, const vector3d& v) { return {p.m_x + v.x(), p.m_y + v.y(), p.m_z + v.z()}; }
    friend position operator-(const position& p, const vector3d& v) { return {p.m_x - v.x(), p.m_y - v.y(), p.m_z - v.z()}; }
    friend vector3d operator-(const position& a, const position& b) { return {a.m_x - b.m_x, a.m_y - b.m_y, a.m_z - b.m_z}; }
    friend bool operator==(const position& a, const position& b) { return a.m_x == b.m_x && a.m_y == b.m_y && a.m_z == b.m_z; }
    friend bool operator!=(const position& a, const position& b) { return !(a == b); }

private:
    double m_x = 0.0, m_y = 0.0, m_z = 0.0;
};

// Positions within get_resabs() of each other, vectors within get_resnor().
bool same_point(const position& a, const position& b, double tol = get_resabs());
bool same_vector(const vector3d& a, const vector3d& b, double tol = get_resnor());
// The unit directions of the two (neither zero) parallel or opposite within `tol`: the
// length of their cross product at most `tol`.
bool biparallel(const vector3d& a, const vector3d& b, double tol = get_resnor());
// The unit vector along z.
extern const vector3d z_axis;

// An affine transform: a 3x3 linear part applied to row vectors, then a translation.
// The default is the identity.
class transf {
public:
    transf() = default;

    static transf translation(const vector3d& offset);
    // Rotation by `angle` radians about `axis` (any length, not zero) through the origin.
    static transf rotation(double angle, const vector3d& axis);
    static transf scaling(double factor);

    // The linear part, row r column c (0..2), and the translation.
    double linear(int r, int c) const { return m_m[r][c]; }
    const vector3d& translation_part() const { return m_t; }
    // The uniform scale factor: the length of the first row of the linear part.
    double scale() const;
    bool is_identity() const;

    // This transform followed by `next`.
    transf operator*(const transf& next) const;

    friend position operator*(const position& p, const transf& t);
    // Vectors ignore the translation.
    friend vector3d operator*(const vector3d& v, const transf& t);

private:
    double m_m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vector3d m_t;
};

} // namespace KRV
