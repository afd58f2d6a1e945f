/*
 * Keeps points distinct from vectors: the difference of two points is a vector, and adding or
 * subtracting a vector moves a point, which is also how the compound operators and the distance
 * are computed.
 */
#pragma once

#include "platform/geometry/PdGeVector3d.h"

class PdGePoint3d {
public:
    PdGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    PdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const PdGePoint3d kOrigin;

    double distanceTo(const PdGePoint3d& p) const { return (*this - p).length(); }
    bool isEqualTo(const PdGePoint3d& p, const PdGeTol& tol = PdGeContext::gTol) const;
    /* PdGeMatrix3d is only forward declared here, through PdGeVector3d.h, because its own header
       includes this one. */
    PdGePoint3d& transformBy(const PdGeMatrix3d& m);
    PdGeVector3d asVector() const { return {x, y, z}; }

    PdGePoint3d operator+(const PdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    PdGePoint3d operator-(const PdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    /* Runs from p to this point: (3, 0, 0) minus (1, 0, 0) gives (2, 0, 0). */
    PdGeVector3d operator-(const PdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    PdGePoint3d& operator+=(const PdGeVector3d& v) { return *this = *this + v; }
    PdGePoint3d& operator-=(const PdGeVector3d& v) { return *this = *this - v; }
    bool operator==(const PdGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const PdGePoint3d& p) const { return !(*this == p); }

    double x, y, z;
};
