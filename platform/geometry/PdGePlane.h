#pragma once

#include "platform/geometry/PdGeMatrix3d.h"

// A plane through a point with a unit normal. The default has the origin and a zero normal.
class PdGePlane {
public:
    PdGePlane() = default;
    PdGePlane(const PdGePoint3d& origin, const PdGeVector3d& normal);

    const PdGePoint3d& pointOnPlane() const { return m_origin; }
    const PdGeVector3d& normal() const { return m_normal; }
    double signedDistanceTo(const PdGePoint3d& p) const { return (p - m_origin).dotProduct(m_normal); }
    double distanceTo(const PdGePoint3d& p) const;
    PdGePoint3d closestPointTo(const PdGePoint3d& p) const { return p - m_normal * signedDistanceTo(p); }
    bool isOn(const PdGePoint3d& p, const PdGeTol& tol = PdGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    PdGePlane& transformBy(const PdGeMatrix3d& m);

private:
    PdGePoint3d m_origin;
    PdGeVector3d m_normal;
};
