/*
 * Edits topology through calls that each run as one kernel call: check the arguments, tell the
 * attributes, relink, and lose what is left over. A failed check raises an error inside the
 * bracket, which comes back as the outcome. Merges and replacement tell the attributes before
 * relinking, while both entities still have their old neighbours; splits tell them afterwards,
 * when the new piece is in place. Results handed out by reference are nulled first and set as the
 * last step.
 */
#include "platform/kernel/Operations.h"

#include <cmath>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityInternals.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/TopologyLinks.h"

using KRV::topo_links;

namespace {

void require(bool ok, const char* what) {
    if (!ok) sys_error(KRV_ERR_BAD_ARGUMENT, what);
}

// Null is tested first and has its own error number; the other checks share KRV_ERR_BAD_ARGUMENT.
void require_live(const ENTITY* e) {
    if (e == nullptr) sys_error(KRV_ERR_NULL_ARGUMENT, "null entity");
    require(!e->is_lost(), "the entity was lost");
}

// Calls `event` on each attribute directly on `owner`, over the chain as it was before the
// first call, passing by those an earlier call lost or moved away.
template <class Event> void each_attrib(ENTITY* owner, Event event) {
    // An event may lose, move or add attributes, which would upset a walk along the live chain.
    // Attributes added by an event are not called.
    std::vector<ATTRIB*> snapshot;
    for (ATTRIB* a = owner->attrib(); a != nullptr; a = a->next()) snapshot.push_back(a);
    // Held through the loop because is_lost() is asked of snapshot pointers that an earlier event
    // may have lost.
    EntityInternals::defer_frees keep;
    for (ATTRIB* a : snapshot)
        if (!a->is_lost() && a->attached() && a->owner() == owner) event(a);
}

void merge_events(ENTITY* survivor, ENTITY* deleted) {
    // The flag tells an attribute whether its own owner is the one going away: false on the
    // survivor, true on the deleted entity. The second pass takes its snapshot after the first has
    // finished.
    each_attrib(survivor, [&](ATTRIB* a) { a->merge_owner(deleted, false); });
    each_attrib(deleted, [&](ATTRIB* a) { a->merge_owner(survivor, true); });
    // The callers go on to relink both entities, so neither may have been lost by an event.
    require(!survivor->is_lost() && !deleted->is_lost(), "an owner event lost a merged entity");
}

// The coedges of a loop, from its start round.
std::vector<COEDGE*> ring(const LOOP* loop) {
    // Handles an open chain, which ends at null, as well as a closed one, which ends on returning
    // to the start. A loop with no start gives an empty vector.
    std::vector<COEDGE*> out;
    COEDGE* c = loop->start();
    while (c != nullptr) {
        out.push_back(c);
        c = c->next();
        if (c == loop->start()) break;
    }
    return out;
}

std::vector<COEDGE*> coedges_of(const EDGE* edge) {
    ENTITY_LIST list;
    edge->coedges(list);
    std::vector<COEDGE*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<COEDGE*>(list[i]));
    return out;
}

LOOP* only_loop(const FACE* face) {
    LOOP* loop = face->loop();
    require(loop != nullptr && loop->next() == nullptr, "the face must have exactly one loop");
    return loop;
}

// Every edge at `from` moves that end to `to`.
void move_edges(VERTEX* from, VERTEX* to) {
    // A copy of the list, because move_end changes which edges the vertex has. A closed edge meets
    // both tests below and has both ends moved.
    const std::vector<EDGE*> edges = from->edges();
    for (EDGE* e : edges) {
        if (e->start() == from) topo_links::move_end(e, false, to, e->start_param());
        if (e->end() == from) topo_links::move_end(e, true, to, e->end_param());
    }
}

bool same_param(double a, double b) { return std::fabs(a - b) <= KRV::get_resabs(); }

} // namespace

// ---- splits

