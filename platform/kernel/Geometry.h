#pragma once

#include <limits>
#include <utility>
#include <vector>

#include "platform/kernel/Entity.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Vectors.h"

// ---- equations (lower case): plain geometric data with evaluation and transforms.

// A parameter interval; an unbounded end is infinite.
struct param_range {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool contains(double t, double tol = 0.0) const { return t >= low - tol && t <= high + tol; }
};
// A surface's parameter box: u, then v.
struct param_box {
    param_range u, v;
};

enum curve_type_code { straight_type = 1, ellipse_type = 2, intcurve_type = 3 };

// Every curve has its own parameter range (`natural_range`); it may also be limited to a
// part of it (`limit`), which `unlimit` drops. The limits bound what is asked of the
// curve as a set of points (intersections), never its evaluation.
class curve {
public:
    virtual ~curve() = default;
    virtual int type() const = 0;
    virtual curve* copy() const = 0;
    virtual KRV::position eval_position(double t) const = 0;
    virtual void transform(const KRV::transf& t) = 0;
    // Runs the parameter the other way (limits follow).
    virtual void negate() = 0;
    // The length along the curve between two parameters, in either order.
    virtual double length(double t0, double t1) const = 0;
    // Lines are unbounded, ellipses run over [0, 2 pi], polylines over [0, points - 1].
    virtual param_range natural_range() const { return {}; }
    // 0 when not periodic.
    virtual double period() const { return 0.0; }

    bool limited() const { return m_limited; }
    // The limits when limited, else the natural range.
    param_range range() const { return m_limited ? m_limits : natural_range(); }
    void limit(const param_range& limits) {
        m_limits = limits;
        m_limited = true;
    }
    void unlimit() { m_limited = false; }

protected:
    // Limits under the parameter change t -> about - t.
    void negate_limits(double about) { m_limits = {about - m_limits.high, about - m_limits.low}; }

private:
    param_range m_limits;
    bool m_limited = false;
};

// root + t * direction (unit).
class straight : public curve {
public:
    straight() = default;
    straight(const KRV::position& root, const KRV::vector3d& direction) : m_root(root), m_dir(direction.unit()) {}
    int type() const override { return straight_type; }
    curve* copy() const override { return new straight(*this); }
    KRV::position eval_position(double t) const override { return m_root + t * m_dir; }
    void transform(const KRV::transf& t) override;
    void negate() override {
        m_dir = -m_dir;
        negate_limits(0.0);
    }
    double length(double t0, double t1) const override { return t1 > t0 ? t1 - t0 : t0 - t1; }
    const KRV::position& root() const { return m_root; }
    const KRV::vector3d& direction() const { return m_dir; }

private:
    KRV::position m_root;
    KRV::vector3d m_dir;
};

// centre + cos t * major + sin t * ratio * (normal x major); a circle when ratio is 1.
class ellipse : public curve {
public:
    ellipse() = default;
    ellipse(const KRV::position& centre, const KRV::vector3d& normal, const KRV::vector3d& major, double ratio)
        : m_centre(centre), m_normal(normal.unit()), m_major(major), m_ratio(ratio) {}
    int type() const override { return ellipse_type; }
    curve* copy() const override { return new ellipse(*this); }
    KRV::position eval_position(double t) const override;
    void transform(const KRV::transf& t) override;
    void negate() override {
        m_normal = -m_normal;
        negate_limits(0.0);
    }
    double length(double t0, double t1) const override;
    param_range natural_range() const override;
    double period() const override;
    const KRV::position& centre() const { return m_centre; }
    const KRV::vector3d& normal() const { return m_normal; }
    const KRV::vector3d& major_axis() const { return m_major; }
    double radius_ratio() const { return m_ratio; }

private:
    KRV::position m_centre;
    KRV::vector3d m_normal;
    KRV::vector3d m_major;
    double m_ratio = 1.0;
};

// The polyline through its points: parameter i at point i, linear in between.
class intcurve : public curve {
public:
    intcurve() = default;
    explicit intcurve(std::vector<KRV::position> points) : m_points(std::move(points)) {}
    int type() const override { return intcurve_type; }
    curve* copy() const override { return new intcurve(*this); }
    KRV::position eval_position(double t) const override;
    void transform(const KRV::transf& t) override;
    void negate() override;
    double length(double t0, double t1) const override;
    param_range natural_range() const override;
    const std::vector<KRV::position>& points() const { return m_points; }

private:
    std::vector<KRV::position> m_points;
};

enum surface_type_code { plane_type = 1, cone_type = 2, sphere_type = 3, torus_type = 4, spline_type = 5 };

// Each surface is parameterised over its box; the normal at (u, v) is the outward one,
// before any face sense (zero where the surface has none, as at a cone's apex).
class surface {
public:
    virtual ~surface() = default;
    virtual int type() const = 0;
    virtual surface* copy() const = 0;
    virtual void transform(const KRV::transf& t) = 0;
    virtual param_box box() const = 0;
    virtual KRV::position eval_position(double u, double v) const = 0;
    virtual KRV::vector3d eval_normal(double u, double v) const = 0;
};

