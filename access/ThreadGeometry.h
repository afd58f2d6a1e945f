#pragma once

// The few geometry-library values that the thread classes hold: a point, a vector
// and the global tolerance under which they compare. The platform's geometry
// library provides them; until it is part of the tree, the small stand-ins below
// (same names, same comparisons) take their place. The namespace keeps the
// stand-ins apart from the library's own classes.

#if __has_include("platform/geometry/PdGePoint3d.h")

#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeTol.h"
#include "platform/geometry/PdGeVector3d.h"

#else

#include <cmath>

namespace dwtq_thread_geometry {

class PdGeTol {
public:
    PdGeTol() = default;
    PdGeTol(double equalPoint, double equalVector) : m_equalPoint(equalPoint), m_equalVector(equalVector) {}
    double equalPoint() const { return m_equalPoint; }
    double equalVector() const { return m_equalVector; }

private:
    double m_equalPoint = 1e-10;
    double m_equalVector = 1e-10;
};

struct PdGeContext {
    static const PdGeTol gTol;
};
inline const PdGeTol PdGeContext::gTol{};

class PdGeVector3d {
public:
    PdGeVector3d() = default;
    PdGeVector3d(double x, double y, double z) : x(x), y(y), z(z) {}
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    bool isEqualTo(const PdGeVector3d& o, const PdGeTol& tol = PdGeContext::gTol) const {
        return PdGeVector3d(x - o.x, y - o.y, z - o.z).length() <= tol.equalVector();
    }
    double x = 0.0, y = 0.0, z = 0.0;
};

class PdGePoint3d {
public:
    PdGePoint3d() = default;
    PdGePoint3d(double x, double y, double z) : x(x), y(y), z(z) {}
    bool isEqualTo(const PdGePoint3d& o, const PdGeTol& tol = PdGeContext::gTol) const {
        return PdGeVector3d(x - o.x, y - o.y, z - o.z).length() <= tol.equalPoint();
    }
    double x = 0.0, y = 0.0, z = 0.0;
};

} // namespace dwtq_thread_geometry

using dwtq_thread_geometry::PdGeContext;
using dwtq_thread_geometry::PdGePoint3d;
using dwtq_thread_geometry::PdGeTol;
using dwtq_thread_geometry::PdGeVector3d;

#endif