outcome api_split_edge(EDGE* edge, double t, EDGE*& newEdge) {
    newEdge = nullptr;
    return KRV::api_bracket([&] {
        require_live(edge);
        CURVE* curve = edge->geometry();
        require(curve != nullptr, "an edge without a curve cannot be split");
        const double tol = KRV::get_resabs();
        // Keeps both pieces longer than the tolerance in parameter. With a tolerance of 0.001 on
        // an edge from 0 to 10, 0.001 is refused and 5 accepted.
        require(t > edge->start_param() + tol && t < edge->end_param() - tol, "the split parameter is not inside the edge");
        const std::vector<COEDGE*> coedges = coedges_of(edge);
        VERTEX* at = KRV::make_vertex(edge->eval_position(t));
        // Built before the old edge is shortened, since it takes over that edge's end vertex and
        // end parameter. Splitting 0 to 10 at 4 leaves 0 to 4 in `edge` and 4 to 10 in `piece`.
        auto* piece = new EDGE(at, edge->end(), curve, t, edge->end_param(), edge->sense());
        topo_links::move_end(edge, true, at, t);
        // A forward coedge runs into the piece after it, a reversed one comes out of it.
        for (COEDGE* c : coedges) {
            auto* partner = new COEDGE(piece, c->sense());
            // A coedge in no loop or wire has no chain to extend; its partner then belongs to the
            // new edge only.
            if (c->loop() != nullptr || c->wire() != nullptr) topo_links::chain_insert(c, partner, c->sense() == FORWARD);
        }
        each_attrib(edge, [&](ATTRIB* a) { a->split_owner(piece); });
        newEdge = piece;
    });
}

outcome api_split_face(FACE* face, VERTEX* a, VERTEX* b, FACE*& newFace, EDGE*& newEdge) {
    newFace = nullptr;
    newEdge = nullptr;
    return KRV::api_bracket([&] {
        require_live(face);
        require_live(a);
        require_live(b);
        LOOP* loop = only_loop(face);
        const std::vector<COEDGE*> all = ring(loop);
        COEDGE* from = nullptr;
        COEDGE* to = nullptr;
        for (COEDGE* c : all) {
            // If the loop passes a vertex more than once, the first coedge leaving it, counted
            // from the loop's start, is taken.
            if (from == nullptr && c->start() == a) from = c;
            if (to == nullptr && c->start() == b) to = c;
        }
        require(a != b && from != nullptr && to != nullptr, "the split vertices are not two vertices of the face's loop");
        // A cut between neighbours would leave one side with a single old coedge beside the cut.
        // In a loop a, p, b, q the vertices a and b pass, while a and p do not.
        require(from->end() != b && to->end() != a, "the split vertices are neighbours along the loop");
        std::vector<COEDGE*> part; // a round to b: the new face's
        // Collected before any coedge is unchained, because the walk depends on next().
        for (COEDGE* c = from; c != to; c = c->next()) part.push_back(c);

        EDGE* cut = KRV::make_straight_edge(a, b);
        // Both faces lie on the same geometry with the same sense; only the boundary is divided.
        auto* piece = new FACE(face->geometry(), face->sense());
        auto* pieceLoop = new LOOP;
        piece->add_loop(pieceLoop);
        if (face->shell() != nullptr) topo_links::insert_after(face, piece);
        for (COEDGE* c : part) {
            topo_links::chain_remove(c);
            topo_links::loop_add(pieceLoop, c);
        }
        // The cut runs from a to b. For a loop a, p, b, q the new loop holds a-p and p-b, and the
        // reversed coedge closes it from b to a.
        topo_links::loop_add(pieceLoop, new COEDGE(cut, REVERSED));
        // The old start may have moved to the new loop. Starting at b makes the remaining coedges
        // run from b round to a, so the forward coedge added next closes the ring from a to b.
        topo_links::set_start(loop, to);
        topo_links::loop_add(loop, new COEDGE(cut, FORWARD));
        each_attrib(face, [&](ATTRIB* x) { x->split_owner(piece); });
        newFace = piece;
        newEdge = cut;
    });
}

// ---- merges

