#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "tests/platform/kernel/Recorder.h"

namespace {

std::int64_t live() { return KRV::KRV_heap::live_blocks(); }

TEST_F(HistoryTest, AFailedBracketRollsBackEveryChangeAndReportsTheError) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = block->lump()->shell()->face();
    auto* a = new Recorder(face, 1, {1});
    auto* b = new Recorder(face, 2);
    ASSERT_TRUE(api_note_state().ok());
    const std::vector<unsigned char> before = model_bytes(block);
    const std::int64_t blocks = live();
    const int states = api_get_default_history()->undo_states();

    const outcome o = KRV::api_bracket([&] {
        a->add_number(5);
        new Recorder(b, 3);
        b->move(a);
        EDGE* piece = nullptr;
        ASSERT_TRUE(api_split_edge(face->loop()->start()->edge(), 0.5, piece).ok()); // a nested bracket
        a->lose();
        sys_error(KRV_ERR_BAD_ARGUMENT, "stop here");
    });
    EXPECT_EQ(o.error_number(), KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(o.info(), "stop here");
    EXPECT_EQ(model_bytes(block), before);
    EXPECT_EQ(live(), blocks); // what it made is gone, nothing is kept for it
    EXPECT_EQ(face->attrib(), b);
    EXPECT_EQ(b->next(), a);
    EXPECT_EQ(a->numbers(), std::set<int>{1});
    EXPECT_EQ(api_get_default_history()->undo_states(), states);
    block->lose();
}

TEST_F(HistoryTest, ATestHookFailsTheChosenKernelCallInsideABracketOnly) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1);
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    r->set_value(2); // outside a bracket the hook waits
    EXPECT_EQ(r->value(), 2);
    struct Case {
        int skip;
        int reached; // statements of the body that ran
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        KRV::test_fail_next_call(KRV_ERR_STREAM_BAD_VALUE, c.skip);
        int reached = 0;
        const outcome o = KRV::api_bracket([&] {
            r->set_value(3);
            ++reached;
            r->add_number(4);
            ++reached;
        });
        EXPECT_EQ(o.error_number(), KRV_ERR_STREAM_BAD_VALUE) << c.skip;
        EXPECT_EQ(reached, c.reached);
        EXPECT_EQ(r->value(), 2);
        EXPECT_TRUE(r->numbers().empty());
    }
    // A failing construction makes nothing.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    const std::int64_t blocks = live();
    EXPECT_FALSE(KRV::api_bracket([&] { new Recorder(v, 9); }).ok());
    EXPECT_EQ(live(), blocks);
    EXPECT_EQ(v->attrib(), r);
    v->lose();
}

// The topology queries are kernel calls too: inside an API call the hook fails the chosen
// one (which then lists nothing) and counts them in call order, so the k-th call of a run is
// the same every time; outside one they never fail.
TEST_F(HistoryTest, ATestHookFailsTheChosenQuery) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    using Query = outcome (*)(ENTITY*, ENTITY_LIST&);
    for (Query query : {Query(&api_get_faces), Query(&api_get_edges), Query(&api_get_vertices)}) {
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
        ENTITY_LIST outside;
        EXPECT_TRUE(query(block, outside).ok());
        EXPECT_GT(outside.count(), 0);
        ENTITY_LIST first, second;
        outcome failed, next;
        EXPECT_TRUE(KRV::api_bracket([&] {
            failed = query(block, first);
            next = query(block, second);
        }).ok());
        EXPECT_EQ(failed.error_number(), KRV_ERR_BAD_ARGUMENT);
        EXPECT_EQ(first.count(), 0);
        EXPECT_TRUE(next.ok());
        EXPECT_EQ(second.count(), outside.count());
    }
    // Calls are counted in order: the query, then the constructions after it.
    for (int k = 0; k < 2; ++k) {
        int reached = 0;
        outcome queried;
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, k);
        const outcome o = KRV::api_bracket([&] {
            ENTITY_LIST edges;
            queried = api_get_edges(block, edges);
            ++reached;
            KRV::make_vertex({5, 0, 0})->lose();
            ++reached;
        });
        EXPECT_EQ(queried.ok(), k == 1) << k;
        EXPECT_EQ(o.ok(), k == 0) << k; // the body passes a failed query by
        EXPECT_EQ(reached, k == 0 ? 2 : 1) << k;
    }
    // An interruption at a query is raised again, through the bracket, to the caller.
    KRV::test_interrupt_next_call();
    EXPECT_THROW(KRV::api_bracket([&] {
        ENTITY_LIST faces;
        (void)api_get_faces(block, faces);
    }),
                 vorn_exception);
    KRV::test_clear_hooks();
    block->lose();
}

