/*
 * A point in the plane with public coordinates, compared either exactly or by distance within a
 * tolerance.
 */
#pragma once

#include "platform/geometry/PdGeTol.h"

class PdGePoint2d {
public:
    PdGePoint2d() : x(0.0), y(0.0) {}
    PdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    double distanceTo(const PdGePoint2d& p) const;
    bool isEqualTo(const PdGePoint2d& p, const PdGeTol& tol = PdGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    /* Exact, so coordinates that differ only by rounding are unequal; isEqualTo allows for that. */
    bool operator==(const PdGePoint2d& p) const { return x == p.x && y == p.y; }
    bool operator!=(const PdGePoint2d& p) const { return !(*this == p); }

    double x, y;
};
