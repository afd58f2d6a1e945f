#pragma once

#include "platform/kernel/Geometry.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"

class ENTITY_LIST;

// The geometric questions the feature-orientation builders ask of curves, surfaces and
// coedges. Curves: straight lines, ellipses and polylines. Surface parameters from points
// and derivatives: planes and circular cylinders (a cone with sine 0 and ratio 1); other
// surfaces answer false there.
namespace KRV {

// The parameter of the curve's point nearest `p` (its foot of the perpendicular).
double curve_param(const curve& c, const position& p);
// The foot of the perpendicular from `p` on the curve (unbounded for lines).
position curve_point_perp(const curve& c, const position& p);
// The curve's first derivative at `t`.
vector3d curve_eval_deriv(const curve& c, double t);
// Reverses the curve's direction and parameter, in a kernel call of its own.
outcome negate_curve(CURVE* c);

// The surface parameters of the surface's point nearest `p`, and the first derivatives
// at (u, v). False for surfaces the stand-in does not parameterise.
bool surface_param(const surface& s, const position& p, double& u, double& v);
bool surface_eval_derivs(const surface& s, double u, double v, vector3d& du, vector3d& dv);
// The outward normal at (u, v), before any face sense (surface::eval_normal).
vector3d surface_eval_normal(const surface& s, double u, double v);

// `t` moved by whole periods into `range` when some such value lies in it (within the
// kernel's resolution); else `t` itself. A period of 0 leaves it as it is.
double param_into_range(double t, const param_range& range, double period);

// The edge's parameter (sense applied) of its curve's point nearest `p`; on a periodic
// curve the value, a whole number of periods away, inside the edge's range when one is.
double edge_param(const EDGE* e, const position& p);

} // namespace KRV

// A new curve entity with a copy of the curve's equation (geometry only); null for null.
namespace ZOV_COPY {
CURVE* make_copy(CURVE* curve);
}

// The position at the middle of the coedge's edge.
KRV::position coedge_mid_pos(const COEDGE* coedge);
// The coedge's direction at its parameter `t` (the edge's parameter, negated when the
// coedge runs against the edge), and the face's normal there (face sense applied).
KRV::vector3d coedge_param_dir(const COEDGE* coedge, double t);
KRV::vector3d coedge_param_norm(const COEDGE* coedge, double t);

// Free edges along the face's iso-parameter line: u_iso at constant v (u varies),
// v_iso at constant u, over the parameter range of the face's vertices, moved by `t`.
outcome api_face_u_iso(double v, FACE* face, const KRV::transf& t, ENTITY_LIST& edges);
outcome api_face_v_iso(double u, FACE* face, const KRV::transf& t, ENTITY_LIST& edges);
// Deletes an entity; a free edge goes with the vertices that no other edge uses.
outcome api_delent(ENTITY* entity);

// Whether `p` lies on the face's boundary, within the kernel's resolution; `hit` is the
// vertex it lies on, else the coedge, else null.
bool sg_point_on_boundary(const KRV::position& p, FACE* face, ENTITY*& hit);

// The surface's point at the middle of its parameter box; false, with `p` unchanged, when
// the box is unbounded on a side (an unbounded plane's, a cylinder's length).
bool surface_box_mid_pos(const surface& s, KRV::position& p);