outcome api_merge_faces(FACE* survivor, FACE* deleted) {
    return KRV::api_bracket([&] {
        require_live(survivor);
        require_live(deleted);
        require(survivor != deleted, "a face cannot merge with itself");
        LOOP* kept = only_loop(survivor);
        LOOP* gone = only_loop(deleted);
        COEDGE* here = nullptr; // the shared edge's coedge in the survivor
        COEDGE* there = nullptr;
        // Counts each meeting of the two loops, so faces that touch along two edges give 2 and are
        // refused.
        int shared = 0;
        for (COEDGE* c : ring(kept))
            for (COEDGE* p : coedges_of(c->edge()))
                if (p->loop() == gone) {
                    here = c;
                    there = p;
                    ++shared;
                }
        // The count is tested first, so `here` is not null when its edge is asked for. Exactly two
        // coedges means no third face or wire uses the edge.
        require(shared == 1 && coedges_of(here->edge()).size() == 2, "the faces must share exactly one edge, used by them only");

        merge_events(survivor, deleted);
        std::vector<COEDGE*> moved;
        // Starts just after the shared coedge, so the order round the deleted face's loop is kept.
        for (COEDGE* c = there->next(); c != there; c = c->next()) moved.push_back(c);
        for (COEDGE* c : moved) {
            topo_links::chain_remove(c);
            // Each coedge goes directly before `here`, so m1 then m2 end up as m1, m2, here. They
            // span the same two vertices as `here`, which can then leave without opening the loop.
            topo_links::chain_insert(here, c, false);
        }
        here->lose();
        there->lose(); // the shared edge goes with its last coedge
        deleted->lose();
    });
}

outcome api_merge_edges(EDGE* survivor, EDGE* deleted) {
    return KRV::api_bracket([&] {
        require_live(survivor);
        require_live(deleted);
        require(survivor != deleted, "an edge cannot merge with itself");
        CURVE* curve = survivor->geometry();
        require(curve != nullptr && curve == deleted->geometry() && survivor->sense() == deleted->sense(),
                "merged edges must lie on one curve, the same way along it");
        // Along the curve: the survivor first (it ends where the other starts), or second.
        const bool first = survivor->end() == deleted->start() && same_param(survivor->end_param(), deleted->start_param());
        const bool second = deleted->end() == survivor->start() && same_param(deleted->end_param(), survivor->start_param());
        require(first || second, "merged edges must meet end to start along their curve");
        VERTEX* between = first ? survivor->end() : survivor->start();
        require(between->edges().size() == 2, "the vertex between merged edges must have no other edge");
        const std::vector<COEDGE*> mine = coedges_of(survivor);
        require(mine.size() == coedges_of(deleted).size(), "merged edges must have the same coedges");
        for (COEDGE* c : mine) {
            // The deleted edge's coedge comes next for a forward coedge when the survivor is
            // first, or a reversed one when it is second; in the other two cases it is the
            // previous one.
            const COEDGE* beside = (c->sense() == FORWARD) == first ? c->next() : c->previous();
            require(beside != nullptr && beside->edge() == deleted && beside->sense() == c->sense(),
                    "the merged edges' coedges must run together");
        }

        merge_events(survivor, deleted);
        // `first` also selects the end to move: true for the end, false for the start. A survivor
        // from 0 to 5 merged with 5 to 10 becomes 0 to 10.
        topo_links::move_end(survivor, first, first ? deleted->end() : deleted->start(),
                             first ? deleted->end_param() : deleted->start_param());
        deleted->lose(); // its coedges, and the vertex between, go with it
    });
}

outcome api_merge_vertices(VERTEX* survivor, VERTEX* deleted) {
    return KRV::api_bracket([&] {
        require_live(survivor);
        require_live(deleted);
        require(survivor != deleted, "a vertex cannot merge with itself");
        const APOINT* p = survivor->geometry();
        const APOINT* q = deleted->geometry();
        require(p != nullptr && q != nullptr && KRV::same_point(p->coords(), q->coords()), "merged vertices must coincide");
        // Such an edge would end up with both its ends at the survivor.
        for (const EDGE* e : deleted->edges())
            require(e->start() != survivor && e->end() != survivor, "merged vertices must not be joined by an edge");

        merge_events(survivor, deleted);
        // Must come before the loss, so that the edges no longer depend on the vertex that goes.
        move_edges(deleted, survivor);
        deleted->lose();
    });
}