// Unbounded; root + u * u_dir + v * v_dir, with u_dir the x axis made perpendicular to the
// normal (the y axis when the normal lies along x) and v_dir = normal x u_dir.
class plane : public surface {
public:
    plane() = default;
    plane(const KRV::position& root, const KRV::vector3d& normal) : m_root(root), m_normal(normal.unit()) {}
    // The same bounded to a parameter box (the region of the plane a face covers); the box
    // is kept in memory only (a saved plane comes back unbounded).
    plane(const KRV::position& root, const KRV::vector3d& normal, const param_box& box)
        : m_root(root), m_normal(normal.unit()), m_box(box) {}
    int type() const override { return plane_type; }
    surface* copy() const override { return new plane(*this); }
    void transform(const KRV::transf& t) override;
    param_box box() const override { return m_box; }
    KRV::position eval_position(double u, double v) const override;
    KRV::vector3d eval_normal(double, double) const override { return m_normal; }
    const KRV::position& root_point() const { return m_root; }
    const KRV::vector3d& normal() const { return m_normal; }
    void frame(KRV::vector3d& uDir, KRV::vector3d& vDir) const;

private:
    KRV::position m_root;
    KRV::vector3d m_normal;
    param_box m_box;
};

// A cone over its base ellipse with the half angle given by its sine and cosine; a
// cylinder when the sine is 0. u is the base ellipse's parameter ([0, 2 pi]), v the
// distance along its normal: the section at v is the base moved by v and scaled by
// 1 + v tan(angle) / |major axis| (the box stops at the apex).
class cone : public surface {
public:
    cone() = default;
    cone(const ellipse& base, double sineAngle, double cosineAngle)
        : m_base(base), m_sine(sineAngle), m_cosine(cosineAngle) {}
    int type() const override { return cone_type; }
    surface* copy() const override { return new cone(*this); }
    void transform(const KRV::transf& t) override { m_base.transform(t); }
    param_box box() const override;
    KRV::position eval_position(double u, double v) const override;
    KRV::vector3d eval_normal(double u, double v) const override;
    const ellipse& base() const { return m_base; }
    double sine_angle() const { return m_sine; }
    double cosine_angle() const { return m_cosine; }
    bool cylinder() const { return m_sine == 0.0; }

private:
    ellipse m_base;
    double m_sine = 0.0;
    double m_cosine = 1.0;
};

// u the longitude about z from x ([0, 2 pi]), v the latitude ([-pi/2, pi/2]).
class sphere : public surface {
public:
    sphere() = default;
    sphere(const KRV::position& centre, double radius) : m_centre(centre), m_radius(radius) {}
    int type() const override { return sphere_type; }
    surface* copy() const override { return new sphere(*this); }
    void transform(const KRV::transf& t) override;
    param_box box() const override;
    KRV::position eval_position(double u, double v) const override;
    KRV::vector3d eval_normal(double u, double v) const override;
    const KRV::position& centre() const { return m_centre; }
    double radius() const { return m_radius; }

private:
    KRV::position m_centre;
    double m_radius = 0.0;
};

// u about the normal from the plane frame's u direction, v round the tube from outside
// towards the normal (both [0, 2 pi]).
class torus : public surface {
public:
    torus() = default;
    torus(const KRV::position& centre, const KRV::vector3d& normal, double major, double minor)
        : m_centre(centre), m_normal(normal.unit()), m_major(major), m_minor(minor) {}
    int type() const override { return torus_type; }
    surface* copy() const override { return new torus(*this); }
    void transform(const KRV::transf& t) override;
    param_box box() const override;
    KRV::position eval_position(double u, double v) const override;
    KRV::vector3d eval_normal(double u, double v) const override;
    const KRV::position& centre() const { return m_centre; }
    const KRV::vector3d& normal() const { return m_normal; }
    double major_radius() const { return m_major; }
    double minor_radius() const { return m_minor; }

private:
    KRV::position m_centre;
    KRV::vector3d m_normal;
    double m_major = 0.0, m_minor = 0.0;
};

// A spline surface kept as data: its control points, `uCount` to a row. It is evaluated
// as the bilinear patches through them: u over [0, uCount - 1] along a row, v over
// [0, rows - 1] across the rows (a surface of fewer than two rows or columns is a point
// or a polyline and has no normal).
class spline : public surface {
public:
    spline() = default;
    spline(int uCount, std::vector<KRV::position> points) : m_u(uCount), m_points(std::move(points)) {}
    int type() const override { return spline_type; }
    surface* copy() const override { return new spline(*this); }
    void transform(const KRV::transf& t) override;
    param_box box() const override;
    KRV::position eval_position(double u, double v) const override;
    KRV::vector3d eval_normal(double u, double v) const override;
    int u_count() const { return m_u; }
    const std::vector<KRV::position>& control_points() const { return m_points; }

private:
    int m_u = 0;
    std::vector<KRV::position> m_points;
};

// ---- geometry entities

