/*
 * Answers geometric questions about a model: which vertex lies near a point, where two curves
 * meet, and how far a point is from a vertex, edge or face. Each query refuses null entities first
 * and does its work inside KRV::api_query, where unsupported input ends in sys_error. Curves are
 * reduced to lines, circles or ovals, met as unbounded equations, and only then filtered by range,
 * stripped of repeats and sorted. Distances come from offering candidate points to one `nearest`,
 * which keeps the closest. In the vector arithmetic `%` is the dot product and `*` between two
 * vectors the cross product.
 */
#include "platform/kernel/Proximity.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/Queries.h"

namespace {

using KRV::position;
using KRV::vector3d;

// Code after a call relies on sys_error not returning: nearest_on_face casts to plane straight
// after its check.
void require(bool ok, const char* what) {
    if (!ok) sys_error(KRV_ERR_BAD_ARGUMENT, what);
}

// ---- curves as lines and circles

struct line {
    position root;
    vector3d dir; // unit
};
struct circle {
    position centre;
    vector3d normal; // unit
    double radius = 0.0;
};

// Empty for another curve type or a line without direction. The direction is passed on unscaled,
// so it has to be unit length already for the meet functions.
std::optional<line> as_line(const curve& c) {
    if (c.type() != straight_type) return std::nullopt;
    const auto& s = static_cast<const straight&>(c);
    if (s.direction().len() == 0.0) return std::nullopt;
    return line{s.root(), s.direction()};
}

std::optional<circle> as_circle(const curve& c) {
    if (c.type() != ellipse_type) return std::nullopt;
    const auto& e = static_cast<const ellipse&>(c);
    // The ratio is compared exactly, so an ellipse with ratio 0.9999 goes to as_oval, and no curve
    // is taken by both.
    if (e.radius_ratio() != 1.0 || e.major_axis().len() <= KRV::get_resabs() || e.normal().len() == 0.0) return std::nullopt;
    return circle{e.centre(), e.normal(), e.major_axis().len()};
}

// An ellipse that is no circle, in its own frame: along the major axis, across it in the
// plane (where the minor axis is `ratio` times the major), along the normal.
struct oval {
    position centre;
    vector3d u, v, n; // unit
    double radius = 0.0; // the major axis's length
    double ratio = 1.0;
    // Scaling the minor direction by 1 / ratio turns the oval into a circle of `radius`.
    vector3d to_round(const vector3d& d) const { return (d % u) * u + ((d % v) / ratio) * v + (d % n) * n; }
    // The inverse of to_round: with ratio 0.5, a step of 1 along v becomes 2 there and 1 again
    // here.
    vector3d from_round(const vector3d& d) const { return (d % u) * u + ((d % v) * ratio) * v + (d % n) * n; }
};

std::optional<oval> as_oval(const curve& c) {
    if (c.type() != ellipse_type) return std::nullopt;
    const auto& e = static_cast<const ellipse&>(c);
    const double a = e.major_axis().len();
    // Written as a negated test so that a NaN ratio is refused too; to_round divides by the ratio,
    // and the next step divides by `a`.
    if (e.radius_ratio() == 1.0 || !(e.radius_ratio() > 0.0) || a <= KRV::get_resabs() || e.normal().len() == 0.0)
        return std::nullopt;
    const vector3d u = e.major_axis() * (1.0 / a);
    // The minor axis's direction: square to both the normal and the major axis.
    const vector3d across = e.normal() * u;
    if (across.len() <= KRV::get_resnor()) return std::nullopt; // a normal along the major axis
    return oval{e.centre(), u, across.unit(), e.normal(), a, e.radius_ratio()};
}

// Two tests are needed: the height above the circle's plane, then the distance from its centre.
bool on_circle(const circle& c, const position& p) {
    const double tol = KRV::get_resabs();
    return std::fabs((p - c.centre) % c.normal) <= tol && std::fabs((p - c.centre).len() - c.radius) <= tol;
}

// Finds the point of each line closest to the other and accepts the pair only if they coincide, so
// skew lines give nothing. For the x axis and a line along y from (2, -1, 0), n is (0, 0, 1), the
// steps are 2 and 1, and both points are (2, 0, 0).
void meet(const line& a, const line& b, std::vector<position>& out) {
    const vector3d n = a.dir * b.dir;
    const double nn = n % n;
    // With unit directions this length is the sine of the angle between the lines. Leaving here
    // also keeps nn, the divisor below, away from zero.
    if (std::sqrt(nn) <= KRV::get_resnor()) return; // parallel or the same line
    const vector3d w = b.root - a.root;
    const position pa = a.root + (((w * b.dir) % n) / nn) * a.dir;
    const position pb = b.root + (((w * a.dir) % n) / nn) * b.dir;
    if (KRV::same_point(pa, pb)) out.push_back(pa + 0.5 * (pb - pa));
}

void meet(const line& l, const circle& c, std::vector<position>& out) {
    const double tol = KRV::get_resabs();
    // Zero when the line runs parallel to the circle's plane, since the plane's normal is then
    // square to it.
    const double across = l.dir % c.normal;
    if (std::fabs(across) > KRV::get_resnor()) { // through the circle's plane once
        const position p = l.root + (((c.centre - l.root) % c.normal) / across) * l.dir;
        if (on_circle(c, p)) out.push_back(p);
        return;
    }
    if (std::fabs((l.root - c.centre) % c.normal) > tol) return; // beside the plane
    // How far along the line its point nearest the centre lies; this needs a unit direction.
    const double foot = (c.centre - l.root) % l.dir;
    const position nearest = l.root + foot * l.dir;
    const double h = (nearest - c.centre).len();
    if (h > c.radius + tol) return;
    // A distance within tolerance of the radius, on either side, counts as one touching point. It
    // also keeps the square root below from a negative value.
    if (h >= c.radius - tol) {
        out.push_back(nearest); // touching
        return;
    }
    // Half the chord, by Pythagoras: radius 5 and distance 3 give 4, so the points lie 4 to each
    // side of `nearest`.
    const double half = std::sqrt(c.radius * c.radius - h * h);
    out.push_back(nearest - half * l.dir);
    out.push_back(nearest + half * l.dir);
}

// Tilted planes are reduced to a line against a circle; circles in one plane are solved from the
// triangle of the two radii and the distance between centres.
void meet(const circle& a, const circle& b, std::vector<position>& out) {
    const double tol = KRV::get_resabs();
    const vector3d axis = a.normal * b.normal;
    if (axis.len() > KRV::get_resnor()) {
        // The planes meet in a line, which lies in a's plane: its points on a, then on b.
        const double ha = a.normal % (a.centre - position()), hb = b.normal % (b.centre - position());
        // Solves for the point on both planes as a mix of the two normals. `det` is the squared
        // sine of the angle between the planes, not zero in this branch. Normals along x and y
        // with offsets 2 and 3 give ab = 0, det = 1 and the root (2, 3, 0).
        const double ab = a.normal % b.normal, det = 1.0 - ab * ab;
        const position root = position() + ((ha - hb * ab) / det) * a.normal + ((hb - ha * ab) / det) * b.normal;
        std::vector<position> onA;
        // The line lies in a's plane, so this call can give two points, one or none.
        meet(line{root, axis.unit()}, a, onA);
        for (const position& p : onA)
            if (on_circle(b, p)) out.push_back(p);
        return;
    }
    if (std::fabs((b.centre - a.centre) % a.normal) > tol) return; // parallel planes apart
    const vector3d between = b.centre - a.centre;
    const double d = between.len();
    // No points for circles with a common centre (the same circle included), circles too far
    // apart, or one lying inside the other. The first test also guards the division by d.
    if (d <= tol || d > a.radius + b.radius + tol || d < std::fabs(a.radius - b.radius) - tol) return;
    const vector3d x = between * (1.0 / d);
    // The distance from a's centre, towards b's, to the chord the circles share. Radii 3 and 4
    // with centres 5 apart give (25 + 9 - 16) / 10 = 1.8, and then h = 2.4.
    const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2.0 * d);
    // Circles that touch only within tolerance can put `along` slightly beyond a's radius, so the
    // difference is held at zero.
    const double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
    const position base = a.centre + along * x;
    if (h <= tol) {
        out.push_back(base);
        return;
    }
    const vector3d y = a.normal * x;
    out.push_back(base - h * y);
    out.push_back(base + h * y);
}

