#pragma once

#include <vector>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"

// Where things are: a body's vertex at a point, where two curves meet, and how far a point
// lies from an entity. Each is one kernel query (KRV::api_query: the test hooks count it);
// null arguments are refused with KRV_ERR_NULL_ARGUMENT before it counts.

// The vertex of `body` within `tol` of `p` (the nearest when several are, the first in body
// order of equally near ones); null, and success, when none is.
outcome api_find_vertex(BODY* body, const KRV::position& p, VERTEX*& vertex, double tol = KRV::get_resabs());

// The points where the two curves meet within their ranges (curve::range: the limits, else
// the whole curve), each once, in the order of `a`'s parameter. Lines and circles (ellipses
// of ratio 1), in any position, and a line with an ellipse of any ratio; curves that run
// together along a stretch meet in no isolated point and give none. Other curves (an
// ellipse that is no circle with a circle or another ellipse among them), and lines
// without a direction or circles without a radius or normal: KRV_ERR_BAD_ARGUMENT.
outcome api_intersect_curves(CURVE* a, CURVE* b, std::vector<KRV::position>& points);
// The same, within the ranges when `bounded`, else over the whole curves (a line without
// end, a full circle).
outcome api_intersect_curves(CURVE* a, CURVE* b, bool bounded, std::vector<KRV::position>& points);

// The point of `entity` nearest `p`, and its distance: a vertex; an edge (the nearest of
// its curve's foot, when inside the edge, and its ends); a face on a plane (the foot when
// it falls inside the face, else the nearest point of its boundary). Other entities, and
// faces on other surfaces: KRV_ERR_BAD_ARGUMENT.
outcome api_entity_point_distance(ENTITY* entity, const KRV::position& p, KRV::position& closest, double& distance);

// The distance alone, for any face of the stand-in's surfaces: as above for vertices,
// edges and planar faces; a face on any other surface answers the distance to the nearest
// point of its boundary (the stand-in tests containment on planes only), which is the
// face's distance whenever that point lies on the boundary.
outcome api_entity_point_distance(ENTITY* entity, const KRV::position& p, double& distance);
