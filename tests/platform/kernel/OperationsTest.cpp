/*
 * Runs the topology operations (split, merge, replace, transform, copy, lose) on small bodies and
 * checks what each tells the attributes, when it tells them, and that undo brings the model back.
 * Recorders hung on the entities log an Event per notification, and g_onEvent lets a test inspect
 * or change the model, or fail the operation, from inside it. Tests that undo first call
 * api_note_state, so that one undo covers just the operation that follows. Attribute chains run
 * newest first, which fixes the order the expected events are written in.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/Recorder.h"

namespace {

int count(outcome (*query)(ENTITY*, ENTITY_LIST&), ENTITY* e) {
    ENTITY_LIST list;
    query(e, list);
    return list.iteration_count();
}

// Both helpers go through the lump, so they need a body that has one; the wire bodies built in
// some tests do not.
FACE* first_face(BODY* b) { return b->lump()->shell()->face(); }
EDGE* first_edge(BODY* b) { return first_face(b)->loop()->start()->edge(); }

// The vertex of the face's loop opposite `v` (two coedges on).
VERTEX* opposite(FACE* f, VERTEX* v) {
    // v must start a coedge of this loop, or the search goes round for ever. On a four-sided face
    // with vertices 0 to 3, v = 0 gives 2.
    COEDGE* c = f->loop()->start();
    while (c->start() != v) c = c->next();
    return c->next()->next()->start();
}

TEST_F(HistoryTest, SplittingAnEdgeTellsItsOwnAttributesWithThePieceAlreadyInTheModel) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    EDGE* edge = first_edge(block);
    VERTEX* end = edge->end();
    auto* older = new Recorder(edge, 1);
    // Added last and so first in the chain, which is why it is told of the split before older.
    auto* head = new Recorder(edge, 2);
    new Recorder(head, 3); // nested: its owner's affair
    bool pieceInModel = false;
    // Runs in the middle of the split, so the checks see what an attribute would: the piece must
    // already end at the old end vertex, start at the edge's new one, and have its partner, loop
    // and history.
    g_onEvent = [&](const Event& e) {
        if (e.what != "split") return;
        const auto* p = static_cast<const EDGE*>(e.arg);
        pieceInModel = p->end() == end && p->start() == edge->end() && p->coedge() != nullptr &&
                       p->coedge()->partner() != nullptr && p->coedge()->loop() != nullptr &&
                       p->history() == api_get_default_history();
    };
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edge, 0.25, piece).ok());
    const std::vector<Event> splits = events_of("split");
    ASSERT_EQ(splits.size(), 2u);
    EXPECT_EQ(splits[0].self, head);
    EXPECT_EQ(splits[1].self, older);
    EXPECT_EQ(splits[0].arg, piece);
    EXPECT_TRUE(pieceInModel);
    EXPECT_EQ(piece->attrib(), nullptr); // the kernel copies nothing

    EXPECT_TRUE(is_solid_body(block));
    // A block's 12 edges and 8 vertices, plus one each.
    EXPECT_EQ(count(api_get_edges, block), 13);
    EXPECT_EQ(count(api_get_vertices, block), 9);
    EXPECT_TRUE(KRV::same_point(edge->end()->geometry()->coords(), edge->geometry()->equation().eval_position(0.25)));
    // The edge keeps the part up to 0.25 and the piece takes the rest, both on one shared curve.
    EXPECT_EQ(edge->end_param(), 0.25);
    EXPECT_EQ(piece->start_param(), 0.25);
    EXPECT_EQ(piece->geometry(), edge->geometry());
    ENTITY_LIST coedges;
    edge->coedges(coedges);
    for (int i = 0; i < coedges.count(); ++i) {
        auto* c = static_cast<COEDGE*>(coedges[i]);
        // A reversed coedge runs from the edge's end to its start, so there the piece comes before
        // it in the loop, while on a forward one it comes after.
        EXPECT_EQ((c->sense() == FORWARD ? c->next() : c->previous())->edge(), piece);
    }
    EXPECT_FALSE(api_split_edge(edge, 0.25, piece).ok()); // the end, not inside
    block->lose();
}

TEST_F(HistoryTest, SplittingAFaceTellsItsAttributesWithTheNewFaceInItsShell) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = first_face(block);
    auto* r = new Recorder(face, 1);
    VERTEX* a = face->loop()->start()->start();
    // A diagonal pair: the cut needs two vertices that no edge of the face joins already, as the
    // refused call below shows.
    VERTEX* b = opposite(face, a);
    bool inShell = false;
    g_onEvent = [&](const Event& e) {
        if (e.what != "split") return;
        const auto* f = static_cast<const FACE*>(e.arg);
        inShell = f->shell() == face->shell() && f->loop() != nullptr && f->geometry() == face->geometry();
    };
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    EXPECT_FALSE(api_split_face(face, a, face->loop()->start()->end(), piece, cut).ok()); // neighbours
    ASSERT_TRUE(api_split_face(face, a, b, piece, cut).ok());
    ASSERT_EQ(events_of("split").size(), 1u);
    EXPECT_EQ(events_of("split")[0].self, r);
    EXPECT_EQ(events_of("split")[0].arg, piece);
    EXPECT_TRUE(inShell);
    EXPECT_TRUE(is_solid_body(block));
    EXPECT_EQ(count(api_get_faces, block), 7);
    EXPECT_EQ(count(api_get_edges, block), 13);
    EXPECT_TRUE((cut->start() == a && cut->end() == b));
    block->lose();
}

// A survivor and a deleted entity of one kind, each with two recorders, in a body.
struct MergeCase {
    const char* kind;
    // Gives the body, then the survivor, then the entity to be deleted.
    std::function<void(BODY*&, ENTITY*&, ENTITY*&)> make;
    std::function<outcome(ENTITY*, ENTITY*)> merge;
    std::function<bool(const ENTITY*)> intact; // still in its structure
    outcome (*counted)(ENTITY*, ENTITY_LIST&);
    // Count of the kind after the merge: 7 faces become 6, 13 edges 12, 4 vertices 3.
    int countAfter;
};

std::vector<MergeCase> merge_cases() {
    return {
        {"faces",
         [](BODY*& body, ENTITY*& s, ENTITY*& d) {
             body = KRV::make_block({0, 0, 0}, {1, 1, 1});
             FACE* f = first_face(body);
             VERTEX* a = f->loop()->start()->start();
             FACE* piece = nullptr;
             EDGE* cut = nullptr;
             ASSERT_TRUE(api_split_face(f, a, opposite(f, a), piece, cut).ok());
             s = f;
             d = piece;
         },
         [](ENTITY* s, ENTITY* d) { return api_merge_faces(static_cast<FACE*>(s), static_cast<FACE*>(d)); },
         [](const ENTITY* e) { return static_cast<const FACE*>(e)->shell() != nullptr; }, api_get_faces, 6},
        {"edges",
         [](BODY*& body, ENTITY*& s, ENTITY*& d) {
             body = KRV::make_block({0, 0, 0}, {1, 1, 1});
             EDGE* piece = nullptr;
             ASSERT_TRUE(api_split_edge(first_edge(body), 0.5, piece).ok());
             s = first_edge(body);
             d = piece;
         },
         [](ENTITY* s, ENTITY* d) { return api_merge_edges(static_cast<EDGE*>(s), static_cast<EDGE*>(d)); },
         [](const ENTITY* e) { return static_cast<const EDGE*>(e)->coedge() != nullptr; }, api_get_edges, 12},
        {"vertices",
         [](BODY*& body, ENTITY*& s, ENTITY*& d) {
             // Two wires of one body that meet at (1, 0, 0), with a vertex each there.
             VERTEX* here = KRV::make_vertex({1, 0, 0});
             // A second vertex at the same point, not the same vertex, so the two wires touch
             // without being joined and the merge has something to do.
             VERTEX* there = KRV::make_vertex({1, 0, 0});
             body = new BODY;
             for (EDGE* e : {KRV::make_straight_edge(KRV::make_vertex({0, 0, 0}), here),
                             KRV::make_straight_edge(there, KRV::make_vertex({2, 0, 0}))}) {
                 auto* w = new WIRE;
                 w->add_coedge(new COEDGE(e, FORWARD));
                 body->add_wire(w);
             }
             s = here;
             d = there;
         },
         [](ENTITY* s, ENTITY* d) { return api_merge_vertices(static_cast<VERTEX*>(s), static_cast<VERTEX*>(d)); },
         [](const ENTITY* e) { return !static_cast<const VERTEX*>(e)->edges().empty(); }, api_get_vertices, 3},
    };
}

TEST_F(HistoryTest, MergingTellsTheSurvivorsAttributesThenTheDeletedOnesWithBothIntact) {
    for (const MergeCase& m : merge_cases()) {
        SCOPED_TRACE(m.kind);
        BODY* body = nullptr;
        ENTITY* s = nullptr;
        ENTITY* d = nullptr;
        m.make(body, s, d);
        // A failed ASSERT in make leaves only that lambda, so the null d is what stops the test
        // here.
        ASSERT_NE(d, nullptr);
        auto* s1 = new Recorder(s, 1);
        auto* s2 = new Recorder(s, 2);
        auto* d1 = new Recorder(d, 3);
        auto* d2 = new Recorder(d, 4);
        // Drops what building the body and the recorders logged, and the events of the kind
        // before.
        g_events.clear();
        bool bothIntact = true;
        g_onEvent = [&](const Event& e) {
            // Once false it stays false, so each of the four calls has to find both entities in
            // place.
            if (e.what == "merge") bothIntact = bothIntact && !s->is_lost() && !d->is_lost() && m.intact(s) && m.intact(d);
        };
        ASSERT_TRUE(m.merge(s, d).ok());
        std::string order;
        // Writes the recorder's value and the event's number: 20 is recorder 2 with number 0, told
        // of d; 41 is recorder 4 with number 1, told of s. A ? appears if the argument is another
        // entity.
        for (const Event& e : events_of("merge"))
            order += std::to_string(static_cast<const Recorder*>(e.self)->value()) + (e.arg == (e.number ? s : d) ? "" : "?") +
                     std::to_string(e.number) + " ";
        // Survivor's attributes first (told of D), chain order; then the deleted one's (told of S).
        EXPECT_EQ(order, "20 10 41 31 ");
        EXPECT_TRUE(bothIntact);
        EXPECT_TRUE(d->is_lost());
        EXPECT_EQ(sequence(d1), "merge1 lose delist"); // lost with the entity, owner in place
        EXPECT_EQ(events_for(d1)[1].owner, d);
        EXPECT_EQ(s->attrib(), s2);
        EXPECT_EQ(count(m.counted, body), m.countAfter);
        // The vertex case has wires and no lump, so there is no solid to check.
        EXPECT_TRUE(body->lump() == nullptr || is_solid_body(body));
        (void)s1;
        (void)d2;
        // The callback refers to locals of this turn of the loop, so it must go before they do.
        g_onEvent = nullptr;
        body->lose();
    }
}

TEST_F(HistoryTest, OwnerEventsPassByAttributesThatAnEarlierCallLostOrMoved) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    EDGE* edge = first_edge(block);
    auto* moved = new Recorder(edge, 1);
    set_logging(0); // in no history: freed as soon as it is lost, but not while the walk runs
    auto* lost = new Recorder(edge, 2);
    set_logging(1);
    auto* first = new Recorder(edge, 3);
    g_onEvent = [&](const Event& e) {
        // Acts once, on the first of the chain. The other two are still waiting their turn then:
        // one is lost, the other moved to the block, and the walk has to pass by both.
        if (e.what != "split" || e.self != first) return;
        lost->lose();
        moved->move(block);
    };
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edge, 0.5, piece).ok());
    ASSERT_EQ(events_of("split").size(), 1u);
    EXPECT_EQ(events_of("split")[0].self, first);
    EXPECT_EQ(block->attrib(), moved);
    block->lose();
}

TEST_F(HistoryTest, AModelCopyCopiesTheDataAndACopyNotificationOnlyTellsTheAttributes) {
    struct Uncopyable : TestMaster {
        using TestMaster::TestMaster;
        bool copyable() const override { return false; }
    };
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = first_face(block);
    new Uncopyable(face, 9);
    auto* r = new Recorder(face, 1, {4});
    new Recorder(r, 2);
    // Gets the originals' own enlistment over with, so that the two enlist events counted below
    // belong to the copies.
    KRV::enlist_new_entities();
    g_events.clear();
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(block, copy).ok());
    EXPECT_TRUE(events_of("copy").empty());
    const std::vector<Event> fixes = events_of("fix");
    // Two, for the copies of r and of the recorder nested on it; the uncopyable attribute has
    // none.
    ASSERT_EQ(fixes.size(), 2u);
    for (const Event& e : fixes) {
        EXPECT_EQ(e.number, SCAN_COPY);
        EXPECT_EQ(e.stream, api_get_default_history());
        EXPECT_NE(e.owner, nullptr);
    }
    EXPECT_EQ(events_of("enlist").size(), 2u);
    FACE* copiedFace = first_face(copy);
    auto* copied = dynamic_cast<Recorder*>(copiedFace->attrib());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->numbers(), std::set<int>{4});
    EXPECT_EQ(copied->next(), nullptr); // the uncopyable one stayed behind
    EXPECT_NE(dynamic_cast<Recorder*>(copied->attrib()), nullptr);
    EXPECT_TRUE(is_solid_body(copy));

    g_events.clear();
    const std::int64_t blocks = KRV::KRV_heap::live_blocks();
    // Unlike the model copy above, this only notifies: r is told of the face, no attribute is
    // made, and the block count stays as it was.
    ASSERT_TRUE(KRV::api_bracket([&] { copy_attrib(face, copiedFace); }).ok());
    EXPECT_EQ(sequence(r), "copy");
    EXPECT_EQ(events_for(r)[0].arg, copiedFace);
    EXPECT_EQ(g_events.size(), 1u); // no copy_data, no nested attribute told
    EXPECT_EQ(KRV::KRV_heap::live_blocks(), blocks);
    block->lose();
    copy->lose();
}

TEST_F(HistoryTest, ATransformMovesSharedGeometryOnceAndTellsEveryAttribute) {
    // One curve under both edges. If the transform reached it once for each edge, its root would
    // end at y = 10 and not 5.
    auto* line = new STRAIGHT(straight({0, 0, 0}, {1, 0, 0}));
    BODY* body = wire_along(line, {0, 1, 2});
    EDGE* first = body->wire()->coedge()->edge();
    EDGE* second = body->wire()->coedge()->next()->edge();
    VERTEX* c = second->end();
    new Recorder(first, 1);
    new Recorder(second, 2);
    new Recorder(line, 3);
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(api_transform_entity(body, KRV::transf::translation({0, 5, 0})).ok());
    EXPECT_EQ(line->def().root(), KRV::position(0, 5, 0));
    EXPECT_EQ(c->geometry()->coords(), KRV::position(2, 5, 0));
    EXPECT_EQ(events_of("trans").size(), 3u);
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(line->def().root(), KRV::position(0, 0, 0));
    EXPECT_EQ(c->geometry()->coords(), KRV::position(2, 0, 0));
    body->lose();
}

TEST_F(HistoryTest, LosingABodyLosesNestedAttributesWithOwnersAndHistoryInPlace) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = first_face(block);
    auto* outer = new Recorder(face, 1);
    auto* inner = new Recorder(outer, 2);
    auto* innermost = new Recorder(inner, 3);
    ASSERT_TRUE(api_note_state().ok());
    ASSERT_TRUE(api_del_entity(block).ok());
    const std::vector<Event> loses = events_of("lose");
    ASSERT_EQ(loses.size(), 3u);
    // Pairs of lost attribute and expected owner. Losing goes from the outside in, and each owner
    // must still be readable at that moment.
    const ENTITY* expected[3][2] = {{outer, face}, {inner, outer}, {innermost, inner}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loses[i].self, expected[i][0]);
        EXPECT_EQ(loses[i].owner, expected[i][1]);
        EXPECT_EQ(loses[i].stream, api_get_default_history());
    }
    ASSERT_TRUE(api_undo(1).ok());
    // The old pointers are compared directly: undo brings back the same objects, not new ones.
    EXPECT_EQ(face->attrib(), outer);
    EXPECT_EQ(innermost->owner(), inner);
    block->lose();
}

TEST_F(HistoryTest, ReplacingAnEntityTellsTheReplacedOnesAttributesWhileBothAreIntact) {
    struct Case {
        const char* kind;
        std::function<ENTITY*(BODY*)> old;
        // Builds an entity of the same kind in the old one's place, so that the block can still be
        // a solid afterwards.
        std::function<ENTITY*(ENTITY*)> replacement;
    } cases[] = {
        {"face", [](BODY* b) -> ENTITY* { return first_face(b); },
         [](ENTITY* e) -> ENTITY* {
             auto* f = static_cast<FACE*>(e);
             return new FACE(f->geometry(), f->sense());
         }},
        {"edge", [](BODY* b) -> ENTITY* { return first_edge(b); },
         [](ENTITY* e) -> ENTITY* {
             auto* g = static_cast<EDGE*>(e);
             return new EDGE(g->start(), g->end(), g->geometry(), g->start_param(), g->end_param());
         }},
        {"vertex", [](BODY* b) -> ENTITY* { return first_edge(b)->start(); },
         [](ENTITY* e) -> ENTITY* { return KRV::make_vertex(static_cast<VERTEX*>(e)->geometry()->coords()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g_events.clear();
        BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        ENTITY* old = c.old(block);
        auto* r = new Recorder(old, 1);
        ENTITY* replacement = c.replacement(old);
        // Comes after the replacement is built, so the undo takes back only the replacing. The
        // replacement itself outlives it and is lost by hand at the end.
        ASSERT_TRUE(api_note_state().ok());
        const std::vector<unsigned char> before = model_bytes(block);
        bool intact = false;
        g_onEvent = [&](const Event& e) {
            if (e.what == "replace") intact = !old->is_lost() && old->owner() != nullptr;
        };
        ASSERT_TRUE(api_replace_entity(old, replacement).ok());
        EXPECT_EQ(sequence(r), "replace lose delist");
        EXPECT_EQ(events_for(r)[0].arg, replacement);
        EXPECT_TRUE(intact);
        EXPECT_TRUE(old->is_lost());
        EXPECT_TRUE(is_solid_body(block));
        g_onEvent = nullptr;
        ASSERT_TRUE(api_undo(1).ok());
        EXPECT_EQ(model_bytes(block), before);
        replacement->lose();
        block->lose();
    }
}

// One undo gives back the exact model (its saved bytes) after each operation, and redo
// the exact result; twice round, so that the flipped records roll both ways again.
TEST_F(HistoryTest, OneUndoRestoresTheModelExactlyAfterEachOperation) {
    struct Op {
        const char* name;
        std::function<outcome(BODY*)> run;
    } ops[] = {
        {"split edge", [](BODY* b) { EDGE* p; return api_split_edge(first_edge(b), 0.3, p); }},
        {"split face",
         [](BODY* b) {
             FACE* f = first_face(b);
             FACE* p;
             EDGE* e;
             return api_split_face(f, f->loop()->start()->start(), opposite(f, f->loop()->start()->start()), p, e);
         }},
        {"merge faces", [](BODY* b) { return api_merge_faces(first_face(b), first_face(b)->next()->next()); }},
        {"split and merge edges",
         [](BODY* b) {
             // The bracket makes the two calls one step for undo(1). The piece is named as
             // survivor, so the model still differs from the start although the split is merged
             // away.
             return KRV::api_bracket([&] {
                 EDGE* p = nullptr;
                 ASSERT_TRUE(api_split_edge(first_edge(b), 0.5, p).ok());
                 ASSERT_TRUE(api_merge_edges(p, first_edge(b)).ok());
             });
         }},
        {"transform", [](BODY* b) { return api_transform_entity(b, KRV::transf::rotation(0.5, {1, 2, 3})); }},
        {"lose a face", [](BODY* b) { return api_del_entity(first_face(b)->next()); }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        ENTITY_LIST all;
        get_topology(block, all);
        // Each listed entity gets an attribute with data, so the compared bytes cover attributes
        // that are split, merged or lost along with the topology.
        for (int i = 0; i < all.count(); ++i) new Recorder(all[i], i, {i, -i});
        ASSERT_TRUE(api_note_state().ok());
        const std::vector<unsigned char> before = model_bytes(block);
        ASSERT_TRUE(op.run(block).ok());
        const std::vector<unsigned char> after = model_bytes(block);
        // Without a change the undo checks below would prove nothing.
        EXPECT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(api_undo(1).ok());
            EXPECT_EQ(model_bytes(block), before);
            ASSERT_TRUE(api_redo(1).ok());
            EXPECT_EQ(model_bytes(block), after);
        }
        block->lose();
    }
}

TEST_F(HistoryTest, AFailureInsideAnOperationLeavesTheModelAsItWas) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = first_face(block);
    new Recorder(face, 1);
    ASSERT_TRUE(api_note_state().ok());
    const std::vector<unsigned char> before = model_bytes(block);
    // Read before the failing call, to show that a failed operation gives back the blocks it took.
    const std::int64_t blocks = KRV::KRV_heap::live_blocks();
    g_onEvent = [](const Event& e) {
        if (e.what == "split") sys_error(KRV_ERR_BAD_ARGUMENT, "refused by the attribute");
    };
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    VERTEX* a = face->loop()->start()->start();
    // The arguments are valid, so the error raised by the attribute is the sole cause of failure;
    // api_split_face hands its number on in the outcome.
    const outcome o = api_split_face(face, a, opposite(face, a), piece, cut);
    EXPECT_EQ(o.error_number(), KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(piece, nullptr);
    EXPECT_EQ(model_bytes(block), before);
    EXPECT_EQ(KRV::KRV_heap::live_blocks(), blocks);
    EDGE* out = nullptr;
    // The calls run while the table is being filled, in the order written; the loop afterwards
    // only reads their outcomes.
    struct Bad {
        const char* what;
        outcome o;
    } bad[] = {
        {"null edge", api_split_edge(nullptr, 0.5, out)},
        {"faces not adjacent", api_merge_faces(face, face->next())},
        {"edge with itself", api_merge_edges(first_edge(block), first_edge(block))},
        {"vertices apart", api_merge_vertices(first_edge(block)->start(), first_edge(block)->end())},
        {"kinds differ", api_replace_entity(face, first_edge(block))},
    };
    for (const Bad& b : bad) EXPECT_FALSE(b.o.ok()) << b.what;
    EXPECT_EQ(model_bytes(block), before);
    block->lose();
}

TEST_F(HistoryTest, AnInstanceOnSharedGeometryIsLostOnlyWithTheBodiesThatUseIt) {
    auto* line = new STRAIGHT(straight({0, 0, 0}, {1, 0, 0}));
    BODY* one = wire_along(line, {0, 1});
    auto* onLine = new Recorder(line, 1);
    auto* unrelated = new BODY;
    // unrelated does not use the line, so it has no say over the attribute.
    EXPECT_FALSE(lose_usecounted_owned_by(onLine, unrelated));
    unrelated->lose();
    BODY* two = wire_along(line, {1, 2});
    EXPECT_FALSE(lose_usecounted_owned_by(onLine, one)); // shared with another body
    // Once two is gone, one is the sole user of the line, and the same call that was refused
    // before succeeds.
    two->lose();
    EXPECT_TRUE(lose_usecounted_owned_by(onLine, one));
    EXPECT_EQ(line->attrib(), nullptr);
    one->lose();
}

} // namespace