// Stretches the oval into a circle, meets the line with that, and shrinks the points back;
// stretching keeps lines straight and meeting points meeting. With radius 2 and ratio 0.5, a line
// along u at height 1 moves to height 2, touches at (0, 2), and comes back as (0, 1).
void meet(const line& l, const oval& o, std::vector<position>& out) {
    const vector3d dir = o.to_round(l.dir);
    std::vector<position> round;
    // Stretching changes the direction's length, so it is made unit again for the line and circle
    // case.
    meet(line{o.centre + o.to_round(l.root - o.centre), dir.unit()}, circle{o.centre, o.n, o.radius}, round);
    for (const position& p : round) out.push_back(o.centre + o.from_round(p - o.centre));
}

// The points where the equations meet, ignoring their ranges; false for a pair the kernel
// does not intersect.
bool meet_curves(const curve& a, const curve& b, std::vector<position>& out) {
    // Each curve fits at most one of the three forms. A degenerate line or circle fits none, so
    // its pair is refused like any other unsupported one.
    const auto la = as_line(a), lb = as_line(b);
    const auto ca = as_circle(a), cb = as_circle(b);
    const auto oa = as_oval(a), ob = as_oval(b);
    if (la && lb) meet(*la, *lb, out);
    else if (la && cb) meet(*la, *cb, out);
    else if (ca && lb) meet(*lb, *ca, out);
    else if (ca && cb) meet(*ca, *cb, out);
    else if (la && ob) meet(*la, *ob, out);
    else if (oa && lb) meet(*lb, *oa, out);
    else return false;
    // True with nothing added means that the pair is supported but does not meet.
    return true;
}

