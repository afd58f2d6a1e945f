#pragma once

#include <algorithm>
#include <string>
#include <type_traits>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"

namespace KRV {

// Kernel-only: the list, ring and vertex operations of the topology classes. Each records
// every entity it changes for undo (backup) before changing it.
struct topo_links {
    // Children in a singly linked list through m_next, each knowing its parent in m_up. A
    // parent that keeps its list's tail (a shell its faces) has it kept by every change
    // here, so appending to that list takes constant time; other lists are short and
    // walked.
    template <class C> struct of {};
    template <class C> static C** tail_of(ENTITY*, of<C>) { return nullptr; }
    static FACE** tail_of(SHELL* s, of<FACE>) { return &s->m_lastFace; }

    template <class P, class C> static void append(P* parent, C*& head, C* child) {
        if (child == nullptr) sys_error(KRV_ERR_NULL_ARGUMENT, "null child entity");
        require_no_parent(child);
        C** tail = tail_of(parent, of<C>{});
        C* last = tail != nullptr ? *tail : nullptr;
        if (tail == nullptr)
            for (C* c = head; c != nullptr; c = c->m_next) last = c;
        child->backup();
        if (last != nullptr) last->backup();
        if (last == nullptr || tail != nullptr) parent->backup();
        child->m_up = parent;
        child->m_next = nullptr;
        (last != nullptr ? last->m_next : head) = child;
        if (tail != nullptr) *tail = child;
    }

    // Puts a free `child` right after `at` in at's parent's list.
    template <class C> static void insert_after(C* at, C* child) {
        require_no_parent(child);
        child->backup();
        at->backup();
        child->m_up = at->m_up;
        child->m_next = at->m_next;
        at->m_next = child;
        C** tail = at->m_up != nullptr ? tail_of(at->m_up, of<C>{}) : nullptr;
        if (tail != nullptr && *tail == at) {
            at->m_up->backup();
            *tail = child;
        }
    }

    template <class C> static void unlink(C*& head, C* child) {
        C* before = nullptr;
        for (C** p = &head; *p != nullptr; p = &(*p)->m_next) {
            if (*p == child) {
                (before != nullptr ? static_cast<ENTITY*>(before) : child->m_up)->backup();
                child->backup();
                *p = child->m_next;
                C** tail = tail_of(child->m_up, of<C>{});
                if (tail != nullptr && *tail == child) {
                    child->m_up->backup();
                    *tail = before;
                }
                break;
            }
            before = *p;
        }
        child->m_up = nullptr;
        child->m_next = nullptr;
    }

    // Loses each child in turn; each lose takes its child out of the list.
    template <class C> static void lose_all(C*& head) {
        while (C* c = head) {
            c->lose();
            if (head == c) break;
        }
    }

    // ---- rings

    static bool free_coedge(const COEDGE* c) { return c->m_loop == nullptr && c->m_wire == nullptr; }

    static void require_free(const COEDGE* c) {
        if (!free_coedge(c)) sys_error(KRV_ERR_BAD_ARGUMENT, "coedge already belongs to a loop or wire");
    }

    // Appends a free coedge to a loop's ring or to a wire's open chain.
    template <class Chain> static void chain_add(Chain* chain, COEDGE* c) {
        constexpr bool ring = std::is_same<Chain, LOOP>::value;
        require_free(c);
        c->backup();
        if (!ring || chain->m_start == nullptr) chain->backup(); // a wire's tail changes too
        if (chain->m_start == nullptr) {
            chain->m_start = c;
            c->m_next = c->m_previous = ring ? c : nullptr;
        } else if constexpr (ring) {
            insert(chain->m_start->m_previous, chain->m_start, c);
        } else {
            insert(chain->m_last, nullptr, c);
        }
        if constexpr (ring) {
            c->m_loop = chain;
        } else {
            chain->m_last = c;
            c->m_wire = chain;
        }
    }
    static void loop_add(LOOP* loop, COEDGE* c) { chain_add(loop, c); }
    static void wire_add(WIRE* wire, COEDGE* c) { chain_add(wire, c); }

    // Puts a free coedge into at's loop or wire, right after or right before `at`.
    static void chain_insert(COEDGE* at, COEDGE* c, bool after) {
        require_free(c);
        c->backup();
        if (!after && at->m_wire != nullptr && at->m_wire->m_start == at) {
            at->m_wire->backup();
            at->m_wire->m_start = c;
        }
        if (after && at->m_wire != nullptr && at->m_wire->m_last == at) {
            at->m_wire->backup();
            at->m_wire->m_last = c;
        }
        if (after) insert(at, at->m_next, c);
        else insert(at->m_previous, at, c);
        c->m_loop = at->m_loop;
        c->m_wire = at->m_wire;
    }

