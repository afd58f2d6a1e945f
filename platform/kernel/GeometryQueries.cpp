/*
 * Finds the parameters of points on curves and surfaces, and the points, directions and normals at
 * given parameters. Curve queries branch on the equation's type code; edge and coedge queries
 * build on them by converting between coedge, edge and curve parameters. Surface parameters are
 * worked out for planes and circular cylinders alone, which also limits the faces that the
 * iso-line and coedge-normal functions accept. Functions returning an outcome check their
 * arguments first and then make their changes inside api_bracket.
 */
#include "platform/kernel/GeometryQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Vectors.h"

namespace {

using KRV::position;
using KRV::vector3d;

// An ellipse's minor axis, as its equation builds it.
vector3d minor_axis(const ellipse& e) { return e.radius_ratio() * (e.normal() * e.major_axis()); }

// Dividing each dot product by its axis's squared length recovers sin t and cos t, so unequal axes
// do not skew the angle. With major (2,0,0) and minor (0,1,0), the point (0,1,0) gives atan2(1, 0)
// = pi/2. The result lies in [-pi, pi], not the ellipse's natural [0, 2 pi]; edge_param shifts it
// afterwards.
double ellipse_param(const ellipse& e, const position& p) {
    const vector3d d = p - e.centre();
    const vector3d minor = minor_axis(e);
    const double mm = minor % minor, MM = e.major_axis() % e.major_axis();
    if (mm == 0.0 || MM == 0.0) return 0.0;
    return std::atan2((d % minor) / mm, (d % e.major_axis()) / MM);
}

// The parameter of the foot on segment i of a polyline (clamped to the segment).
double segment_param(const position& a, const position& b, const position& p) {
    const vector3d ab = b - a;
    const double len2 = ab % ab;
    return len2 == 0.0 ? 0.0 : std::clamp(((p - a) % ab) / len2, 0.0, 1.0);
}

// Tries the foot on every segment and keeps the nearest. For points (0,0), (2,0), (2,2) and p =
// (3,1), segment 0 clamps to (2,0) at distance 1.41, segment 1 gives f = 0.5 at distance 1, so the
// result is 1.5.
double intcurve_param(const intcurve& c, const position& p) {
    const std::vector<position>& pts = c.points();
    if (pts.size() < 2) return 0.0;
    double best = 0.0, bestDist = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double f = segment_param(pts[i], pts[i + 1], p);
        const double d = (c.eval_position(static_cast<double>(i) + f) - p).len();
        // The strict comparison keeps the earliest segment on a tie, so the shared end point of a
        // closed polyline yields 0, not the last parameter.
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<double>(i) + f;
        }
    }
    return best;
}

// The result points into `s` and lives no longer than it does. Both tests are exact: a tiny sine
// or a ratio slightly off 1 gives null.
const cone* circular_cylinder(const surface& s) {
    if (s.type() != cone_type) return nullptr;
    const auto& c = static_cast<const cone&>(s);
    return c.cylinder() && c.base().radius_ratio() == 1.0 ? &c : nullptr;
}

} // namespace

double KRV::curve_param(const curve& c, const position& p) {
    switch (c.type()) {
    case straight_type: {
        const auto& s = static_cast<const straight&>(c);
        // The direction is unit length, so the dot product is already the parameter.
        return (p - s.root()) % s.direction();
    }
    case ellipse_type: return ellipse_param(static_cast<const ellipse&>(c), p);
    case intcurve_type: return intcurve_param(static_cast<const intcurve&>(c), p);
    default: return 0.0;
    }
}

KRV::position KRV::curve_point_perp(const curve& c, const position& p) { return c.eval_position(curve_param(c, p)); }

