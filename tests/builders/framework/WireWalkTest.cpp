/*
 * Checks that stepping from coedge to coedge wraps round at the ends of a wire that closes and
 * gives null at the ends of one that does not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "builders/framework/WireWalk.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "testkit/LoftBench.h"

namespace {

// Relies on next() giving null after the last coedge of a closed wire too; otherwise the loop
// would not end. The body must have a wire.
std::vector<COEDGE*> Chain(BODY* body) {
    std::vector<COEDGE*> c;
    for (COEDGE* co = body->wire()->coedge(); co != nullptr; co = co->next()) c.push_back(co);
    return c;
}

TEST(WireWalk, ARingWrapsOnlyWhenTheChainCloses) {
    BODY* open = nullptr;
    BODY* closed = nullptr;
    BODY* loop = nullptr;
    BODY* span = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        open = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false);
        closed = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
        span = KRV::make_wire({{0, 0, 0}, {1, 0, 0}}, false);
    }).ok());
    // A single edge that starts and ends at the same point: front and back of the chain are one
    // coedge, which must be its own next and previous.
    loop = TQxCircleSection(KRVTQxFeatureIdentifier(), 3);
    ASSERT_NE(loop, nullptr);

    struct Case {
        const char* what;
        BODY* body;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"open chain", open, false},
        {"closed chain", closed, true},
        {"one edge ending where it starts", loop, true},
        {"one open edge", span, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<COEDGE*> chain = Chain(c.body);
        const std::size_t n = chain.size();
        EXPECT_EQ(TQxWireCloses(c.body->wire()), c.closes);
        for (std::size_t i = 0; i < n; ++i) {
            // In a closed chain of n coedges the last one, index n - 1, expects chain[0] as its
            // next, and index 0 expects chain[n - 1] as its previous.
            COEDGE* next = i + 1 < n ? chain[i + 1] : (c.closes ? chain.front() : nullptr);
            COEDGE* previous = i > 0 ? chain[i - 1] : (c.closes ? chain.back() : nullptr);
            EXPECT_EQ(TQxRingNext(chain[i]), next) << i;
            EXPECT_EQ(TQxRingPrevious(chain[i]), previous) << i;
        }
    }
    EXPECT_FALSE(TQxWireCloses(nullptr));
    EXPECT_EQ(TQxRingNext(nullptr), nullptr);
    EXPECT_EQ(TQxRingPrevious(nullptr), nullptr);
    KRV::api_bracket([&] {
        for (BODY* b : {open, closed, loop, span}) b->lose();
    });
}

} // namespace