    static void chain_remove(COEDGE* c) {
        c->backup();
        ENTITY* chain = c->m_loop != nullptr ? static_cast<ENTITY*>(c->m_loop) : c->m_wire;
        COEDGE** start = c->m_loop != nullptr ? &c->m_loop->m_start : c->m_wire != nullptr ? &c->m_wire->m_start : nullptr;
        if (start != nullptr) {
            chain->backup();
            if (c->m_loop != nullptr && c->m_next == c) *start = nullptr;
            else {
                if (c->m_previous != nullptr) {
                    c->m_previous->backup();
                    c->m_previous->m_next = c->m_next;
                }
                if (c->m_next != nullptr) {
                    c->m_next->backup();
                    c->m_next->m_previous = c->m_previous;
                }
                if (*start == c) *start = c->m_next;
                if (c->m_wire != nullptr && c->m_wire->m_last == c) c->m_wire->m_last = c->m_previous;
            }
        }
        c->m_loop = nullptr;
        c->m_wire = nullptr;
        c->m_next = c->m_previous = nullptr;
    }

    static void set_start(LOOP* loop, COEDGE* c) {
        loop->backup();
        loop->m_start = c;
    }

    static void partner_join(EDGE* edge, COEDGE* c) {
        c->backup();
        c->m_edge = edge;
        COEDGE* head = edge->m_coedge;
        if (head == nullptr) {
            edge->backup();
            edge->m_coedge = c;
            c->m_partner = nullptr;
            return;
        }
        COEDGE* last = head;
        if (head->m_partner != nullptr)
            while (last->m_partner != head) last = last->m_partner;
        last->backup();
        last->m_partner = c;
        c->m_partner = head;
    }

    static void partner_leave(COEDGE* c) {
        EDGE* edge = c->m_edge;
        if (edge == nullptr) return;
        c->backup();
        if (c->m_partner == nullptr) {
            if (edge->m_coedge == c) {
                edge->backup();
                edge->m_coedge = nullptr;
            }
        } else {
            COEDGE* before = c->m_partner;
            while (before->m_partner != c) before = before->m_partner;
            before->backup();
            before->m_partner = c->m_partner == before ? nullptr : c->m_partner;
            if (edge->m_coedge == c) {
                edge->backup();
                edge->m_coedge = before;
            }
        }
        c->m_partner = nullptr;
    }

    static void leave(LUMP* c) {
        if (c->m_up != nullptr) unlink(c->m_up->m_lump, c);
    }
    static void leave(SHELL* c) {
        if (c->m_up != nullptr) unlink(c->m_up->m_shell, c);
    }
    static void leave(FACE* c) {
        if (c->m_up != nullptr) unlink(c->m_up->m_face, c);
    }
    static void leave(LOOP* c) {
        if (c->m_up != nullptr) unlink(c->m_up->m_loop, c);
    }
    static void leave(WIRE* c) {
        if (BODY* b = c->body()) unlink(b->m_wire, c);
        else if (SHELL* s = c->shell()) unlink(s->m_wire, c);
    }

    // ---- vertices

    static void vertex_add(VERTEX* v, EDGE* e) {
        if (v == nullptr || std::find(v->m_edges.begin(), v->m_edges.end(), e) != v->m_edges.end()) return;
        v->backup();
        v->m_edges.push_back(e);
    }

    // Takes `e` out of the vertex's edges; `loseIfUnused` loses a vertex left with none.
    static void vertex_remove(VERTEX* v, EDGE* e, bool loseIfUnused = true) {
        if (v == nullptr) return;
        v->backup();
        v->m_edges.erase(std::remove(v->m_edges.begin(), v->m_edges.end(), e), v->m_edges.end());
        if (loseIfUnused && v->m_edges.empty() && !v->is_lost()) v->lose();
    }

    // Moves one end of an edge (its end when `atEnd`, else its start) to `to`, with that
    // end's parameter; the vertex it leaves keeps the edge while the other end is there.
    static void move_end(EDGE* e, bool atEnd, VERTEX* to, double param) {
        e->backup();
        VERTEX*& end = atEnd ? e->m_end : e->m_start;
        VERTEX* from = end;
        end = to;
        (atEnd ? e->m_t1 : e->m_t0) = param;
        if (from != e->m_start && from != e->m_end) vertex_remove(from, e, false);
        vertex_add(to, e);
    }

private:
    template <class C> static void require_no_parent(const C* child) {
        if (child->m_up != nullptr) sys_error(KRV_ERR_BAD_ARGUMENT, std::string(child->type_name()) + " already has a parent");
    }

    // Links `c` between prev and next (either may be null in a wire).
    static void insert(COEDGE* prev, COEDGE* next, COEDGE* c) {
        if (prev != nullptr) {
            prev->backup();
            prev->m_next = c;
        }
        if (next != nullptr) {
            next->backup();
            next->m_previous = c;
        }
        c->m_previous = prev;
        c->m_next = next;
    }
};

} // namespace KRV
