/*
 * Builds, links, stores, copies and takes apart the topology from body down to vertex. Each class
 * lists its stored members once in fields(), and the save, restore, copy, scan and fix operations
 * each walk that list in the same order. Restore and copy cannot link children yet, so they leave
 * indexes in the pending vector and in the pointer members; fix_common later turns these into real
 * links through the same add functions that construction uses. Parent, next and partner links are
 * not stored but rebuilt in that step. Loss runs the other way, with unhook undoing the links.
 */
#include "platform/kernel/Topology.h"

#include <algorithm>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/kernel/TopologyLinks.h"

namespace KRV {

// fix_common normally frees the vector; this covers an entity destroyed before it was fixed.
topology_entity::~topology_entity() { delete m_pending; }

// Made on first use, so that entities that are never restored or copied carry only a null pointer.
// It holds each child list as a count followed by that many indexes.
std::vector<int>& topology_entity::pending() {
    if (m_pending == nullptr) m_pending = new std::vector<int>;
    return *m_pending;
}

} // namespace KRV

using KRV::topo_links;

namespace {

// The next child of a list: plain lists end at null, a loop's ring ends back at its start.
template <class C, class P> C* next_child(const P*, C* c) { return c->next(); }
// Without the test against the start, every walk over a closed loop would run forever.
COEDGE* next_child(const LOOP* loop, COEDGE* c) { return c->next() == loop->start() ? nullptr : c->next(); }

template <class P, class C> int list_length(const P* parent, C* head) {
    int n = 0;
    for (C* c = head; c != nullptr; c = next_child(parent, c)) ++n;
    return n;
}

// The two-valued enumerations (senses, sides) as stored.
template <class E> E to_flag(int s) {
    // Checked before the cast, so that a damaged stream cannot put a third value into a two-valued
    // enumeration.
    if (s != 0 && s != 1) sys_error(KRV_ERR_STREAM_BAD_VALUE, "sense or sides out of range");
    return static_cast<E>(s);
}

// The operations over a class's field description. A field is a child list (head member
// and the parent's add function), a pointer (member and what registering the target
// means), or a plain value. A trailing field (a value with its default, or a list) comes
// last and is stored only when it differs from its default (is not empty), so that the
// records of entities that do not use it keep the layout they had before it; a reader
// takes it when the record holds more. Only the save and the restore tell trailing fields
// apart (TrailingAsPlain).
template <class Op, class Self> struct TrailingAsPlain {
    // Calls the derived operation's own list(), even for an empty list. A copy therefore records a
    // count of 0 where a restored record may have nothing at all; FixOp::list accepts both.
    template <class C, class Add> void trailing_list(C* Self::*head, Add add) { static_cast<Op*>(this)->list(head, add); }
    template <class V> void trailing(V Self::*field, V) { static_cast<Op*>(this)->value(field); }
};

template <class Self> struct SaveOp {
    const Self* self;
    template <class C, class Add> void list(C* Self::*head, Add) {
        // Three children are stored as the int 3 and three pointers, an empty list as the int 0
        // alone.
        write_int(list_length(self, self->*head));
        for (C* c = self->*head; c != nullptr; c = next_child(self, c)) write_ptr(c);
    }
    template <class T, class Hook> void pointer(T* Self::*field, Hook) { write_ptr(self->*field); }
    template <class E> void value(E Self::*field) { write_int(self->*field); }
    // Overload resolution prefers this non-template for double members; the template above takes
    // the enumerations and stores them as ints.
    void value(double Self::*field) { write_real(self->*field); }
    template <class C, class Add> void trailing_list(C* Self::*head, Add add) {
        // An empty trailing list writes not even a count, since any value before the record end
        // would be taken for it on restore.
        if (self->*head != nullptr) list(head, add);
    }
    template <class V> void trailing(V Self::*field, V byDefault) {
        if (self->*field != byDefault) value(field);
    }
};

template <class Self> struct RestoreOp {
    Self* self;
    std::vector<int>& pending;
    template <class C, class Add> void list(C* Self::*, Add) {
        // The children may not be restored yet, so only their indexes are noted. A body with lumps
        // 4 and 7 and no wires leaves 2, 4, 7, 0 in pending.
        KRV::restore_stream& rs = KRV::require_restore_stream();
        const int n = rs.get_count(1);
        // get_count passes negative numbers through unchanged, so they have to be refused here.
        if (n < 0) sys_error(KRV_ERR_STREAM_BAD_VALUE, "negative count of children");
        pending.push_back(n);
        for (int i = 0; i < n; ++i) pending.push_back(rs.get_ptr());
    }
    // The member holds an encoded index, not an address, until FixOp::pointer replaces it.
    template <class T, class Hook> void pointer(T* Self::*field, Hook) { self->*field = read_ptr<T>(); }
    template <class E> void value(E Self::*field) { self->*field = to_flag<E>(read_int()); }
    void value(double Self::*field) { self->*field = read_real(); }
    // Tells a present trailing field from an absent one only by the record end that follows, so
    // nothing else may be stored between the last field and that marker.
    static bool more() { return KRV::require_restore_stream().peek() != KRV::value_kind::record_end; }
    template <class C, class Add> void trailing_list(C* Self::*head, Add add) {
        if (more()) list(head, add);
    }
    template <class V> void trailing(V Self::*field, V byDefault) {
        // Set first, so a record without the field still leaves a defined value.
        self->*field = byDefault;
        if (more()) value(field);
    }
};

// Produces the same state as a restore, with indexes into `entities` in place of links, so that
// one fix step serves both. The original is only read.
template <class Self> struct CopyOp : TrailingAsPlain<CopyOp<Self>, Self> {
    const Self* from;
    Self* copy;
    const ENTITY_LIST& entities;
    std::vector<int>& pending;
    template <class C, class Add> void list(C* Self::*head, Add) {
        pending.push_back(list_length(from, from->*head));
        // Uses the walk and the order of list_length, so the count pushed before it matches the
        // number of indexes.
        for (C* c = from->*head; c != nullptr; c = next_child(from, c)) pending.push_back(entities.lookup(c));
    }
    template <class T, class Hook> void pointer(T* Self::*field, Hook) {
        copy->*field = KRV::copy_ptr<T>(entities, from->*field);
    }
    template <class V> void value(V Self::*field) { copy->*field = from->*field; }
};

template <class Self> struct ScanOp : TrailingAsPlain<ScanOp<Self>, Self> {
    const Self* self;
    ENTITY_LIST& entities;
    SCAN_TYPE reason;
    template <class C, class Add> void list(C* Self::*head, Add) {
        // Offers the direct children and, below, the pointer targets to the list; plain values
        // refer to no entity and add nothing.
        for (C* c = self->*head; c != nullptr; c = next_child(self, c)) scan_add(entities, c, reason);
    }
    template <class T, class Hook> void pointer(T* Self::*field, Hook) { scan_add(entities, self->*field, reason); }
    template <class V> void value(V Self::*) {}
};

// Pointers are resolved and registered with their targets; children are checked to be
// free and joined to this parent in the saved order.
template <class Self> struct FixOp : TrailingAsPlain<FixOp<Self>, Self> {
    Self* self;
    const ENTITY_ARRAY& array;
    const std::vector<int>* pending;
    std::size_t at = 0;
    template <class C, class Add> void list(C* Self::*, Add add) {
        // Reached with nothing left when a restored record had no trailing list; the list then
        // stays empty.
        if (pending == nullptr || at >= pending->size()) return;
        // `at` is one cursor shared by all lists of the entity, so the lists must be visited in
        // the order in which they were pushed. With 2, 4, 7, 0 the first list takes three entries
        // and the second starts at the 0.
        const int n = (*pending)[at++];
        for (int i = 0; i < n && at < pending->size(); ++i) {
            C* c = read_array_as<C>(array, KRV::index_as_ptr<ENTITY>((*pending)[at++]));
            // An index that resolves to no entity is passed over, and the children after it still
            // keep their order.
            if (c != nullptr) add(self, c);
        }
    }
    template <class T, class Hook> void pointer(T* Self::*field, Hook hook) {
        T* target = read_array_as<T>(array, self->*field);
        // Stored before the hook runs, so that a hook reading the member finds the real target and
        // not the encoded index. A null target is kept and registered nowhere.
        self->*field = target;
        if (target != nullptr) hook(self, target);
    }
    template <class V> void value(V Self::*) {}
};

// Shared tail of make_copy: the copy constructor has already duplicated the members, and the
// source then adjusts the copy.
template <class T> T* finish_copy(const T* from, T* copy) {
    from->fixup_copy(copy);
    return copy;
}

} // namespace

