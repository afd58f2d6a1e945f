/*
 * Evaluates, measures, transforms and stores the equations of curves and surfaces, and wraps them
 * in entities that several owners can share. Entities change their equations after a backup, taken
 * directly or through first_time, which also keeps a shared entity from being transformed twice in
 * one pass. Saving and restoring use a pair of overloads per equation that must agree on order,
 * and one macro builds the entity classes on those pairs. At the end, an equation alone is enough
 * to make the matching entity.
 */
#include "platform/kernel/Geometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

// ---- equations

namespace {

constexpr double k_twoPi = 6.283185307179586;

using KRV::position;
using KRV::vector3d;

// The x axis made perpendicular to `n` (the y axis when n lies along x).
vector3d frame_x(const vector3d& n) {
    // Switching the reference keeps it well away from parallel to n, where the projection would
    // shrink to nothing. For n = (0,0,1) the result is (1,0,0); for n = (1,0,0) it is (0,1,0). n
    // must have unit length for the projection to be right.
    const vector3d ref = std::fabs(n.x()) < 0.9 ? vector3d(1, 0, 0) : vector3d(0, 1, 0);
    return (ref - (ref % n) * n).unit();
}

// The length of a path of speed `speed` over [t0, t1], by Simpson's rule.
template <class Speed> double integrate_speed(Speed speed, double t0, double t1) {
    // The interior points 1 to 255 get weights 4, 2, ..., 4. An odd number of steps would end on a
    // 2 and break the rule.
    constexpr int steps = 256; // even
    const double h = (t1 - t0) / steps;
    double sum = speed(t0) + speed(t1);
    for (int i = 1; i < steps; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * speed(t0 + i * h);
    return std::fabs(sum * h / 3.0);
}

} // namespace

void straight::transform(const KRV::transf& t) {
    m_root = m_root * t;
    // Made unit again so that a scaling transform does not stretch the direction.
    m_dir = (m_dir * t).unit();
}

KRV::position ellipse::eval_position(double t) const {
    // The cross product gives the second axis, scaled by the ratio: major (2,0,0), normal (0,0,1)
    // and ratio 0.5 give (0,1,0). The normal must be a unit vector, or its length would go into
    // the minor axis.
    const KRV::vector3d minor = m_ratio * (m_normal * m_major);
    return m_centre + std::cos(t) * m_major + std::sin(t) * minor;
}

double ellipse::length(double t0, double t1) const {
    const double major = m_major.len();
    // A circle has constant speed, so its arc is exact: radius 2 over half a turn gives 2 times
    // pi. Other ratios have no such closed form and are integrated.
    if (m_ratio == 1.0) return major * std::fabs(t1 - t0);
    const double minor = std::fabs(m_ratio) * major;
    return integrate_speed([&](double t) { return std::hypot(major * std::sin(t), minor * std::cos(t)); }, t0, t1);
}

param_range ellipse::natural_range() const { return {0.0, k_twoPi}; }
double ellipse::period() const { return k_twoPi; }

void ellipse::transform(const KRV::transf& t) {
    m_centre = m_centre * t;
    m_normal = (m_normal * t).unit();
    // Not normalised, unlike the normal, since its length is the major radius and has to take the
    // scale. The ratio stays as it is because both axes scale alike.
    m_major = m_major * t;
}

KRV::position intcurve::eval_position(double t) const {
    if (m_points.empty()) return {};
    const double last = static_cast<double>(m_points.size() - 1);
    // Written as a negation so that a NaN also ends here and does not reach the conversion to an
    // integer below.
    if (!(t > 0.0)) return m_points.front();
    if (t >= last) return m_points.back();
    // The whole part picks the segment and the rest the place in it: t = 1.25 lies a quarter of
    // the way from point 1 to point 2. The checks above ensure that point i + 1 exists.
    const auto i = static_cast<std::size_t>(t);
    const double f = t - static_cast<double>(i);
    return m_points[i] + f * (m_points[i + 1] - m_points[i]);
}

void intcurve::transform(const KRV::transf& t) {
    for (KRV::position& p : m_points) p = p * t;
}

void intcurve::negate() {
    std::reverse(m_points.begin(), m_points.end());
    // Reversing the points maps parameter t to last - t, so the limits must turn with them: with
    // five points, what was at 1 is now at 3.
    negate_limits(m_points.empty() ? 0.0 : static_cast<double>(m_points.size() - 1));
}

double intcurve::length(double t0, double t1) const {
    if (t1 < t0) std::swap(t0, t1);
    const param_range own = natural_range();
    // Parameters beyond the ends add no length, as eval_position stays on the end points there.
    t0 = std::clamp(t0, own.low, own.high);
    t1 = std::clamp(t1, own.low, own.high);
    // Along the segments from t0 to t1, through the points in between.
    double total = 0.0;
    position at = eval_position(t0);
    // Starts at the first whole parameter after t0 and stops short of t1. From 0.5 to 2.25 it
    // passes points 1 and 2, and the return adds the piece from 2 to 2.25; when t1 is whole, the
    // return adds the full last segment.
    for (double k = std::floor(t0) + 1.0; k < t1; k += 1.0) {
        const position next = eval_position(k);
        total += (next - at).len();
        at = next;
    }
    return total + (eval_position(t1) - at).len();
}

param_range intcurve::natural_range() const {
    // An empty curve gets the range 0 to 0; subtracting 1 from its unsigned size would wrap.
    return {0.0, m_points.empty() ? 0.0 : static_cast<double>(m_points.size() - 1)};
}

void plane::transform(const KRV::transf& t) {
    m_root = m_root * t;
    m_normal = (m_normal * t).unit();
}

void plane::frame(KRV::vector3d& uDir, KRV::vector3d& vDir) const {
    uDir = frame_x(m_normal);
    // This order makes u, v and the normal right-handed: the normal (0,0,1) gives u = (1,0,0) and
    // v = (0,1,0).
    vDir = m_normal * uDir;
}

KRV::position plane::eval_position(double u, double v) const {
    vector3d du, dv;
    frame(du, dv);
    return m_root + u * du + v * dv;
}

namespace {
// A cone's growth of the section's scale per unit of v.
double cone_growth(const cone& c) {
    const double major = c.base().major_axis().len();
    // With sine 0.6, cosine 0.8 and major radius 2 this is 0.6 / 1.6 = 0.375, so one unit along
    // the axis takes the radius from 2 to 2.75. A zero cosine or radius gives no growth instead of
    // a division by zero.
    return c.cosine_angle() == 0.0 || major == 0.0 ? 0.0 : c.sine_angle() / (c.cosine_angle() * major);
}
} // namespace

param_box cone::box() const {
    param_box b;
    b.u = {0.0, k_twoPi};
    const double g = cone_growth(*this);
    // The section shrinks to a point where 1 + v * g is 0, and v ends there: a growth of 0.5 puts
    // the apex at v = -2. The other end keeps its default, as do both when there is no growth.
    if (g > 0.0) b.v.low = -1.0 / g;
    if (g < 0.0) b.v.high = -1.0 / g;
    return b;
}

KRV::position cone::eval_position(double u, double v) const {
    const double scale = 1.0 + v * cone_growth(*this);
    // The whole section is scaled about the centre, so an elliptical base keeps its ratio at every
    // v.
    return m_base.centre() + v * m_base.normal() + scale * (m_base.eval_position(u) - m_base.centre());
}

KRV::vector3d cone::eval_normal(double u, double v) const {
    const vector3d radial = m_base.eval_position(u) - m_base.centre();
    const vector3d minor = m_base.radius_ratio() * (m_base.normal() * m_base.major_axis());
    const vector3d du = (1.0 + v * cone_growth(*this)) * (-std::sin(u) * m_base.major_axis() + std::cos(u) * minor);
    const vector3d dv = m_base.normal() + cone_growth(*this) * radial;
    // The order of the product decides the side. On a cylinder with major axis x and normal z, at
    // u = 0, du runs along y and dv along z, so the normal is x, pointing outward.
    return (du * dv).unit();
}

// v is a latitude, from minus to plus a quarter turn, while u goes once round.
param_box sphere::box() const { return {{0.0, k_twoPi}, {-k_twoPi / 4, k_twoPi / 4}}; }

KRV::vector3d sphere::eval_normal(double u, double v) const {
    // Measured against the fixed x, y and z axes, as a sphere stores no axis. The vector already
    // has unit length.
    return {std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
}

KRV::position sphere::eval_position(double u, double v) const { return m_centre + m_radius * eval_normal(u, v); }

param_box torus::box() const { return {{0.0, k_twoPi}, {0.0, k_twoPi}}; }

KRV::vector3d torus::eval_normal(double u, double v) const {
    const vector3d x = frame_x(m_normal);
    const vector3d radial = std::cos(u) * x + std::sin(u) * (m_normal * x);
    // v = 0 points away from the axis and a quarter turn points along it.
    return std::cos(v) * radial + std::sin(v) * m_normal;
}

KRV::position torus::eval_position(double u, double v) const {
    const vector3d x = frame_x(m_normal);
    const vector3d radial = std::cos(u) * x + std::sin(u) * (m_normal * x);
    // The frame here must be the one eval_normal builds, or the tube would be offset from its own
    // centre circle. With radii 5 and 1, v = 0 lies 6 from the centre and half a turn lies 4 from
    // it.
    return m_centre + m_major * radial + m_minor * eval_normal(u, v);
}

void sphere::transform(const KRV::transf& t) {
    m_centre = m_centre * t;
    m_radius *= t.scale();
}

void torus::transform(const KRV::transf& t) {
    m_centre = m_centre * t;
    m_normal = (m_normal * t).unit();
    // Both radii are plain numbers that the transform of points and vectors does not reach, so
    // they take the scale here.
    m_major *= t.scale();
    m_minor *= t.scale();
}

void spline::transform(const KRV::transf& t) {
    for (KRV::position& p : m_points) p = p * t;
}

namespace {

// A spline's grid: its columns and rows, and the cell of (u, v) with the offsets in it.
struct spline_cell {
    // Zero columns in the default state tell the callers that there is nothing to evaluate.
    std::size_t columns = 0, rows = 0, i = 0, j = 0;
    double fu = 0.0, fv = 0.0;
};

// One parameter's cell (clamped to the grid) and its offset in the cell.
void locate(double t, std::size_t count, std::size_t& cell, double& offset) {
    cell = 0;
    offset = 0.0;
    // A single row or column has no cell to lie in, and count - 2 below would wrap for it.
    if (count < 2) return;
    const double top = static_cast<double>(count - 1);
    const double c = t > 0.0 ? std::min(t, top) : 0.0;
    // The last grid line belongs to the cell before it: with 4 columns and t = 3, the cell is 2
    // and the offset 1. Cell + 1 therefore stays inside the grid.
    cell = std::min(static_cast<std::size_t>(c), count - 2);
    offset = c - static_cast<double>(cell);
}

spline_cell cell_of(const spline& s, double u, double v) {
    spline_cell c;
    if (s.u_count() <= 0 || s.control_points().empty()) return c;
    c.columns = static_cast<std::size_t>(s.u_count());
    // Points left over after the last full row are ignored: 12 points, or 14, in 4 columns make 3
    // rows.
    c.rows = s.control_points().size() / c.columns;
    if (c.rows == 0) return {}; // fewer points than a row: nothing to evaluate
    locate(u, c.columns, c.i, c.fu);
    locate(v, c.rows, c.j, c.fv);
    return c;
}

} // namespace

param_box spline::box() const {
    // The parameters do not matter here; the call is for the checked grid size. A grid of 4 by 3
    // points gives u from 0 to 3 and v from 0 to 2.
    const spline_cell c = cell_of(*this, 0, 0);
    const auto top = [](std::size_t n) { return n == 0 ? 0.0 : static_cast<double>(n - 1); };
    return {{0.0, top(c.columns)}, {0.0, top(c.rows)}};
}

KRV::position spline::eval_position(double u, double v) const {
    const spline_cell c = cell_of(*this, u, v);
    if (c.columns == 0) return {};
    const auto at = [&](std::size_t di, std::size_t dj) {
        // A grid one point wide has no neighbour at + 1, so the single point is used twice and the
        // blend returns it unchanged.
        const std::size_t i = std::min(c.i + di, c.columns - 1), j = std::min(c.j + dj, c.rows - 1);
        // Rows are stored one after another, so column 1 of row 2 in a grid of 4 columns is point
        // 9. Subtracting the origin turns the point into a vector that can be weighted and summed.
        return m_points[j * c.columns + i] - position();
    };
    const vector3d low = (1 - c.fu) * at(0, 0) + c.fu * at(1, 0);
    const vector3d high = (1 - c.fu) * at(0, 1) + c.fu * at(1, 1);
    return position() + ((1 - c.fv) * low + c.fv * high);
}

KRV::vector3d spline::eval_normal(double u, double v) const {
    const spline_cell c = cell_of(*this, u, v);
    // A normal needs a direction each way, so a grid thinner than two points either way gets a
    // default vector.
    if (c.columns < 2 || c.rows < 2) return {};
    const auto at = [&](std::size_t di, std::size_t dj) { return m_points[(c.j + dj) * c.columns + c.i + di]; };
    // The slope along u is blended by the place in v, and the one along v by the place in u, as
    // differentiating the bilinear patch gives. No clamping is needed, since locate leaves room
    // for the + 1.
    const vector3d du = (1 - c.fv) * (at(1, 0) - at(0, 0)) + c.fv * (at(1, 1) - at(0, 1));
    const vector3d dv = (1 - c.fu) * (at(0, 1) - at(0, 0)) + c.fu * (at(1, 1) - at(1, 0));
    return (du * dv).unit();
}

// ---- use counts

void KRV::use_counted_entity::add() {
    // Taken before the count changes, so that rolling back restores the old count; the methods
    // below keep the same order.
    backup();
    ++m_uses;
}

void KRV::use_counted_entity::remove(bool loseIfUnused) {
    backup();
    // The count stops at zero. A call that finds it there already still loses the entity when
    // asked to.
    if (m_uses > 0) --m_uses;
    if (m_uses == 0 && loseIfUnused) lose();
}

void KRV::use_counted_entity::add_owner(ENTITY* owner, bool countUse) {
    backup();
    // The list keeps an owner once however often it is added, while the count below rises at each
    // counted call, so the two need not agree.
    m_owners.add(owner);
    if (countUse) ++m_uses;
}

void KRV::use_counted_entity::remove_owner(ENTITY* owner, bool countUse, bool loseIfUnused) {
    backup();
    m_owners.remove(owner);
    // Comes last because it may lose the entity, and by then the owner list must be up to date.
    if (countUse) remove(loseIfUnused);
}

void KRV::use_counted_entity::roll_assign(const ENTITY& from) {
    ENTITY::roll_assign(from);
    const auto& f = static_cast<const use_counted_entity&>(from);
    m_uses = f.m_uses;
    m_owners = f.m_owners;
}

bool KRV::use_counted_entity::first_time(ENTITY_LIST& done) {
    // Without this check, a curve shared by two edges and scaled by 2 would end up scaled by 4.
    // The caller passes the same list through the whole pass.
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
    // Reads into a variable first because C++ does not fix the order in which arguments are
    // evaluated. At most one read may stay inside the constructor call; the restore functions
    // below follow the same rule.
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
    // Dividing what remains, rather than multiplying the count, keeps the test free of overflow.
    // The sign is tested first, before the conversion to unsigned.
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
    // The base goes first, as a bare equation without limits, and restoring reads it into a
    // separate ellipse in the same place.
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
    // Stores the column count alone; the number of rows follows from the number of points.
    write_int(d.u_count());
    save_points(d.control_points());
}
void restore_def_into(spline& d) {
    const int u = read_int();
    std::vector<KRV::position> points = restore_points();
    // With 4 columns, 12 points pass and 10 are refused. Zero columns are accepted just for a
    // spline without points.
    if (u < 0 || (u == 0 && !points.empty()) || (u > 0 && points.size() % static_cast<std::size_t>(u) != 0))
        sys_error(KRV_ERR_STREAM_BAD_VALUE, "spline rows do not divide its control points");
    d = spline(u, std::move(points));
}

// A curve's limits follow its equation, and only when it has them, so that the records of
// unlimited curves keep their layout; a reader takes them when the record holds more.
void save_limits(const curve& c) {
    if (!c.limited()) return;
    write_real(c.range().low);
    write_real(c.range().high);
}
void restore_limits_into(curve& c) {
    // The end of the record here means that the curve was saved without limits, so it is left as
    // it is.
    if (KRV::require_restore_stream().peek() == KRV::value_kind::record_end) return;
    const double low = read_real();
    c.limit({low, read_real()});
}
// Surfaces store no limits; these empty overloads let the macro below make the same calls for
// curves and surfaces.
void save_limits(const surface&) {}
void restore_limits_into(surface&) {}

restore_def* APOINT_subclasses = nullptr;

} // namespace

// ---- APOINT

KRV_IDENTITY_DEF(APOINT, ENTITY, 1, APOINT_TYPE, "APOINT")

void APOINT::set_coords(const KRV::position& p) {
    backup();
    m_pos = p;
}

void APOINT::apply_transform(const KRV::transf& t, ENTITY_LIST& done) {
    // The backup happens inside first_time, so the position must not be touched before that call.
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
    // Copies the whole object and passes it to fixup_copy, whereas copy_data below builds a fresh
    // point from the position and carries over neither use count nor owners.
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
    // Done under the same first_time check, so a shared curve is reversed once at most, as the
    // first caller in the pass asks.
    if (negate) equation_for_update().negate();
}

void CURVE::limit(const param_range& limits) {
    backup();
    equation_for_update().limit(limits);
}

void CURVE::unlimit() {
    backup();
    equation_for_update().unlimit();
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
        save_limits(m_def);                                                                         \
    }                                                                                               \
    void Class::restore_common() {                                                                  \
        Base::restore_common();                                                                     \
        restore_def_into(m_def);                                                                    \
        restore_limits_into(m_def);                                                                 \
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

// Each line relies on the save_def, restore_def_into and limits overloads above for the class's
// equation. A record holds the class name at level 2, what the base saves, the equation and then
// any limits. A new class must also join the list in make_curve or make_surface to be made from an
// equation.
KRV_GEOMETRY_DEF(STRAIGHT, CURVE, STRAIGHT_TYPE, "STRAIGHT")
KRV_GEOMETRY_DEF(ELLIPSE, CURVE, ELLIPSE_TYPE, "ELLIPSE")
KRV_GEOMETRY_DEF(INTCURVE, CURVE, INTCURVE_TYPE, "INTCURVE")
KRV_GEOMETRY_DEF(PLANE, SURFACE, PLANE_TYPE, "PLANE")
KRV_GEOMETRY_DEF(CONE, SURFACE, CONE_TYPE, "CONE")
KRV_GEOMETRY_DEF(SPHERE, SURFACE, SPHERE_TYPE, "SPHERE")
KRV_GEOMETRY_DEF(TORUS, SURFACE, TORUS_TYPE, "TORUS")
KRV_GEOMETRY_DEF(SPLINE, SURFACE, SPLINE_TYPE, "SPLINE")

// ---- geometry from equations

namespace {
// The first of the classes whose equation `eq` is, holding a copy of it.
template <class Base, class... Classes, class Eq> Base* holding(const Eq& eq) {
    Base* made = nullptr;
    // The null pointer carries a type into the lambda and is not dereferenced. The fold below
    // calls this once per class, in the order listed.
    auto tryOne = [&](auto* tag) {
        using Class = std::remove_pointer_t<decltype(tag)>;
        // The first match wins, so an equation class derived from another would have to be listed
        // before it.
        if (made == nullptr)
            if (const auto* def = dynamic_cast<const typename Class::def_type*>(&eq)) made = new Class(*def);
    };
    (tryOne(static_cast<Classes*>(nullptr)), ...);
    // Null when the equation is of none of the listed classes.
    return made;
}
} // namespace

SURFACE* KRV::make_surface(const surface& equation) {
    return holding<SURFACE, PLANE, CONE, SPHERE, TORUS, SPLINE>(equation);
}

// The result holds its own copy of the equation, so later changes to the argument do not reach the
// entity.
CURVE* KRV::make_curve(const curve& equation) { return holding<CURVE, STRAIGHT, ELLIPSE, INTCURVE>(equation); }