// The parameter of `p` on the curve, inside the curve's range when the curve runs there.
std::optional<double> param_within(const curve& c, const position& p) {
    // On a periodic curve the same point has many parameters, so the raw one is first brought
    // towards the range. The ends count as inside, with a little slack.
    const param_range r = c.range();
    const double t = KRV::param_into_range(KRV::curve_param(c, p), r, c.period());
    return r.contains(t, KRV::get_resabs()) ? std::optional<double>(t) : std::nullopt;
}

// ---- nearest points

struct nearest {
    position point;
    // Negative means that nothing has been considered yet; `point` has no meaning until then.
    double distance = -1.0;
    void consider(const position& candidate, const position& from) {
        const double d = (candidate - from).len();
        // Strictly less, so the first of equally near candidates stays.
        if (distance < 0.0 || d < distance) {
            point = candidate;
            distance = d;
        }
    }
};

// The ends are offered first, so an edge without a curve still gives an answer.
void nearest_on_edge(const EDGE* e, const position& p, nearest& best) {
    best.consider(e->start_pos(), p);
    best.consider(e->end_pos(), p);
    if (e->geometry() == nullptr) return;
    const double t = KRV::edge_param(e, p);
    // A foot beyond the range is off the edge: on a straight edge from 0 to 10 with the foot at
    // 12, the end at 10 is already the nearest.
    if (t >= e->start_param() && t <= e->end_param()) best.consider(e->eval_position(t), p);
}

// The coedges of a loop that have an edge, from its start round.
template <class Visit> void each_coedge(const LOOP* loop, Visit visit) {
    // Ends at a null link or on coming back to the start, so open and closed chains both work. The
    // link is read after the visit, so a visitor must leave it intact.
    for (COEDGE* c = loop->start(); c != nullptr;) {
        if (c->edge() != nullptr) visit(c);
        c = c->next();
        if (c == loop->start()) break;
    }
}

// Whether `q`, in the face's plane, lies inside the face: the crossings of a ray from it
// with the boundary (each edge walked as a polyline in its coedge's direction), counted
// over all loops, are odd.
bool inside_planar_face(const FACE* face, const plane& pl, const position& q) {
    vector3d du, dv;
    pl.frame(du, dv);
    // Coordinates are taken from `q`, which puts the ray's start at (0, 0) and the ray along
    // positive x.
    const auto flat = [&](const position& x) { return std::make_pair((x - q) % du, (x - q) % dv); };
    bool inside = false;
    const auto cross = [&](const position& from, const position& to) {
        const auto [x0, y0] = flat(from);
        const auto [x1, y1] = flat(to);
        // A vertex exactly on the ray counts as below it, so a boundary passing through is counted
        // once and an edge lying along the ray not at all; that also rules out dividing by zero.
        // From (2, -1) to (4, 3) the crossing is at x = 2.5, ahead of `q`, and flips the answer.
        if ((y0 > 0.0) != (y1 > 0.0) && x0 + (x1 - x0) * (0.0 - y0) / (y1 - y0) > 0.0) inside = !inside;
    };
    // Holes need no special case: a point inside one typically crosses the hole's loop once and
    // the outer loop once, which is even, hence outside.
    for (const LOOP* l = face->loop(); l != nullptr; l = l->next())
        each_coedge(l, [&](const COEDGE* c) {
            const EDGE* e = c->edge();
            const bool straightEdge = e->geometry() == nullptr || e->geometry()->equation().type() == straight_type;
            // Curved edges are judged by their chords. On a full circle 64 of them stray from the
            // arc by at most about 0.0012 of the radius.
            const int steps = straightEdge ? 1 : 64;
            const double t0 = e->start_param(), t1 = e->end_param();
            // Walking with the coedge makes each edge begin where the last one ended.
            position at = c->sense() == FORWARD ? e->start_pos() : e->end_pos();
            for (int i = 1; i <= steps; ++i) {
                const double f = static_cast<double>(i) / steps;
                const position next = e->eval_position(c->sense() == FORWARD ? t0 + f * (t1 - t0) : t1 - f * (t1 - t0));
                cross(at, next);
                at = next;
            }
        });
    return inside;
}

