#pragma once

#include "platform/geometry/PdGePoint3d.h"

// A 4x4 transform acting on column vectors (p' = M p), the last row (0, 0, 0, 1).
// The default is the identity.
class PdGeMatrix3d {
public:
    PdGeMatrix3d();

    static const PdGeMatrix3d kIdentity;

    PdGeMatrix3d& setToIdentity();
    PdGeMatrix3d& setToTranslation(const PdGeVector3d& v);
    // Rotation by `angle` radians about `axis` through `center`.
    PdGeMatrix3d& setToRotation(double angle, const PdGeVector3d& axis,
                                const PdGePoint3d& center = PdGePoint3d::kOrigin);
    PdGeMatrix3d& setToScaling(double factor, const PdGePoint3d& center = PdGePoint3d::kOrigin);

    static PdGeMatrix3d translation(const PdGeVector3d& v) { return PdGeMatrix3d().setToTranslation(v); }
    static PdGeMatrix3d rotation(double angle, const PdGeVector3d& axis,
                                 const PdGePoint3d& center = PdGePoint3d::kOrigin) {
        return PdGeMatrix3d().setToRotation(angle, axis, center);
    }
    static PdGeMatrix3d scaling(double factor, const PdGePoint3d& center = PdGePoint3d::kOrigin) {
        return PdGeMatrix3d().setToScaling(factor, center);
    }

    // this * m: m applies first.
    PdGeMatrix3d operator*(const PdGeMatrix3d& m) const;
    PdGeMatrix3d& preMultBy(const PdGeMatrix3d& m) { return *this = m * *this; }
    PdGeMatrix3d& postMultBy(const PdGeMatrix3d& m) { return *this = *this * m; }
    // The inverse of an invertible affine matrix; the identity for a singular one.
    PdGeMatrix3d inverse() const;

    // The largest factor by which the matrix stretches a unit axis.
    double scale() const;
    bool isEqualTo(const PdGeMatrix3d& m, const PdGeTol& tol = PdGeContext::gTol) const;

    double operator()(int row, int column) const { return entry[row][column]; }
    double& operator()(int row, int column) { return entry[row][column]; }

    double entry[4][4];
};
