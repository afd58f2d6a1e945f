#pragma once

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"

// Kernel operations that change topology and tell the attributes. Each runs inside the API
// bracket (KRV::api_bracket) and records its changes, so one api_undo restores the model
// and the attributes exactly; a failed one changes nothing.
//
// Owner events go to the attributes directly on the entity concerned (nested attributes
// are their owners' affair), over a snapshot of the chain taken before the first call; an
// attribute that an earlier call lost or moved off the entity is passed by. Nothing lost
// during the calls is freed before they are all done. The kernel copies no attribute
// itself except in a model copy.

// Splits the edge at parameter `t` (strictly inside its range): the edge keeps the part
// before `t`; `newEdge`, on the same curve, takes the part after it, from a new vertex at
// `t`; each coedge gets a partner piece next to it in its loop or wire. Then, with the new
// piece in the model, split_owner(newEdge) on every attribute of the edge.
outcome api_split_edge(EDGE* edge, double t, EDGE*& newEdge);

// Splits a face with one loop along a new straight edge from vertex `a` to vertex `b` of
// that loop (not neighbours along it): the face keeps the part from b round to a, and
// `newFace` (same surface and sense, same shell) the part from a round to b. Then
// split_owner(newFace) on every attribute of the face.
outcome api_split_face(FACE* face, VERTEX* a, VERTEX* b, FACE*& newFace, EDGE*& newEdge);

// Merges: `deleted` (D) goes and `survivor` (S) takes its place. First merge_owner(D,
// false) on every attribute of S, then merge_owner(S, true) on every attribute of D, with
// both entities intact throughout; then the topology changes and D is lost with whatever
// attributes remain on it.
// Faces: each with one loop, sharing exactly one edge, which is lost with its coedges; D's
// other coedges take that edge's place in S's loop.
outcome api_merge_faces(FACE* survivor, FACE* deleted);
// Edges: on one curve, meeting at a vertex that has no other edge, with adjacent parameter
// ranges; S takes D's range and far vertex, the vertex between them is lost.
outcome api_merge_edges(EDGE* survivor, EDGE* deleted);
// Vertices: at one position and not joined by an edge; D's edges move to S.
outcome api_merge_vertices(VERTEX* survivor, VERTEX* deleted);

// Model copy: scans the entity (copy_scan; entities whose copyable() is false, attributes
// among them, are not carried), makes each copy with copy_data, fixes the copies' pointers
// (fix_pointers, which runs fix_common) and enlists them. No copy_owner calls.
outcome api_copy_entity(ENTITY* entity, ENTITY*& copy);
outcome api_copy_body(BODY* body, BODY*& copy);

// Copy notification, for operations and builders that make one entity from another:
// copy_owner(copy) on every attribute of `original`; nothing is copied by the kernel. Not a
// bracket of its own: call it inside the operation's.
void copy_attrib(ENTITY* original, ENTITY* copy);

// Transforms the entity's geometry (a shared curve, surface or point once), and calls
// trans_owner_list(t, done) on every attribute of every entity it reaches (topology, then
// the geometry when first transformed), where `done` holds the geometry already moved.
outcome api_transform_entity(ENTITY* entity, const KRV::transf& t);

// Replaces a face, edge or vertex with a free entity of the same kind: first
// replace_owner(replacement) on every attribute of `old`, both intact; then the
// replacement takes old's place (a face: old's loops and place in its shell, on its own
// surface; an edge with the same vertices: old's coedges; a vertex: old's edges), and old
// is lost with whatever attributes remain on it.
outcome api_replace_entity(ENTITY* old, ENTITY* replacement);

// Loses the entity (ENTITY::lose: its attributes, nested ones too, each with its owner and
// history still in place, then the entity and what it owns).
outcome api_del_entity(ENTITY* entity);

// For instance tracking (lose_all_instances_owned_by) when `instance`'s top-level owner
// is use-counted geometry: loses the instance when that geometry is used, and used only,
// by entities whose top-level owner is `owner` (geometry whose users are geometry is
// followed to their users); geometry that another body shares, or nobody uses, keeps it.
// True when the instance was lost.
bool lose_usecounted_owned_by(ENTITY* instance, ENTITY* owner);
