#include "platform/kernel/Geometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

// ---- equations

void straight::transform(const KRV::transf& t) {
    m_root = m_root * t;
    m_dir = (m_dir * t).unit();
}

KRV::position ellipse::eval_position(double t) const {
    const KRV::vector3d minor = m_ratio * (m_normal * m_major);
    return m_centre + std::cos(t) * m_major + std::sin(t) * minor;
}

void ellipse::transform(const KRV::transf& t) {
    m_centre = m_centre * t;
    m_normal = (m_normal * t).unit();
    m_major = m_major * t;
}

KRV::position intcurve::eval_position(double t) const {
    if (m_points.empty()) return {};
    const double last = static_cast<double>(m_points.size() - 1);
    if (!(t > 0.0)) return m_points.front();
    if (t >= last) return m_points.back();
    const auto i = static_cast<std::size_t>(t);
    const double f = t - static_cast<double>(i);
    return m_points[i] + f * (m_points[i + 1] - m_points[i]);
}

void intcurve::transform(const KRV::transf& t) {
    for (KRV::position& p : m_points) p = p * t;
}

void intcurve::negate() { std::reverse(m_points.begin(), m_points.end()); }

void plane::transform(const KRV::transf& t) {
    m_root = m_root * t;
    m_normal = (m_normal * t).unit();
}

void sphere::transform(const KRV::transf& t) {
    m_centre = m_centre * t;
    m_radius *= t.scale();
}

void torus::transform(const KRV::transf& t) {
    m_centre = m_centre * t;
    m_normal = (m_normal * t).unit();
    m_major *= t.scale();
    m_minor *= t.scale();
}

void spline::transform(const KRV::transf& t) {
    for (KRV::position& p : m_points) p = p * t;
}

// ---- use counts

void KRV::use_counted_entity::add() {
    backup();
    ++m_uses;
}

void KRV::use_counted_entity::remove(bool loseIfUnused) {
    backup();
    if (m_uses > 0) --m_uses;
    if (m_uses == 0 && loseIfUnused) lose();
}

void KRV::use_counted_entity::add_owner(ENTITY* owner, bool countUse) {
    backup();
    m_owners.add(owner);
    if (countUse) ++m_uses;
}

void KRV::use_counted_entity::remove_owner(ENTITY* owner, bool countUse, bool loseIfUnused) {
    backup();
    m_owners.remove(owner);
    if (countUse) remove(loseIfUnused);
}

void KRV::use_counted_entity::roll_assign(const ENTITY& from) {
    ENTITY::roll_assign(from);
    const auto& f = static_cast<const use_counted_entity&>(from);
    m_uses = f.m_uses;
    m_owners = f.m_owners;
}

bool KRV::use_counted_entity::first_time(ENTITY_LIST& done) {
    if (done.lookup(this) >= 0) return false;
    done.add(this);
    backup();
    return true;
}

// ---- stored forms of the equations

namespace {

void save_def(const straight& d) {
    write_position(d.root());
    write_vector(d.direction());
}
void restore_def_into(straight& d) {
    const KRV::position root = read_position();
    d = straight(root, read_vector());
}

void save_def(const ellipse& d) {
    write_position(d.centre());
    write_vector(d.normal());
    write_vector(d.major_axis());
    write_real(d.radius_ratio());
}
void restore_def_into(ellipse& d) {
    const KRV::position c = read_position();
    const KRV::vector3d n = read_vector();
    const KRV::vector3d m = read_vector();
    d = ellipse(c, n, m, read_real());
}

void save_points(const std::vector<KRV::position>& points) {
    write_int(static_cast<int>(points.size()));
    for (const KRV::position& p : points) write_position(p);
}
std::vector<KRV::position> restore_points() {
    // A stored point is a kind byte and three reals: the count is checked against that,
    // and the points grow as they are read.
    constexpr std::size_t stored_point = KRV::min_value_size + 3 * sizeof(double);
    KRV::restore_stream& rs = KRV::require_restore_stream();
    const int n = read_count(1);
    if (n < 0 || static_cast<std::size_t>(n) > rs.remaining() / stored_point)
        sys_error(KRV_ERR_STREAM_BAD_VALUE, "bad point count " + std::to_string(n));
    std::vector<KRV::position> points;
    for (int i = 0; i < n; ++i) points.push_back(read_position());
    return points;
}

void save_def(const intcurve& d) { save_points(d.points()); }
void restore_def_into(intcurve& d) { d = intcurve(restore_points()); }

void save_def(const plane& d) {
    write_position(d.root_point());
    write_vector(d.normal());
}
void restore_def_into(plane& d) {
    const KRV::position r = read_position();
    d = plane(r, read_vector());
}

void save_def(const cone& d) {
    save_def(d.base());
    write_real(d.sine_angle());
    write_real(d.cosine_angle());
}
void restore_def_into(cone& d) {
    ellipse base;
    restore_def_into(base);
    const double s = read_real();
    d = cone(base, s, read_real());
}

void save_def(const sphere& d) {
    write_position(d.centre());
    write_real(d.radius());
}
void restore_def_into(sphere& d) {
    const KRV::position c = read_position();
    d = sphere(c, read_real());
}

void save_def(const torus& d) {
    write_position(d.centre());
    write_vector(d.normal());
    write_real(d.major_radius());
    write_real(d.minor_radius());
}
void restore_def_into(torus& d) {
    const KRV::position c = read_position();
    const KRV::vector3d n = read_vector();
    const double major = read_real();
    d = torus(c, n, major, read_real());
}

void save_def(const spline& d) {
    write_int(d.u_count());
    save_points(d.control_points());
}
void restore_def_into(spline& d) {
    const int u = read_int();
    std::vector<KRV::position> points = restore_points();
    if (u < 0 || (u == 0 && !points.empty()) || (u > 0 && points.size() % static_cast<std::size_t>(u) != 0))
        sys_error(KRV_ERR_STREAM_BAD_VALUE, "spline rows do not divide its control points");
    d = spline(u, std::move(points));
}

restore_def* APOINT_subclasses = nullptr;

} // namespace

