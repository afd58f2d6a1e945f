#pragma once

#include "platform/geometry/PdGeMatrix3d.h"

// A circular arc: centre, unit normal, unit reference direction (angle 0) in the arc's
// plane, radius, and start and end angles counterclockwise about the normal. The default
// has every value zero.
class PdGeCircArc3d {
public:
    PdGeCircArc3d() = default;
    // A full circle; the reference direction is chosen perpendicular to the normal.
    PdGeCircArc3d(const PdGePoint3d& center, const PdGeVector3d& normal, double radius);
    PdGeCircArc3d(const PdGePoint3d& center, const PdGeVector3d& normal, const PdGeVector3d& refVec,
                  double radius, double startAngle, double endAngle);

    const PdGePoint3d& center() const { return m_center; }
    const PdGeVector3d& normal() const { return m_normal; }
    const PdGeVector3d& refVec() const { return m_ref; }
    double radius() const { return m_radius; }
    double startAng() const { return m_start; }
    double endAng() const { return m_end; }
    PdGePoint3d evalPoint(double angle) const;
    PdGePoint3d startPoint() const { return evalPoint(m_start); }
    PdGePoint3d endPoint() const { return evalPoint(m_end); }
    // Rigid motions and uniform scalings keep it a circle.
    PdGeCircArc3d& transformBy(const PdGeMatrix3d& m);

private:
    PdGePoint3d m_center;
    PdGeVector3d m_normal;
    PdGeVector3d m_ref;
    double m_radius = 0.0;
    double m_start = 0.0, m_end = 0.0;
};
