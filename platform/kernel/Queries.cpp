/*
 * Answers which faces, edges and vertices an entity holds or touches, and sorts entities into
 * solids, wires and single kinds. One downward walk, collect_down, lists an entity's topology as
 * far as coedges; the face, edge and vertex listers read their answers off that list, or off the
 * links of an edge or vertex, which has no coedges below it. The listers append and do not look
 * for duplicates themselves, so listing each entity once rests on ENTITY_LIST::add. No state is
 * kept between calls.
 */
#include "platform/kernel/Queries.h"

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/EntityList.h"

namespace {

bool kind(const ENTITY* e, int type) { return e != nullptr && e->identity(1) == type; }

// A closed loop's coedges form a ring, so the walk stops on coming back to the start; an open
// chain stops at null. The test follows the step because the first coedge is itself the start.
void add_coedges_of_loop(const LOOP* loop, ENTITY_LIST& list) {
    COEDGE* c = loop->start();
    while (c != nullptr) {
        list.add(c);
        c = c->next();
        if (c == loop->start()) break;
    }
}

void add_face(FACE* f, ENTITY_LIST& list) {
    list.add(f);
    for (LOOP* l = f->loop(); l != nullptr; l = l->next()) {
        list.add(l);
        add_coedges_of_loop(l, list);
    }
}

// Unlike the loop walk, this one ends only at a null next(), so it relies on the wire's coedges
// forming an open chain.
void add_wire(WIRE* w, ENTITY_LIST& list) {
    list.add(w);
    for (COEDGE* c = w->coedge(); c != nullptr; c = c->next()) list.add(c);
}

void add_shell(SHELL* s, ENTITY_LIST& list) {
    list.add(s);
    for (FACE* f = s->face(); f != nullptr; f = f->next()) add_face(f, list);
    for (WIRE* w = s->wire(); w != nullptr; w = w->next()) add_wire(w, list);
}

void add_lump(LUMP* l, ENTITY_LIST& list) {
    list.add(l);
    for (SHELL* s = l->shell(); s != nullptr; s = s->next()) add_shell(s, list);
}

// The entity and every topological entity under it, down to coedges.
void collect_down(ENTITY* e, ENTITY_LIST& list) {
    // A coedge, edge or vertex matches none of the container types and is listed alone by the last
    // branch; null matches nothing and adds nothing.
    if (auto* b = dynamic_cast<BODY*>(e)) {
        list.add(b);
        for (LUMP* l = b->lump(); l != nullptr; l = l->next()) add_lump(l, list);
        for (WIRE* w = b->wire(); w != nullptr; w = w->next()) add_wire(w, list);
    } else if (auto* l = dynamic_cast<LUMP*>(e)) add_lump(l, list);
    else if (auto* s = dynamic_cast<SHELL*>(e)) add_shell(s, list);
    else if (auto* f = dynamic_cast<FACE*>(e)) add_face(f, list);
    else if (auto* lp = dynamic_cast<LOOP*>(e)) {
        list.add(lp);
        add_coedges_of_loop(lp, list);
    } else if (auto* w = dynamic_cast<WIRE*>(e)) add_wire(w, list);
    else if (e != nullptr) list.add(e);
}

void add_edge_of(const COEDGE* c, ENTITY_LIST& out) { out.add(c->edge()); }

template <class Visit> void each_coedge(const ENTITY_LIST& down, Visit visit) {
    for (int i = 0; i < down.count(); ++i)
        if (auto* c = dynamic_cast<COEDGE*>(down[i])) visit(c);
}

// Works downwards for containers and upwards for the rest: a vertex asks each of its edges, and an
// edge starts from its coedges. A coedge leads to its face through its loop, so a loop or a lone
// coedge also yields the face it bounds; a wire's coedge without a loop yields none.
void faces_of(ENTITY* entity, ENTITY_LIST& list) {
    ENTITY_LIST down;
    if (auto* v = dynamic_cast<VERTEX*>(entity)) {
        for (EDGE* e : v->edges()) faces_of(e, list);
        return;
    }
    if (auto* e = dynamic_cast<EDGE*>(entity)) e->coedges(down);
    else collect_down(entity, down);
    for (int i = 0; i < down.count(); ++i) {
        if (auto* f = dynamic_cast<FACE*>(down[i])) list.add(f);
        else if (auto* c = dynamic_cast<COEDGE*>(down[i]))
            if (c->loop() != nullptr && c->loop()->face() != nullptr) list.add(c->loop()->face());
    }
}

// Vertices and edges are answered directly, since the downward walk would list them alone and find
// no coedge to take an edge from.
void edges_of(ENTITY* entity, ENTITY_LIST& list) {
    if (auto* v = dynamic_cast<VERTEX*>(entity)) {
        for (EDGE* e : v->edges()) list.add(e);
        return;
    }
    if (auto* e = dynamic_cast<EDGE*>(entity)) {
        list.add(e);
        return;
    }
    ENTITY_LIST down;
    collect_down(entity, down);
    each_coedge(down, [&](COEDGE* c) { add_edge_of(c, list); });
}

void vertices_of(ENTITY* entity, ENTITY_LIST& list) {
    if (auto* v = dynamic_cast<VERTEX*>(entity)) {
        list.add(v);
        return;
    }
    ENTITY_LIST edges;
    edges_of(entity, edges);
    // The cast relies on edges_of adding nothing but edges. An edge that closes on itself offers
    // the same vertex as start and end.
    for (int i = 0; i < edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(edges[i]);
        list.add(e->start());
        list.add(e->end());
    }
}

// A query of the API: null is refused before the call counts.
outcome listing(void (*of)(ENTITY*, ENTITY_LIST&), ENTITY* entity, ENTITY_LIST& list) {
    if (entity == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    return KRV::api_query([&] { of(entity, list); });
}

} // namespace

void get_topology(ENTITY* entity, ENTITY_LIST& list) {
    // Gathered in a list of its own, then appended, so coedges come before edges and edges before
    // vertices.
    ENTITY_LIST down;
    collect_down(entity, down);
    list.add(down);
    ENTITY_LIST edges;
    if (entity != nullptr) edges_of(entity, edges);
    list.add(edges);
    ENTITY_LIST vertices;
    if (entity != nullptr) vertices_of(entity, vertices);
    list.add(vertices);
}

outcome api_get_faces(ENTITY* entity, ENTITY_LIST& list) { return listing(&faces_of, entity, list); }
outcome api_get_edges(ENTITY* entity, ENTITY_LIST& list) { return listing(&edges_of, entity, list); }
outcome api_get_vertices(ENTITY* entity, ENTITY_LIST& list) { return listing(&vertices_of, entity, list); }

outcome api_get_owner(ENTITY* entity, ENTITY*& owner) {
    // Cleared first, so a refused call leaves null and not the caller's old value.
    owner = nullptr;
    if (entity == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    owner = get_owner(entity);
    return outcome();
}

bool is_body(const ENTITY* e) { return kind(e, BODY_TYPE); }
bool is_face(const ENTITY* e) { return kind(e, FACE_TYPE); }
bool is_edge(const ENTITY* e) { return kind(e, EDGE_TYPE); }
bool is_coedge(const ENTITY* e) { return kind(e, COEDGE_TYPE); }
bool is_vertex(const ENTITY* e) { return kind(e, VERTEX_TYPE); }

bool is_solid_body(const ENTITY* e) {
    const auto* b = dynamic_cast<const BODY*>(e);
    if (b == nullptr || b->lump() == nullptr || b->wire() != nullptr) return false;
    ENTITY_LIST down;
    // The walk takes a non-const pointer but only reads the body. It also reaches wires held by
    // shells, which the test on the body's own wires misses.
    collect_down(const_cast<BODY*>(b), down);
    for (int i = 0; i < down.count(); ++i) {
        if (dynamic_cast<const WIRE*>(down[i]) != nullptr) return false;
        const auto* f = dynamic_cast<const FACE*>(down[i]);
        if (f != nullptr && f->sides() == DOUBLE_SIDED) return false;
    }
    ENTITY_LIST edges;
    edges_of(const_cast<BODY*>(b), edges);
    for (int i = 0; i < edges.count(); ++i) {
        ENTITY_LIST coedges;
        static_cast<EDGE*>(edges[i])->coedges(coedges);
        // Two coedges are an edge shared by two face boundaries, one is the rim of an opening. An
        // edge where three faces meet has three and makes the body no solid.
        if (coedges.count() != 1 && coedges.count() != 2) return false;
    }
    return true;
}

bool is_wire_body(const ENTITY* e) {
    const auto* b = dynamic_cast<const BODY*>(e);
    return b != nullptr && b->wire() != nullptr && b->lump() == nullptr;
}