// The protocol of each class from its field description, its identity and registration.
#define KRV_TOPOLOGY_DEF(Class, TypeNumber, Name)                                                    \
    KRV_IDENTITY_DEF(Class, ENTITY, 1, TypeNumber, Name)                                             \
    void Class::save_common(ENTITY_LIST& list) const {                                               \
        write_id_level(Name, 1);                                                                     \
        ENTITY::save_common(list);                                                                   \
        SaveOp<Class> op{this};                                                                      \
        fields(op);                                                                                  \
    }                                                                                                \
    void Class::restore_common() {                                                                   \
        ENTITY::restore_common();                                                                    \
        RestoreOp<Class> op{this, pending()};                                                        \
        fields(op);                                                                                  \
    }                                                                                                \
    ENTITY* Class::make_copy() const { return finish_copy(this, new Class(*this)); }                 \
    void Class::roll_assign(const ENTITY& from) { *this = static_cast<const Class&>(from); }         \
    ENTITY* Class::copy_data(ENTITY_LIST& list, pointer_map*, unsigned, SCAN_TYPE) const {           \
        Class* copy = new Class;                                                                     \
        CopyOp<Class> op{{}, this, copy, list, copy->pending()};                                         \
        fields(op);                                                                                  \
        return copy;                                                                                 \
    }                                                                                                \
    void Class::copy_scan(ENTITY_LIST& list, SCAN_TYPE reason, bool skip) const {                    \
        ENTITY::copy_scan(list, reason, skip);                                                       \
        ScanOp<Class> op{{}, this, list, reason};                                                        \
        fields(op);                                                                                  \
    }                                                                                                \
    void Class::fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) {                            \
        ENTITY::fix_common(array, reason);                                                           \
        FixOp<Class> op{{}, this, array, m_pending};                                                     \
        fields(op);                                                                                  \
        delete m_pending;                                                                            \
        m_pending = nullptr;                                                                         \
    }                                                                                                \
    static restore_def* Class##_subclasses = nullptr;                                                \
    static restore_def s_##Class(ENTITY_subclasses, Name, TypeNumber, &restore_as<Class>, Class##_subclasses);

