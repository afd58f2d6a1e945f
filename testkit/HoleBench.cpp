#include "testkit/HoleBench.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "platform/kernel/Builders.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Topology.h"

namespace {

const double c_turn = 2 * std::acos(-1.0);

bool OnAxis(const TQxProfilePoint& p) { return p.r == 0.0; }

// The circle at the point, with its one vertex at angle 0.
EDGE* Circle(const TQxProfilePoint& p) {
    auto* curve = new ELLIPSE(ellipse({0, 0, p.z}, {0, 0, 1}, {p.r, 0, 0}, 1.0));
    VERTEX* v = KRV::make_vertex(curve->equation().eval_position(0.0));
    return new EDGE(v, v, curve, 0.0, c_turn);
}

SURFACE* SurfaceOf(const TQxProfilePoint& a, const TQxProfilePoint& b) {
    if (a.z == b.z) {
        const KRV::vector3d normal(std::sin(a.tilt), 0.0, std::cos(a.tilt));
        return new PLANE(plane({0, 0, a.z}, normal));
    }
    // The base circle on the end off the axis; the sine and cosine of the half angle by the
    // segment's slope.
    const bool fromA = !OnAxis(a);
    const TQxProfilePoint& base = fromA ? a : b;
    const TQxProfilePoint& other = fromA ? b : a;
    const double dz = other.z - base.z, dr = other.r - base.r;
    const double length = std::sqrt(dz * dz + dr * dr);
    const ellipse circle({0, 0, base.z}, {0, 0, dz > 0 ? 1.0 : -1.0}, {base.r, 0, 0}, 1.0);
    return new CONE(cone(circle, dr / length, std::fabs(dz) / length));
}

} // namespace

TQxProfileBody::TQxProfileBody(const std::vector<TQxProfilePoint>& profile, bool reversedFaces) {
    if (profile.size() < 2) throw std::invalid_argument("a profile needs two points");
    // The edge at each point between two faces: a circle off the axis, the apex edge on it.
    std::vector<EDGE*> at(profile.size(), nullptr);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        if (!OnAxis(profile[i])) {
            at[i] = Circle(profile[i]);
            edges.push_back(at[i]);
            continue;
        }
        // A point on the axis after a cone or before one: the apex.
        const bool coneBefore = i > 0 && profile[i - 1].z != profile[i].z && !OnAxis(profile[i - 1]);
        const bool coneAfter = i + 1 < profile.size() && profile[i + 1].z != profile[i].z && !OnAxis(profile[i + 1]);
        if (coneBefore || coneAfter) {
            apex = KRV::make_vertex({0, 0, profile[i].z});
            apexEdge = new EDGE(apex, apex, nullptr, 0.0, 0.0);
            at[i] = apexEdge;
        }
    }
    if (apexEdge != nullptr) edges.push_back(apexEdge);
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const TQxProfilePoint& a = profile[i];
        const TQxProfilePoint& b = profile[i + 1];
        if (OnAxis(a) && OnAxis(b)) continue;
        auto* face = new FACE(SurfaceOf(a, b), FORWARD);
        // The face runs along the circle it starts on and against the one it ends on, so
        // each circle's two coedges are partners of opposite senses.
        for (auto [edge, sense] : {std::pair{at[i], REVERSED}, std::pair{at[i + 1], FORWARD}}) {
            if (edge == nullptr) continue;
            auto* loop = new LOOP;
            face->add_loop(loop);
            loop->add_coedge(new COEDGE(edge, sense));
        }
        faces.push_back(face);
    }
    std::vector<FACE*> order = faces;
    if (reversedFaces) order.assign(faces.rbegin(), faces.rend());
    body = KRV::make_body(order);
}

TQxProfileBody::~TQxProfileBody() {
    if (body != nullptr) body->lose();
}
