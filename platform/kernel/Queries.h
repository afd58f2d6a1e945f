#pragma once

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"

// Topology queries: each appends what the entity holds or touches to `list`, in a stable
// order (the body's lumps, shells, each shell's faces with their loops and coedges and then
// its wires, then the body's wires), each entity once. Each is one kernel call that the
// test hooks count (KRV::api_query); a null entity is refused before it counts.
outcome api_get_faces(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_edges(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_vertices(ENTITY* entity, ENTITY_LIST& list);
// The top-level owner (get_owner).
outcome api_get_owner(ENTITY* entity, ENTITY*& owner);

// Every topological entity of the entity's body part: the entity itself and what lies
// under it (lumps, shells, faces, loops, coedges, edges, vertices, wires), in the order above.
void get_topology(ENTITY* entity, ENTITY_LIST& list);

bool is_body(const ENTITY* e);
bool is_face(const ENTITY* e);
bool is_edge(const ENTITY* e);
bool is_coedge(const ENTITY* e);
bool is_vertex(const ENTITY* e);
// A body with lumps, no wires (in the body or its shells) and single-sided faces only,
// whose every edge has two coedges, or one: an open solid, as a solid from which a face
// was deleted (a sheet's faces are double-sided).
bool is_solid_body(const ENTITY* e);
// A body with wires and no lumps.
bool is_wire_body(const ENTITY* e);