void nearest_on_face(const FACE* face, const position& p, nearest& best) {
    require(face->geometry() != nullptr && face->geometry()->equation().type() == plane_type,
            "distances are measured to planar faces only");
    const auto& pl = static_cast<const plane&>(face->geometry()->equation());
    // The perpendicular foot of `p` on the plane. If it lies within the face, no other point of
    // the face is nearer.
    const position foot = p - ((p - pl.root_point()) % pl.normal()) * pl.normal();
    // A face without loops is treated as its whole plane.
    if (face->loop() == nullptr || inside_planar_face(face, pl, foot)) {
        best.consider(foot, p);
        return;
    }
    // With the foot outside, the nearest point is on the boundary, perhaps on a hole's, so every
    // loop is tried.
    for (const LOOP* l = face->loop(); l != nullptr; l = l->next())
        each_coedge(l, [&](const COEDGE* c) { nearest_on_edge(c->edge(), p, best); });
}

} // namespace

outcome api_find_vertex(BODY* body, const KRV::position& p, VERTEX*& vertex, double tol) {
    // Cleared first, so a null body or no vertex within `tol` leaves it null; the latter is not an
    // error.
    vertex = nullptr;
    if (body == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    return KRV::api_query([&] {
        ENTITY_LIST topology;
        get_topology(body, topology);
        // Starts at the tolerance, and the first vertex may lie exactly on it. With tol 0.01 and
        // vertices at 0.01, 0.004 and 0.004, the second is returned.
        double best = tol;
        for (int i = 0; i < topology.count(); ++i) {
            auto* v = dynamic_cast<VERTEX*>(topology[i]);
            if (v == nullptr || v->geometry() == nullptr) continue;
            const double d = (v->geometry()->coords() - p).len();
            // On a tie the first in body order stays.
            if (vertex == nullptr ? d <= best : d < best) {
                best = d;
                vertex = v;
            }
        }
    });
}

outcome api_intersect_curves(CURVE* a, CURVE* b, std::vector<KRV::position>& points) {
    return api_intersect_curves(a, b, true, points);
}

outcome api_intersect_curves(CURVE* a, CURVE* b, bool bounded, std::vector<KRV::position>& points) {
    // Points are appended to what the caller already has, and only at the end, so an unsupported
    // pair adds nothing.
    if (a == nullptr || b == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    return KRV::api_query([&] {
        std::vector<position> found;
        require(meet_curves(a->equation(), b->equation(), found), "only lines, circles and lines with ellipses are intersected");
        // Each point is kept with its parameter on `a`, which is needed for the sort.
        std::vector<std::pair<double, position>> kept;
        for (const position& q : found) {
            const std::optional<double> ta =
                bounded ? param_within(a->equation(), q) : std::optional<double>(KRV::curve_param(a->equation(), q));
            // A bounded point has to lie within both curves' ranges; an unbounded one always
            // passes.
            if (!ta || (bounded && !param_within(b->equation(), q))) continue;
            const bool again = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return KRV::same_point(k.second, q); });
            if (!again) kept.emplace_back(*ta, q);
        }
        // The order runs along `a`, so swapping the two curves can change it.
        std::sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& k : kept) points.push_back(k.second);
    });
}

outcome api_entity_point_distance(ENTITY* entity, const KRV::position& p, KRV::position& closest, double& distance) {
    if (entity == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    return KRV::api_query([&] {
        // The results are copied out only after the search, so a refused entity leaves the
        // caller's values as they were.
        nearest best;
        if (const auto* v = dynamic_cast<const VERTEX*>(entity)) {
            require(v->geometry() != nullptr, "a vertex without a point");
            best.consider(v->geometry()->coords(), p);
        } else if (const auto* e = dynamic_cast<const EDGE*>(entity)) {
            nearest_on_edge(e, p, best);
        } else if (const auto* f = dynamic_cast<const FACE*>(entity)) {
            nearest_on_face(f, p, best);
        } else {
            require(false, "distances are measured to vertices, edges and faces");
        }
        closest = best.point;
        distance = best.distance;
    });
}

// Takes more than the overload above: a face that is not on a plane is measured to its boundary
// edges only, not to points inside it.
outcome api_entity_point_distance(ENTITY* entity, const KRV::position& p, double& distance) {
    if (entity == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    const auto* f = dynamic_cast<const FACE*>(entity);
    if (f == nullptr || (f->geometry() != nullptr && f->geometry()->equation().type() == plane_type)) {
        KRV::position closest;
        return api_entity_point_distance(entity, p, closest, distance);
    }
    return KRV::api_query([&] {
        nearest best;
        for (const LOOP* l = f->loop(); l != nullptr; l = l->next())
            each_coedge(l, [&](const COEDGE* c) { nearest_on_edge(c->edge(), p, best); });
        // Without this check a face with no edges would report the -1 start value as its distance.
        require(best.distance >= 0.0, "a face without a boundary");
        distance = best.distance;
    });
}