// ---- copies

outcome api_copy_entity(ENTITY* entity, ENTITY*& copy) {
    copy = nullptr;
    return KRV::api_bracket([&] {
        require_live(entity);
        ENTITY_LIST scanned;
        scan_add(scanned, entity, SCAN_COPY);
        // scan_add leaves the list empty for an entity that refuses a copy scan.
        require(scanned.count() == 1, "the entity is not copyable");
        // The list grows while it is walked: each entity may add more, and the count is read
        // afresh until nothing new turns up.
        for (int i = 0; i < scanned.count(); ++i) scanned[i]->copy_scan(scanned, SCAN_COPY);
        ENTITY_ARRAY copies;
        // Null results are stored too, so that a copy keeps the same index as its source in
        // `scanned`.
        for (int i = 0; i < scanned.count(); ++i) copies.push_back(scanned[i]->copy_data(scanned, nullptr, 0, SCAN_COPY));
        require(copies.front() != nullptr, "the entity cannot be copied");
        // Waits until all copies exist, because a pointer may lead to an entity later in the list.
        // Enlisting takes a further pass, once the pointers are set.
        for (ENTITY* c : copies)
            if (c != nullptr) c->fix_pointers(copies, SCAN_COPY);
        for (ENTITY* c : copies)
            if (c != nullptr) c->enlist();
        copy = copies.front();
    });
}

outcome api_copy_body(BODY* body, BODY*& copy) {
    ENTITY* made = nullptr;
    const outcome o = api_copy_entity(body, made);
    // The null of a failed copy passes through the cast unchanged.
    copy = static_cast<BODY*>(made);
    return o;
}

// Opens no bracket of its own, so an error raised by an attribute goes straight to the caller.
void copy_attrib(ENTITY* original, ENTITY* copy) {
    if (original == nullptr || copy == nullptr) return;
    each_attrib(original, [&](ATTRIB* a) { a->copy_owner(copy); });
}

// ---- transform

namespace {

// Null for other kinds of entity, and for a face, edge or vertex that has no geometry.
ENTITY* geometry_of(const ENTITY* e) {
    if (const auto* f = dynamic_cast<const FACE*>(e)) return f->geometry();
    if (const auto* g = dynamic_cast<const EDGE*>(e)) return g->geometry();
    if (const auto* v = dynamic_cast<const VERTEX*>(e)) return v->geometry();
    return nullptr;
}

void apply(ENTITY* geometry, const KRV::transf& t, ENTITY_LIST& done) {
    if (auto* s = dynamic_cast<SURFACE*>(geometry)) s->apply_transform(t, done);
    else if (auto* c = dynamic_cast<CURVE*>(geometry)) c->apply_transform(t, done);
    else if (auto* p = dynamic_cast<APOINT*>(geometry)) p->apply_transform(t, done);
}

} // namespace

outcome api_transform_entity(ENTITY* entity, const KRV::transf& t) {
    return KRV::api_bracket([&] {
        require_live(entity);
        ENTITY_LIST reached;
        get_topology(entity, reached);
        ENTITY_LIST done;
        auto tell = [&](ENTITY* owner) { each_attrib(owner, [&](ATTRIB* a) { a->trans_owner_list(t, done); }); };
        for (int i = 0; i < reached.count(); ++i) {
            ENTITY* e = reached[i];
            // Geometry shared by two faces or edges is reached twice. The test against `done`,
            // which is passed on to apply_transform, keeps it from being transformed again.
            if (ENTITY* g = geometry_of(e); g != nullptr && !done.contains(g)) {
                apply(g, t, done);
                tell(g);
            }
            // Runs even without geometry, so attributes on bodies, loops and the like hear of the
            // transform too.
            tell(e);
        }
    });
}