// ---- field descriptions

template <class Op> void BODY::fields(Op& op) {
    // The order of these calls is the stored order and the order of the pending lists, so changing
    // it makes existing streams unreadable. The lambdas run only in the fix step.
    op.list(&BODY::m_lump, [](BODY* b, LUMP* l) { b->add_lump(l); });
    op.list(&BODY::m_wire, [](BODY* b, WIRE* w) { b->add_wire(w); });
}
template <class Op> void LUMP::fields(Op& op) {
    op.list(&LUMP::m_shell, [](LUMP* l, SHELL* s) { l->add_shell(s); });
}
template <class Op> void SHELL::fields(Op& op) {
    op.list(&SHELL::m_face, [](SHELL* s, FACE* f) { s->add_face(f); });
    // Has to stay last: it is written only for a shell that has wires, and a reader recognises it
    // by its place before the record end.
    op.trailing_list(&SHELL::m_wire, [](SHELL* s, WIRE* w) { s->add_wire(w); });
}
template <class Op> void FACE::fields(Op& op) {
    // The hook makes the same registration as the constructor, so a restored face counts as a user
    // of its surface just as a new one does.
    op.pointer(&FACE::m_surface, [](FACE* f, SURFACE* s) { s->add_owner(f); });
    op.value(&FACE::m_sense);
    op.list(&FACE::m_loop, [](FACE* f, LOOP* l) { f->add_loop(l); });
    op.trailing(&FACE::m_sides, SINGLE_SIDED);
}
template <class Op> void LOOP::fields(Op& op) {
    // Saved from the start coedge onwards, and adding in that order gives the ring the same start
    // again.
    op.list(&LOOP::m_start, [](LOOP* l, COEDGE* c) { l->add_coedge(c); });
}
template <class Op> void WIRE::fields(Op& op) {
    op.list(&WIRE::m_start, [](WIRE* w, COEDGE* c) { w->add_coedge(c); });
}
template <class Op> void COEDGE::fields(Op& op) {
    // The coedge stores only its edge; the ring of partners around that edge is rebuilt as each
    // coedge joins.
    op.pointer(&COEDGE::m_edge, [](COEDGE* c, EDGE* e) { topo_links::partner_join(e, c); });
    op.value(&COEDGE::m_sense);
}
template <class Op> void EDGE::fields(Op& op) {
    // Both ends are registered with their vertices, from which VERTEX::lose later finds the edges
    // to take down.
    op.pointer(&EDGE::m_start, [](EDGE* e, VERTEX* v) { topo_links::vertex_add(v, e); });
    op.pointer(&EDGE::m_end, [](EDGE* e, VERTEX* v) { topo_links::vertex_add(v, e); });
    op.pointer(&EDGE::m_curve, [](EDGE* e, CURVE* c) { c->add_owner(e); });
    op.value(&EDGE::m_t0);
    op.value(&EDGE::m_t1);
    // A forward edge stores nothing here, so its record ends after the two parameters.
    op.trailing(&EDGE::m_sense, FORWARD);
}
template <class Op> void VERTEX::fields(Op& op) {
    op.pointer(&VERTEX::m_point, [](VERTEX* v, APOINT* p) { p->add_owner(v); });
}