// ---- APOINT

KRV_IDENTITY_DEF(APOINT, ENTITY, 1, APOINT_TYPE, "APOINT")

void APOINT::set_coords(const KRV::position& p) {
    backup();
    m_pos = p;
}

void APOINT::apply_transform(const KRV::transf& t, ENTITY_LIST& done) {
    if (first_time(done)) m_pos = m_pos * t;
}

void APOINT::roll_assign(const ENTITY& from) {
    use_counted_entity::roll_assign(from);
    m_pos = static_cast<const APOINT&>(from).m_pos;
}

void APOINT::save_common(ENTITY_LIST& list) const {
    write_id_level("APOINT", 1);
    ENTITY::save_common(list);
    write_position(m_pos);
}

void APOINT::restore_common() {
    ENTITY::restore_common();
    m_pos = read_position();
}

ENTITY* APOINT::make_copy() const {
    APOINT* copy = new APOINT(*this);
    fixup_copy(copy);
    return copy;
}

ENTITY* APOINT::copy_data(ENTITY_LIST&, pointer_map*, unsigned, SCAN_TYPE) const { return new APOINT(m_pos); }

static restore_def s_APOINT(ENTITY_subclasses, "APOINT", APOINT_TYPE, &restore_as<APOINT>, APOINT_subclasses);

// ---- CURVE and SURFACE

KRV_IDENTITY_DEF(CURVE, ENTITY, 1, CURVE_TYPE, "CURVE")
KRV_IDENTITY_DEF(SURFACE, ENTITY, 1, SURFACE_TYPE, "SURFACE")

void CURVE::apply_transform(const KRV::transf& t, ENTITY_LIST& done, bool negate) {
    if (!first_time(done)) return;
    equation_for_update().transform(t);
    if (negate) equation_for_update().negate();
}

void SURFACE::apply_transform(const KRV::transf& t, ENTITY_LIST& done) {
    if (first_time(done)) equation_for_update().transform(t);
}

void CURVE::save_common(ENTITY_LIST& list) const {
    write_id_level("CURVE", 1);
    ENTITY::save_common(list);
}

void SURFACE::save_common(ENTITY_LIST& list) const {
    write_id_level("SURFACE", 1);
    ENTITY::save_common(list);
}

// The concrete classes: level 2 under CURVE or SURFACE, registered for restore. A copy
// starts unused; its users register themselves when their pointers are fixed.
#define KRV_GEOMETRY_DEF(Class, Base, TypeNumber, Name)                                             \
    KRV_IDENTITY_DEF(Class, Base, 2, TypeNumber, Name)                                              \
    void Class::save_common(ENTITY_LIST& list) const {                                              \
        write_id_level(Name, 2);                                                                    \
        Base::save_common(list);                                                                    \
        save_def(m_def);                                                                            \
    }                                                                                               \
    void Class::restore_common() {                                                                  \
        Base::restore_common();                                                                     \
        restore_def_into(m_def);                                                                    \
    }                                                                                               \
    ENTITY* Class::make_copy() const {                                                              \
        Class* copy = new Class(*this);                                                             \
        fixup_copy(copy);                                                                           \
        return copy;                                                                                \
    }                                                                                               \
    ENTITY* Class::copy_data(ENTITY_LIST&, pointer_map*, unsigned, SCAN_TYPE) const {               \
        return new Class(m_def);                                                                    \
    }                                                                                               \
    static restore_def* Class##_subclasses = nullptr;                                               \
    static restore_def s_##Class(Base##_subclasses, Name, TypeNumber, &restore_as<Class>,           \
                                 Class##_subclasses);

KRV_GEOMETRY_DEF(STRAIGHT, CURVE, STRAIGHT_TYPE, "STRAIGHT")
KRV_GEOMETRY_DEF(ELLIPSE, CURVE, ELLIPSE_TYPE, "ELLIPSE")
KRV_GEOMETRY_DEF(INTCURVE, CURVE, INTCURVE_TYPE, "INTCURVE")
KRV_GEOMETRY_DEF(PLANE, SURFACE, PLANE_TYPE, "PLANE")
KRV_GEOMETRY_DEF(CONE, SURFACE, CONE_TYPE, "CONE")
KRV_GEOMETRY_DEF(SPHERE, SURFACE, SPHERE_TYPE, "SPHERE")
KRV_GEOMETRY_DEF(TORUS, SURFACE, TORUS_TYPE, "TORUS")
KRV_GEOMETRY_DEF(SPLINE, SURFACE, SPLINE_TYPE, "SPLINE")