// ---- replace and lose

outcome api_replace_entity(ENTITY* old, ENTITY* replacement) {
    return KRV::api_bracket([&] {
        require_live(old);
        require_live(replacement);
        require(old != replacement && old->identity(0) == replacement->identity(0),
                "an entity is replaced by another of its kind");
        auto* face = dynamic_cast<FACE*>(old);
        auto* edge = dynamic_cast<EDGE*>(old);
        auto* vertex = dynamic_cast<VERTEX*>(old);
        require(face != nullptr || edge != nullptr || vertex != nullptr, "only faces, edges and vertices are replaced");
        if (face != nullptr) {
            const auto* r = static_cast<const FACE*>(replacement);
            require(r->shell() == nullptr && r->loop() == nullptr, "the replacing face must be free");
        } else if (edge != nullptr) {
            const auto* r = static_cast<const EDGE*>(replacement);
            // Only coedges are handed over below, so the replacement has to hold the right
            // vertices already.
            require(r->coedge() == nullptr && r->start() == edge->start() && r->end() == edge->end(),
                    "the replacing edge must be free and join the same vertices");
        } else {
            require(static_cast<const VERTEX*>(replacement)->edges().empty(), "the replacing vertex must be free");
        }

        each_attrib(old, [&](ATTRIB* a) { a->replace_owner(replacement); });
        require(!old->is_lost() && !replacement->is_lost(), "an owner event lost a replaced entity");
        if (face != nullptr) {
            auto* r = static_cast<FACE*>(replacement);
            if (face->shell() != nullptr) topo_links::insert_after(face, r);
            // leave() takes the loop off the old face, so face->loop() gives the next one until
            // none remains.
            while (LOOP* l = face->loop()) {
                topo_links::leave(l);
                r->add_loop(l);
            }
        } else if (edge != nullptr) {
            // coedges_of returns a separate vector, so the coedges can change edge while it is
            // walked. They stay in their loops throughout.
            for (COEDGE* c : coedges_of(edge)) {
                topo_links::partner_leave(c);
                topo_links::partner_join(static_cast<EDGE*>(replacement), c);
            }
        } else {
            move_edges(vertex, static_cast<VERTEX*>(replacement));
        }
        // The loops, coedges or edge ends have moved by now, so losing the old entity does not
        // take them along.
        old->lose();
    });
}

outcome api_del_entity(ENTITY* entity) {
    return KRV::api_bracket([&] {
        require_live(entity);
        entity->lose();
    });
}

// ---- instance tracking

namespace {

// True when `geometry` has users and every one belongs to `owner`, following users that
// are use-counted themselves (a bounded depth keeps a shared loop finite).
bool used_only_by(const ENTITY* geometry, const ENTITY* owner, int depth) {
    const auto* counted = dynamic_cast<const KRV::use_counted_entity*>(geometry);
    // Past the depth limit the answer is false, which makes the caller keep the geometry rather
    // than lose it.
    if (counted == nullptr || depth > 8) return false;
    const ENTITY_LIST& users = counted->owners();
    bool any = false;
    for (int i = 0; i < users.count(); ++i) {
        const ENTITY* user = users[i];
        if (user == nullptr) continue;
        any = true;
        const ENTITY* top = get_owner(user);
        // A user fails the test unless its top owner is `owner` or is itself use-counted and
        // passes the same test. One outside user is enough to give false.
        if (top != owner && !(top->is_use_counted() && used_only_by(top, owner, depth + 1))) return false;
    }
    // Geometry with no users at all gives false, not true.
    return any;
}

} // namespace

bool lose_usecounted_owned_by(ENTITY* instance, ENTITY* owner) {
    if (instance == nullptr || owner == nullptr || instance->is_lost()) return false;
    const ENTITY* top = get_owner(instance);
    // An instance whose top owner is not use-counted, such as one belonging to a body, is left
    // alone.
    if (!top->is_use_counted() || !used_only_by(top, owner, 0)) return false;
    instance->lose();
    return true;
}