namespace KRV {

// Geometry shared by several users. The use count says how many hold it; owners are the
// entities registered with add_owner. When the last use goes and the caller asks for it,
// the geometry is lost.
class use_counted_entity : public ENTITY {
public:
    bool is_use_counted() const override { return true; }
    int use_count() const override { return m_uses; }
    const ENTITY_LIST& owners() const { return m_owners; }

    void add();
    void remove(bool loseIfUnused = true);
    void add_owner(ENTITY* owner, bool countUse = true);
    void remove_owner(ENTITY* owner, bool countUse = true, bool loseIfUnused = true);
    void roll_assign(const ENTITY& from) override;

protected:
    use_counted_entity() = default;
    use_counted_entity(const use_counted_entity& other) = default;
    // Applies a transform once per `done` list.
    bool first_time(ENTITY_LIST& done);

private:
    int m_uses = 0;
    ENTITY_LIST m_owners;
};

} // namespace KRV

class APOINT : public KRV::use_counted_entity {
public:
    APOINT() = default;
    explicit APOINT(const KRV::position& p) : m_pos(p) {}
    KRV_IDENTITY_DECL

    const KRV::position& coords() const { return m_pos; }
    void set_coords(const KRV::position& p);
    void apply_transform(const KRV::transf& t, ENTITY_LIST& done);
    void roll_assign(const ENTITY& from) override;

    void save_common(ENTITY_LIST& list) const override;
    void restore_common() override;
    ENTITY* make_copy() const override;
    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                      SCAN_TYPE reason = SCAN_COPY) const override;

private:
    KRV::position m_pos;
};

// A curve entity: the kernel's handle on one curve equation.
class CURVE : public KRV::use_counted_entity {
public:
    KRV_IDENTITY_DECL
    virtual const curve& equation() const = 0;
    // Transforms the curve unless `done` already holds it (then adds it); `negate` also
    // reverses its parameter.
    void apply_transform(const KRV::transf& t, ENTITY_LIST& done, bool negate = false);
    // Limits the equation, or drops its limits (curve::limit, curve::unlimit), recorded.
    void limit(const param_range& limits);
    void unlimit();
    void save_common(ENTITY_LIST& list) const override;

protected:
    virtual curve& equation_for_update() = 0;
};

// A surface entity: the kernel's handle on one surface equation.
class SURFACE : public KRV::use_counted_entity {
public:
    KRV_IDENTITY_DECL
    virtual const surface& equation() const = 0;
    void apply_transform(const KRV::transf& t, ENTITY_LIST& done);
    void save_common(ENTITY_LIST& list) const override;

protected:
    virtual surface& equation_for_update() = 0;
};

// The concrete geometry classes: each holds its equation by value.
#define KRV_GEOMETRY_CLASS(Class, Base, Eq, BaseEq)                                                  \
    class Class : public Base {                                                                      \
    public:                                                                                          \
        using def_type = Eq;                                                                         \
        Class() = default;                                                                           \
        explicit Class(const Eq& def) : m_def(def) {}                                                \
        /* from the equation's own arguments: STRAIGHT(root, direction) */                          \
        template <class A, class B, class... R>                                                      \
        Class(const A& a, const B& b, const R&... rest) : m_def(a, b, rest...) {}                    \
        KRV_IDENTITY_DECL                                                                            \
        const BaseEq& equation() const override { return m_def; }                                    \
        const Eq& def() const { return m_def; }                                                      \
        void roll_assign(const ENTITY& from) override {                                              \
            Base::roll_assign(from);                                                                 \
            m_def = static_cast<const Class&>(from).m_def;                                           \
        }                                                                                            \
        void save_common(ENTITY_LIST& list) const override;                                          \
        void restore_common() override;                                                              \
        ENTITY* make_copy() const override;                                                          \
        ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,          \
                          SCAN_TYPE reason = SCAN_COPY) const override;                              \
                                                                                                     \
    protected:                                                                                       \
        BaseEq& equation_for_update() override { return m_def; }                                     \
                                                                                                     \
    private:                                                                                         \
        Eq m_def;                                                                                    \
    };

KRV_GEOMETRY_CLASS(STRAIGHT, CURVE, straight, curve)
KRV_GEOMETRY_CLASS(ELLIPSE, CURVE, ellipse, curve)
KRV_GEOMETRY_CLASS(INTCURVE, CURVE, intcurve, curve)
KRV_GEOMETRY_CLASS(PLANE, SURFACE, plane, surface)
KRV_GEOMETRY_CLASS(CONE, SURFACE, cone, surface)
KRV_GEOMETRY_CLASS(SPHERE, SURFACE, sphere, surface)
KRV_GEOMETRY_CLASS(TORUS, SURFACE, torus, surface)
KRV_GEOMETRY_CLASS(SPLINE, SURFACE, spline, surface)

#undef KRV_GEOMETRY_CLASS

namespace KRV {

// A new geometry entity (unused) holding a copy of the equation: the kernel's way to turn
// an equation into geometry a face or edge can use (a face's surface copy is
// make_surface(face->geometry()->equation())). Null for a class the kernel does not know.
SURFACE* make_surface(const surface& equation);
CURVE* make_curve(const curve& equation);

} // namespace KRV