// Each expansion defines the class's protocol and registers it for restore. Its fix_common deletes
// the pending vector after use, so fixing an entity again adds no child twice. The fields()
// templates have to be defined above these lines, because the expansions instantiate them.
KRV_TOPOLOGY_DEF(BODY, BODY_TYPE, "BODY")
KRV_TOPOLOGY_DEF(LUMP, LUMP_TYPE, "LUMP")
KRV_TOPOLOGY_DEF(SHELL, SHELL_TYPE, "SHELL")
KRV_TOPOLOGY_DEF(FACE, FACE_TYPE, "FACE")
KRV_TOPOLOGY_DEF(LOOP, LOOP_TYPE, "LOOP")
KRV_TOPOLOGY_DEF(WIRE, WIRE_TYPE, "WIRE")
KRV_TOPOLOGY_DEF(COEDGE, COEDGE_TYPE, "COEDGE")
KRV_TOPOLOGY_DEF(EDGE, EDGE_TYPE, "EDGE")
KRV_TOPOLOGY_DEF(VERTEX, VERTEX_TYPE, "VERTEX")

// ---- construction and navigation

FACE::FACE(SURFACE* geometry, REVBIT sense, face_sides sides) : m_surface(geometry), m_sense(sense), m_sides(sides) {
    if (geometry != nullptr) geometry->add_owner(this);
}

void FACE::set_sides(face_sides sides) {
    // Comes before the assignment, so that the state it sees is the one before the change.
    backup();
    m_sides = sides;
}

