#pragma once

#include "platform/geometry/PdGeTol.h"

class PdGeMatrix3d;

class PdGeVector3d {
public:
    PdGeVector3d() : x(0.0), y(0.0), z(0.0) {}
    PdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const PdGeVector3d kXAxis, kYAxis, kZAxis;

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double dotProduct(const PdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    PdGeVector3d crossProduct(const PdGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    // The unit vector; a vector of zero length (within tol) stays as it is.
    PdGeVector3d normal(const PdGeTol& tol = PdGeContext::gTol) const;
    PdGeVector3d& normalize(const PdGeTol& tol = PdGeContext::gTol);
    // The angle to `v` in [0, pi].
    double angleTo(const PdGeVector3d& v) const;

    bool isZeroLength(const PdGeTol& tol = PdGeContext::gTol) const;
    bool isEqualTo(const PdGeVector3d& v, const PdGeTol& tol = PdGeContext::gTol) const;
    // Parallel or antiparallel; false when either is of zero length.
    bool isParallelTo(const PdGeVector3d& v, const PdGeTol& tol = PdGeContext::gTol) const;
    bool isPerpendicularTo(const PdGeVector3d& v, const PdGeTol& tol = PdGeContext::gTol) const;

    // The linear part of the matrix applies; translation does not move a vector.
    PdGeVector3d& transformBy(const PdGeMatrix3d& m);

    PdGeVector3d operator+(const PdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    PdGeVector3d operator-(const PdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    PdGeVector3d operator-() const { return {-x, -y, -z}; }
    PdGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    PdGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    PdGeVector3d& operator+=(const PdGeVector3d& v) { return *this = *this + v; }
    PdGeVector3d& operator-=(const PdGeVector3d& v) { return *this = *this - v; }
    PdGeVector3d& operator*=(double s) { return *this = *this * s; }
    // Exact comparison; isEqualTo compares within a tolerance.
    bool operator==(const PdGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const PdGeVector3d& v) const { return !(*this == v); }

    double x, y, z;
};

inline PdGeVector3d operator*(double s, const PdGeVector3d& v) { return v * s; }