TEST_F(HistoryTest, AnInnerFailureRollsBackOnlyTheInnerBracket) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1);
    ASSERT_TRUE(api_note_state().ok());
    Recorder* outerMade = nullptr;
    outcome inner;
    ASSERT_TRUE(KRV::api_bracket([&] {
        r->set_value(2);
        outerMade = new Recorder(v, 10);
        inner = KRV::api_bracket([&] {
            r->set_value(3);
            outerMade->add_number(1);
            new Recorder(v, 20);
            sys_error(KRV_ERR_BAD_ARGUMENT);
        });
        EXPECT_EQ(r->value(), 2);
        EXPECT_TRUE(outerMade->numbers().empty());
        EXPECT_EQ(v->attrib(), outerMade);
    }).ok());
    EXPECT_EQ(inner.error_number(), KRV_ERR_BAD_ARGUMENT);
    ASSERT_TRUE(api_note_state().ok());

    // A successful inner bracket joins the outer one: one undo takes both back.
    ASSERT_TRUE(KRV::api_bracket([&] {
        r->set_value(4);
        EXPECT_TRUE(KRV::api_bracket([&] {
            r->set_value(5);
            new Recorder(v, 30);
        }).ok());
    }).ok());
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(r->value(), 2);
    EXPECT_EQ(v->attrib(), outerMade);
    ASSERT_TRUE(api_undo(1).ok());
    EXPECT_EQ(r->value(), 1);
    EXPECT_EQ(v->attrib(), r);
    v->lose();
}

TEST_F(HistoryTest, AnEntityMadeInAnOuterBracketAndLostInAnInnerOneGoesWhenTheyJoin) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    ASSERT_TRUE(api_note_state().ok());
    const std::int64_t blocks = live();
    ASSERT_TRUE(KRV::api_bracket([&] {
        auto* r = new Recorder(v, 1);
        EXPECT_TRUE(KRV::api_bracket([&] { r->lose(); }).ok());
        EXPECT_EQ(live(), blocks + 1); // only the vertex's backup
    }).ok());
    v->lose();
}

// Call 1 of the tag's lose is its own backup, 2 to 4 are its unhooking (itself, the owner,
// the older tag): after each, the roll frees the tag once and puts the chain back.
TEST_F(HistoryTest, AnEntityMadeInABracketWhoseLoseFailsGoesWithTheRollBack) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* older = new ATTRIB_TAG(v, nullptr, 1);
    ASSERT_TRUE(api_note_state().ok());
    const std::int64_t blocks = live();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        bool lost = false;
        const outcome o = KRV::api_bracket([&] {
            auto* tag = new ATTRIB_TAG(v, nullptr, 2);
            KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, k - 1);
            tag->lose();
            lost = true;
        });
        EXPECT_EQ(o.error_number(), KRV_ERR_BAD_ARGUMENT);
        EXPECT_FALSE(lost);
        EXPECT_EQ(live(), blocks);
        EXPECT_EQ(v->attrib(), older);
        EXPECT_EQ(older->previous(), nullptr);
    }
    v->lose();
}

TEST_F(HistoryTest, BracketsNestInsideOwnerEvents) {
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    EDGE* edge = block->lump()->shell()->face()->loop()->start()->edge();
    auto* r = new Recorder(edge, 1);
    ASSERT_TRUE(api_note_state().ok());
    const std::vector<unsigned char> before = model_bytes(block);
    outcome failed;
    g_onEvent = [&](const Event& e) {
        if (e.what != "split") return;
        EXPECT_TRUE(KRV::api_bracket([&] { r->add_number(1); }).ok());
        failed = KRV::api_bracket([&] {
            r->set_value(7);
            sys_error(KRV_ERR_BAD_ARGUMENT);
        });
    };
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edge, 0.5, piece).ok());
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(r->value(), 1);
    EXPECT_EQ(r->numbers(), std::set<int>{1});
    g_onEvent = nullptr;
    ASSERT_TRUE(api_undo(1).ok()); // the operation and its events' brackets together
    EXPECT_EQ(model_bytes(block), before);
    block->lose();
}

TEST_F(HistoryTest, InterruptionsAndMessage33AreRaisedAgainAfterTheRollBack) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1);
    const int code33 = get_baseutil_errorbase_errmod().message_code(33);
    EXPECT_EQ(code33, KRV_ERR_BASE_UNRECOVERABLE);
    struct Case {
        const char* name;
        std::function<void()> failure;
        int raised;
    } cases[] = {
        {"interruption", [&] { KRV::test_interrupt_next_call(); r->add_number(1); }, KRV_ERR_INTERRUPTED},
        {"message 33", [&] { sys_error(code33); }, code33},
        // An inner bracket's interruption that the outer body swallows still reaches the caller.
        {"swallowed", [&] {
             try {
                 KRV::api_bracket([&] { KRV::test_interrupt_next_call(); r->add_number(2); });
             } catch (const vorn_exception&) {
             }
         },
         KRV_ERR_INTERRUPTED},
    };
    for (const Case& c : cases) {
        int raised = 0;
        try {
            KRV::api_bracket([&] {
                r->set_value(2);
                c.failure();
            });
        } catch (const vorn_exception& e) {
            raised = e.error_number();
        }
        EXPECT_EQ(raised, c.raised) << c.name;
        EXPECT_EQ(r->value(), 1) << c.name; // rolled back before it was raised
        EXPECT_TRUE(r->numbers().empty()) << c.name;
    }
    // A bracket opened after the interruption is not interrupted.
    EXPECT_TRUE(KRV::api_bracket([&] { r->set_value(3); }).ok());
    v->lose();
}

TEST_F(HistoryTest, OtherExceptionsPassThroughAfterTheBoardIsRolledBack) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    auto* r = new Recorder(v, 1);
    EXPECT_TRUE(KRV::api_bracket([] {}).ok());
    EXPECT_THROW(KRV::api_bracket([&] {
        r->set_value(2);
        throw std::runtime_error("not the kernel's");
    }),
                 std::runtime_error);
    EXPECT_EQ(r->value(), 1);
    v->lose();
}

} // namespace