COEDGE::COEDGE(EDGE* edge, REVBIT sense) : m_sense(sense) {
    if (edge == nullptr) sys_error(KRV_ERR_NULL_ARGUMENT, "coedge without an edge");
    // The initialiser list sets only the sense; tying the coedge to its edge is left to this call.
    topo_links::partner_join(edge, this);
}

EDGE::EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, double startParam, double endParam, REVBIT sense)
    : m_start(start), m_end(end), m_curve(geometry), m_t0(startParam), m_t1(endParam), m_sense(sense) {
    topo_links::vertex_add(start, this);
    topo_links::vertex_add(end, this);
    if (geometry != nullptr) geometry->add_owner(this);
}

namespace {
KRV::position vertex_pos(const VERTEX* v) {
    // A missing vertex or a vertex without a point gives a default position instead of a failure.
    return v != nullptr && v->geometry() != nullptr ? v->geometry()->coords() : KRV::position();
}
} // namespace

KRV::position EDGE::eval_position(double t) const {
    // `t` is in the edge's own parameter and is converted to the curve's before evaluation. An
    // edge without a curve answers with its start vertex for any `t`.
    return m_curve != nullptr ? m_curve->equation().eval_position(param_on_curve(t)) : vertex_pos(m_start);
}
KRV::position EDGE::start_pos() const { return m_curve != nullptr ? eval_position(m_t0) : vertex_pos(m_start); }
KRV::position EDGE::end_pos() const { return m_curve != nullptr ? eval_position(m_t1) : vertex_pos(m_end); }

double EDGE::length() const {
    // Both limits are converted like the argument of eval_position; an edge without a curve has
    // length 0.
    return m_curve != nullptr ? m_curve->equation().length(param_on_curve(m_t0), param_on_curve(m_t1)) : 0.0;
}

// Halfway in parameter, which need not be halfway along the length: limits 0 and 4 give parameter
// 2 wherever the curve puts it. Without a curve this is the start vertex's position.
KRV::position EDGE::mid_pos() const { return eval_position((m_t0 + m_t1) / 2); }

VERTEX::VERTEX(APOINT* point) : m_point(point) {
    if (point != nullptr) point->add_owner(this);
}

void BODY::add_lump(LUMP* lump) { topo_links::append(this, m_lump, lump); }
void BODY::add_wire(WIRE* wire) { topo_links::append(this, m_wire, wire); }
void LUMP::add_shell(SHELL* shell) { topo_links::append(this, m_shell, shell); }
void SHELL::add_face(FACE* face) { topo_links::append(this, m_face, face); }
void SHELL::add_wire(WIRE* wire) { topo_links::append(this, m_wire, wire); }
void FACE::add_loop(LOOP* loop) { topo_links::append(this, m_loop, loop); }
// Loops and wires have their own add functions because a loop's coedges close into a ring, which
// next_child relies on, while a wire's list is walked to null.
void LOOP::add_coedge(COEDGE* coedge) { topo_links::loop_add(this, coedge); }
void WIRE::add_coedge(COEDGE* coedge) { topo_links::wire_add(this, coedge); }

VERTEX* COEDGE::start() const {
    if (m_edge == nullptr) return nullptr;
    // On an edge from A to B a forward coedge starts at A and a reversed one at B; end() makes the
    // opposite choice.
    return m_sense == FORWARD ? m_edge->start() : m_edge->end();
}

VERTEX* COEDGE::end() const {
    if (m_edge == nullptr) return nullptr;
    return m_sense == FORWARD ? m_edge->end() : m_edge->start();
}

// One parent link serves both kinds of parent, so at most one of body() and shell() is not null.
BODY* WIRE::body() const { return dynamic_cast<BODY*>(m_up); }
SHELL* WIRE::shell() const { return dynamic_cast<SHELL*>(m_up); }

void EDGE::coedges(ENTITY_LIST& list) const {
    COEDGE* c = m_coedge;
    while (c != nullptr) {
        list.add(c);
        c = c->partner();
        // Partners may form a ring back to the first coedge or end at null; the loop stops at
        // either, so a lone coedge is added once.
        if (c == m_coedge) break;
    }
}