// The derivative is not normalised: a circle's has the length of its radius, a polyline's the
// length of the segment. Callers wanting a direction take unit() themselves.
KRV::vector3d KRV::curve_eval_deriv(const curve& c, double t) {
    switch (c.type()) {
    case straight_type: return static_cast<const straight&>(c).direction();
    case ellipse_type: {
        const auto& e = static_cast<const ellipse&>(c);
        return -std::sin(t) * e.major_axis() + std::cos(t) * minor_axis(e);
    }
    case intcurve_type: {
        const std::vector<position>& pts = static_cast<const intcurve&>(c).points();
        if (pts.size() < 2) return {};
        // The size check above keeps this unsigned subtraction from wrapping. Clamping gives the
        // last point the segment before it: with 4 points, t = 3 uses segment 2. At an inner point
        // the following segment is used.
        const double last = static_cast<double>(pts.size() - 2);
        const auto i = static_cast<std::size_t>(std::clamp(std::floor(t), 0.0, last));
        return pts[i + 1] - pts[i];
    }
    default: return {};
    }
}

outcome KRV::negate_curve(CURVE* c) {
    if (c == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    return api_bracket([&] {
        ENTITY_LIST done;
        // The list is new and empty, so the once-per-list test cannot skip the curve; the final
        // argument asks for the reversal.
        c->apply_transform(transf(), done, true);
    });
}

// Returns false with u and v at zero for other surfaces. A point off a plane is dropped onto it
// along the normal. On a cylinder u comes from atan2 and may be negative: a quarter turn before
// the major axis is -pi/2, although the box runs over [0, 2 pi].
bool KRV::surface_param(const surface& s, const position& p, double& u, double& v) {
    u = v = 0.0;
    if (s.type() == plane_type) {
        const auto& pl = static_cast<const plane&>(s);
        vector3d du, dv;
        pl.frame(du, dv);
        u = (p - pl.root_point()) % du;
        v = (p - pl.root_point()) % dv;
        return true;
    }
    if (const cone* c = circular_cylinder(s)) {
        u = ellipse_param(c->base(), p);
        v = (p - c->base().centre()) % c->base().normal();
        return true;
    }
    return false;
}

// The v argument is unnamed because neither derivative depends on it: a plane's are constant, and
// a cylinder's section keeps its size along the axis.
bool KRV::surface_eval_derivs(const surface& s, double u, double, vector3d& du, vector3d& dv) {
    du = dv = vector3d();
    if (s.type() == plane_type) {
        static_cast<const plane&>(s).frame(du, dv);
        return true;
    }
    if (const cone* c = circular_cylinder(s)) {
        du = curve_eval_deriv(c->base(), u);
        dv = c->base().normal();
        return true;
    }
    return false;
}

KRV::vector3d KRV::surface_eval_normal(const surface& s, double u, double v) { return s.eval_normal(u, v); }

double KRV::param_into_range(double t, const param_range& range, double period) {
    if (!(period > 0.0) || !std::isfinite(range.low) || !std::isfinite(t)) return t;
    // The value in [low, low + period), or a period lower when that one falls past the
    // high end and the lower one does not (a point at the seam, just below low).
    const double tol = get_resabs();
    // fmod keeps the sign of its first argument, so a period is added and the remainder taken
    // again. With low 0, period 2 pi and t = -pi/2, this gives 3 pi/2.
    double moved = range.low + std::fmod(std::fmod(t - range.low, period) + period, period);
    if (moved > range.high + tol && moved - period >= range.low - tol) moved -= period;
    // A value that fits nowhere in the range comes back unshifted, so a caller can still see that
    // it lies outside.
    return range.contains(moved, tol) ? moved : t;
}

// param_on_curve is applied here from curve to edge and in curve_param_of_coedge from edge to
// curve, so the two rely on it being its own inverse. A missing edge or geometry gives 0, which
// can also be a real parameter.
double KRV::edge_param(const EDGE* e, const position& p) {
    if (e == nullptr || e->geometry() == nullptr) return 0.0;
    const curve& eq = e->geometry()->equation();
    return param_into_range(e->param_on_curve(curve_param(eq, p)), {e->start_param(), e->end_param()}, eq.period());
}

// The copy is a separate entity that starts unused, even when `c` is shared.
CURVE* ZOV_COPY::make_copy(CURVE* c) { return c == nullptr ? nullptr : KRV::make_curve(c->equation()); }

// Halfway in parameter, not in length: a polyline edge over [0, 3] gives the middle of its second
// segment. The coedge's sense does not affect the result.
KRV::position coedge_mid_pos(const COEDGE* coedge) {
    const EDGE* e = coedge != nullptr ? coedge->edge() : nullptr;
    return e == nullptr ? KRV::position() : e->eval_position(0.5 * (e->start_param() + e->end_param()));
}

namespace {
// The curve's parameter at a coedge's parameter `t`.
double curve_param_of_coedge(const COEDGE* coedge, double t) {
    // A reversed coedge runs over the negated edge parameters: t = -0.5 on it is 0.5 on the edge.
    // There is no null check here, so callers must have tested the edge.
    return coedge->edge()->param_on_curve(coedge->sense() == REVERSED ? -t : t);
}
} // namespace

KRV::vector3d coedge_param_dir(const COEDGE* coedge, double t) {
    const EDGE* e = coedge != nullptr ? coedge->edge() : nullptr;
    if (e == nullptr || e->geometry() == nullptr) return {};
    // Two reversals cancel, so the curve's direction is flipped only when exactly one of coedge
    // and edge is reversed.
    const bool against = (coedge->sense() == REVERSED) != (e->sense() == REVERSED);
    const KRV::vector3d d = KRV::curve_eval_deriv(e->geometry()->equation(), curve_param_of_coedge(coedge, t)).unit();
    return against ? -d : d;
}

// Goes from the coedge parameter to a point on the curve, then to (u, v) on the face's surface.
// The zero vector means that something was missing or that surface_param does not handle the
// surface.
KRV::vector3d coedge_param_norm(const COEDGE* coedge, double t) {
    const EDGE* e = coedge != nullptr ? coedge->edge() : nullptr;
    const FACE* face = coedge != nullptr && coedge->loop() != nullptr ? coedge->loop()->face() : nullptr;
    if (e == nullptr || e->geometry() == nullptr || face == nullptr || face->geometry() == nullptr) return {};
    const KRV::position p = e->geometry()->equation().eval_position(curve_param_of_coedge(coedge, t));
    double u = 0, v = 0;
    const surface& s = face->geometry()->equation();
    if (!KRV::surface_param(s, p, u, v)) return {};
    const KRV::vector3d n = KRV::surface_eval_normal(s, u, v);
    return face->sense() == REVERSED ? -n : n;
}

namespace {

// The range of one surface parameter over the face's vertices ([0, 1] without any).
void vertex_range(FACE* face, bool wantU, double& lo, double& hi) {
    // The limits start crossed so that the first vertex sets both; if they are still crossed at
    // the end, no vertex was found.
    lo = std::numeric_limits<double>::max();
    hi = -lo;
    const surface& s = face->geometry()->equation();
    for (LOOP* l = face->loop(); l != nullptr; l = l->next()) {
        COEDGE* c = l->start();
        for (COEDGE* k = c; k != nullptr;) {
            double u = 0, v = 0;
            // The returned flag can be ignored because face_iso has already turned away surfaces
            // that surface_param does not handle.
            KRV::surface_param(s, k->edge()->start()->geometry()->coords(), u, v);
            lo = std::min(lo, wantU ? u : v);
            hi = std::max(hi, wantU ? u : v);
            k = k->next();
            if (k == c) break;
        }
    }
    if (lo > hi) {
        lo = 0.0;
        hi = 1.0;
    }
}

// An iso line of the face: `fixed` is the value of the parameter held (u when holdU).
outcome face_iso(bool holdU, double fixed, FACE* face, const KRV::transf& t, ENTITY_LIST& edges) {
    if (face == nullptr || face->geometry() == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    const surface& s = face->geometry()->equation();
    if (s.type() != plane_type && circular_cylinder(s) == nullptr) return outcome(KRV_ERR_BAD_ARGUMENT);
    double lo = 0, hi = 0;
    // The range wanted is that of the parameter that varies. For a plane face with corners (0,0)
    // and (4,3) and v held at 1, u spans 0 to 4 and the line runs from (0,1) to (4,1). It is not
    // trimmed to the loops.
    vertex_range(face, !holdU, lo, hi);
    // Along a cylinder's circle the varying parameter is an angle: the whole circle.
    const bool circle = !holdU && s.type() != plane_type;
    if (circle) {
        lo = 0.0;
        hi = 6.283185307179586;
    }
    // Written as a negated comparison so that a NaN range is refused along with one too short to
    // make an edge.
    if (!(hi - lo > KRV::get_resabs())) return outcome(KRV_ERR_BAD_ARGUMENT);
    return KRV::api_bracket([&] {
        auto at = [&](double w) { return (holdU ? s.eval_position(fixed, w) : s.eval_position(w, fixed)) * t; };
        const KRV::position a = at(lo), b = at(hi);
        if (circle) {
            const cone* c = circular_cylinder(s);
            ellipse e = c->base();
            // The transform comes first because the centre and normal read on the next line must
            // be the moved ones.
            e.transform(t);
            auto* arc = new ELLIPSE(ellipse(e.centre() + fixed * e.normal(), e.normal(), e.major_axis(), 1.0));
            auto* v = new VERTEX(new APOINT(a));
            // The same vertex serves as start and end, which closes the circle at angle 0.
            edges.add(new EDGE(v, v, arc, lo, hi));
        } else {
            edges.add(KRV::make_straight_edge(new VERTEX(new APOINT(a)), new VERTEX(new APOINT(b))));
        }
    });
}

} // namespace

outcome api_face_u_iso(double v, FACE* face, const KRV::transf& t, ENTITY_LIST& edges) {
    return face_iso(false, v, face, t, edges);
}

outcome api_face_v_iso(double u, FACE* face, const KRV::transf& t, ENTITY_LIST& edges) {
    return face_iso(true, u, face, t, edges);
}

outcome api_delent(ENTITY* entity) {
    if (entity == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    return KRV::api_bracket([&] {
        auto* edge = dynamic_cast<EDGE*>(entity);
        if (edge == nullptr || edge->coedge() != nullptr) {
            entity->lose();
            return;
        }
        // The ends are read before the edge is lost and tested after it, so that a vertex still
        // used by another edge survives. A closed edge lists its vertex twice; the is_lost test
        // stops a second loss.
        VERTEX* ends[] = {edge->start(), edge->end()};
        edge->lose();
        for (VERTEX* v : ends)
            if (v != nullptr && !v->is_lost() && v->edges().empty()) v->lose();
    });
}

// `hit` receives a vertex or a coedge. A vertex wins over any coedge, even one in an earlier loop,
// so a coedge match is only remembered until all loops are searched.
bool sg_point_on_boundary(const KRV::position& p, FACE* face, ENTITY*& hit) {
    hit = nullptr;
    if (face == nullptr) return false;
    const double tol = KRV::get_resabs();
    ENTITY* onCoedge = nullptr;
    for (LOOP* l = face->loop(); l != nullptr; l = l->next()) {
        COEDGE* first = l->start();
        for (COEDGE* c = first; c != nullptr;) {
            EDGE* e = c->edge();
            for (VERTEX* v : {e->start(), e->end()})
                if (KRV::same_point(v->geometry()->coords(), p, tol)) {
                    hit = v;
                    return true;
                }
            if (onCoedge == nullptr && e->geometry() != nullptr) {
                const double s = KRV::edge_param(e, p);
                const double lo = std::min(e->start_param(), e->end_param());
                const double hi = std::max(e->start_param(), e->end_param());
                // edge_param gives a parameter even for a point far from the edge, so the distance
                // test is what confirms contact.
                if (s >= lo - tol && s <= hi + tol && KRV::same_point(e->eval_position(s), p, tol)) onCoedge = c;
            }
            c = c->next();
            if (c == first) break;
        }
    }
    hit = onCoedge;
    return hit != nullptr;
}

// Needs all four bounds finite; otherwise it returns false and leaves `p` untouched, as for an
// unbounded plane. A box of u [0, 4] and v [0, 2] is evaluated at (2, 1).
bool surface_box_mid_pos(const surface& s, KRV::position& p) {
    const param_box box = s.box();
    for (const param_range* r : {&box.u, &box.v})
        if (!std::isfinite(r->low) || !std::isfinite(r->high)) return false;
    p = s.eval_position(0.5 * (box.u.low + box.u.high), 0.5 * (box.v.low + box.v.high));
    return true;
}