ENTITY* BODY::owner() const { return nullptr; }
ENTITY* LUMP::owner() const { return m_up; }
ENTITY* SHELL::owner() const { return m_up; }
ENTITY* FACE::owner() const { return m_up; }
ENTITY* LOOP::owner() const { return m_up; }
ENTITY* WIRE::owner() const { return m_up; }
// The cast gives both branches a common type. A coedge in neither a loop nor a wire has a null
// owner.
ENTITY* COEDGE::owner() const { return m_loop != nullptr ? static_cast<ENTITY*>(m_loop) : m_wire; }
// An edge may have several coedges and a vertex several edges; the first one stands for all of
// them as owner.
ENTITY* EDGE::owner() const { return m_coedge; }
ENTITY* VERTEX::owner() const { return m_edges.empty() ? nullptr : m_edges.front(); }

// ---- loss: parents lose their children first; each child then leaves its parent. An
// edge goes with its last coedge and a vertex with its last edge; geometry loses a use.

void BODY::lose() {
    // Loss travels both down from parents and up from coedges to edges, so a second arrival at the
    // same entity has to stop here.
    if (is_lost()) return;
    topo_links::lose_all(m_lump);
    topo_links::lose_all(m_wire);
    ENTITY::lose();
}
void LUMP::lose() {
    if (is_lost()) return;
    topo_links::lose_all(m_shell);
    ENTITY::lose();
}
void SHELL::lose() {
    if (is_lost()) return;
    topo_links::lose_all(m_face);
    topo_links::lose_all(m_wire);
    ENTITY::lose();
}
void FACE::lose() {
    if (is_lost()) return;
    topo_links::lose_all(m_loop);
    ENTITY::lose();
}
void LOOP::lose() {
    if (is_lost()) return;
    topo_links::lose_all(m_start);
    ENTITY::lose();
}
void WIRE::lose() {
    if (is_lost()) return;
    topo_links::lose_all(m_start);
    ENTITY::lose();
}
void COEDGE::lose() { ENTITY::lose(); }
void EDGE::lose() {
    if (is_lost()) return;
    topo_links::lose_all(m_coedge);
    ENTITY::lose();
}
void VERTEX::lose() {
    if (is_lost()) return;
    while (!m_edges.empty()) {
        EDGE* e = m_edges.front();
        e->lose();
        // Losing an edge is expected to take it out of m_edges. If it is still in front, going on
        // would repeat the same edge forever, so the loop gives up.
        if (!m_edges.empty() && m_edges.front() == e) break;
    }
    ENTITY::lose();
}

void BODY::unhook() {}
void LUMP::unhook() { topo_links::leave(this); }
void SHELL::unhook() { topo_links::leave(this); }
void FACE::unhook() {
    topo_links::leave(this);
    if (m_surface != nullptr) m_surface->remove_owner(this);
}
void LOOP::unhook() { topo_links::leave(this); }
void WIRE::unhook() { topo_links::leave(this); }
void COEDGE::unhook() {
    topo_links::chain_remove(this);
    topo_links::partner_leave(this);
    // Has to follow partner_leave, which takes this coedge off the edge. With two coedges on an
    // edge, the first to leave still finds the other there and the edge stays; the second finds
    // none and the edge is lost.
    if (m_edge != nullptr && m_edge->coedge() == nullptr && !m_edge->is_lost()) m_edge->lose();
}
void EDGE::unhook() {
    topo_links::vertex_remove(m_start, this);
    // An edge that starts and ends at the same vertex leaves it only once.
    if (m_end != m_start) topo_links::vertex_remove(m_end, this);
    if (m_curve != nullptr) m_curve->remove_owner(this);
}
void VERTEX::unhook() {
    // The point may serve other vertices, so it is told of one user fewer rather than deleted
    // here.
    if (m_point != nullptr) m_point->remove_owner(this);
}
