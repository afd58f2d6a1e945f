/*
 * Checks blend progenitor ids, which carry a kind, primary and secondary name sets, a vertex type
 * and an order count, and the records that hold such ids. The tables pin down null, equality and
 * key, then the two matching passes, then selection in a merge. The passes look at different
 * fields: the second compares secondary names alone. The last tests check that copies are
 * independent of their source and that the roll swap leaves both ids unchanged.
 */
#include <gtest/gtest.h>

#include "name/ProgenitorBlend.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestValues.h"

using namespace progenitor_test;
using Id = KRVTQxBlendProgenitorId;
using OC = KRVTQxOrderCountData;

namespace {
// The defaults describe an empty id, so Blend(0, {}) is null and a row needs to spell out only the
// fields it is about.
Id Blend(std::uint32_t kind, std::initializer_list<std::uint32_t> primary,
         std::initializer_list<std::uint32_t> secondary = {}, std::uint32_t vertexType = 0, OC oc = OC()) {
    return Id(Id::EProgType(kind), Names(primary), Names(secondary), Id::EVertexType(vertexType), oc);
}
} // namespace

// Null and equal to the default are different questions. Order 5 with count 0 is still null, yet
// it differs from Id() because equality does compare the order. The key is expected to be 0 in
// each row, so it tells no blend ids apart here.
TEST(BlendProgenitorId, NullEqualityAndKey) {
    struct Case { Id id; bool null, equalsDefault; };
    const Case cases[] = {
        {Id(), true, true},
        {Blend(0, {}, {}, 0, OC(5, 0)), true, false}, // the order is not examined
        {Blend(0, {}, {}, 0, OC(0, 1)), false, false},
        {Blend(0, {1}), false, false},
        {Blend(0, {}, {4}), false, false},
        {Blend(2, {}), false, false},
        {Blend(0, {}, {}, 1), false, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        ExpectNullAndKey(c.id, c.null, 0, row);
        EXPECT_EQ(c.id == Id(), c.equalsDefault) << "row " << row;
        EXPECT_EQ(c.id != Id(), !c.equalsDefault) << "row " << row;
        ++row;
    }
    // Names are compared as sets, so {2, 3} equals {3, 2}, while a change of order from 1 to 2
    // makes the ids unequal.
    EXPECT_EQ(Blend(1, {2, 3}, {4}, 1, OC(1, 2)), Blend(1, {3, 2}, {4}, 1, OC(1, 2)));
    EXPECT_NE(Blend(1, {2, 3}, {4}, 1, OC(1, 2)), Blend(1, {2, 3}, {4}, 1, OC(2, 2)));
    EXPECT_NE(Blend(1, {2, 3}, {4}), Blend(1, {2, 3}, {5}));
}

// Pass 1 asked from both sides, before and from naming version 140.
TEST(BlendProgenitorId, FirstMatchingPass) {
    // In the result names, ab139 means a is asked about b at version 139. In the last row, 4 of 6
    // spans 1/2 to 2/3 and 2 of 3 spans 1/3 to 2/3. Before 140 this nesting matches both ways;
    // from 140 only the wider 2 of 3 accepts the narrower one.
    struct Case { Id a, b; bool ab139, ab140, ba139, ba140; };
    const Case cases[] = {
        // inclusion kind on one side: that side's names must include the other's
        {Blend(3, {11, 12, 13}, {}, 1, OC(1, 2)), Blend(1, {11, 13}, {}, 2, OC(7, 9)), true, true, true, true},
        {Blend(3, {11, 12, 13}), Blend(1, {11, 14}), false, false, false, false},
        {Blend(3, {1}), Blend(1, {}), true, true, true, true},
        // inclusion kind on both sides: either direction
        {Blend(3, {11, 12}), Blend(3, {11, 12, 13}), true, true, true, true},
        {Blend(3, {11, 12}), Blend(3, {12, 13}), false, false, false, false},
        // neither: names, vertex types and order counts; the kinds are not compared
        {Blend(1, {5, 6}, {}, 1, OC(2, 3)), Blend(2, {5, 6}, {}, 1, OC(2, 3)), true, true, true, true},
        {Blend(1, {5}, {}, 1, OC(2, 3)), Blend(1, {5}, {}, 2, OC(2, 3)), false, false, false, false},
        {Blend(1, {5}, {}, 0, OC(2, 3)), Blend(1, {6}, {}, 0, OC(2, 3)), false, false, false, false},
        // the order counts are matched with the asking id's first
        {Blend(1, {5}, {}, 0, OC(4, 6)), Blend(1, {5}, {}, 0, OC(2, 3)), true, false, true, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.MatchesProgenitor_Pass1(c.b, 139), c.ab139) << "row " << row;
        EXPECT_EQ(c.a.MatchesProgenitor_Pass1(c.b, 140), c.ab140) << "row " << row;
        EXPECT_EQ(c.b.MatchesProgenitor_Pass1(c.a, 139), c.ba139) << "row " << row;
        EXPECT_EQ(c.b.MatchesProgenitor_Pass1(c.a, 140), c.ba140) << "row " << row;
        ++row;
    }
}

// The first pair differs in kind, primary names, vertex type and order count and still matches.
// Two empty secondary sets also match, so even a null id passes against an id without secondary
// names.
TEST(BlendProgenitorId, SecondMatchingPassComparesOnlySecondaryNames) {
    EXPECT_TRUE(Blend(1, {1}, {7, 8}, 1, OC(1, 2)).MatchesProgenitor_Pass2(Blend(3, {2}, {8, 7}, 2, OC(2, 2))));
    EXPECT_FALSE(Blend(1, {1}, {7, 8}).MatchesProgenitor_Pass2(Blend(1, {1}, {7})));
    EXPECT_TRUE(Id().MatchesProgenitor_Pass2(Blend(1, {1})));
}

// The smaller of the two lowest primary names wins: {5, 9} beats {7} because 5 < 7. On a tie, or
// when one side has no primary name, the other id is chosen whichever side is asked, so the result
// then depends on who asks. A null id loses to an id that has a primary name.
TEST(BlendProgenitorId, SelectFromBothSides) {
    struct Case { Id a, b; KRVTQxMergeSelector::ESelection ab, ba; };
    const Case cases[] = {
        {Blend(1, {5, 9}), Blend(1, {7}), kThis, kOther},
        {Blend(1, {7}), Blend(2, {7, 9}), kOther, kOther}, // equal smallest names
        {Blend(1, {7}), Blend(1, {7}), kOther, kOther},
        {Blend(1, {9}), Id(), kThis, kOther},
        {Id(), Id(), kOther, kOther},
        {Blend(1, {}, {3}), Blend(1, {7}), kOther, kOther}, // not null, but no primary name
    };
    int row = 0;
    for (const Case& c : cases) ExpectSelect(c.a, c.b, c.ab, c.ba, row++);
}

TEST(BlendProgenitorId, CopiesOwnTheirSetsAndRollLeavesBothAsTheyWere) {
    const Id a = Blend(1, {1, 2, 3}, {4, 5}, 1, OC(1, 3));
    ExpectDeepCopies(a, Blend(2, {9}), [](const Id& x, const Id& y) { return x == y; });

    Id copy = a;
    // SetData replaces the whole content, so the secondary names 4 and 5 must be gone afterwards.
    // SetOrderCount then overwrites just the order count, turning 2 of 2 into 1 of 1.
    copy.SetData(Id::EProgType(5), Names({8}), Names({}), Id::eEndVertex, OC(2, 2));
    copy.SetOrderCount(OC(1, 1));
    EXPECT_EQ(copy, Blend(5, {8}, {}, 2, OC(1, 1)));
    EXPECT_EQ(a, Blend(1, {1, 2, 3}, {4, 5}, 1, OC(1, 3)));

    Id b = Blend(2, {7}, {8, 9});
    Id self = a;
    // The address of the first element shows more than equal contents would: it also rules out a
    // set that was rebuilt with the same names. A null partner must be accepted too.
    const KRVTQxEmbeddedName* firstPrimary = &*self.GetPrimary().begin();
    self.swap_stl_memory_for_roll(&b);
    EXPECT_EQ(self, a);
    EXPECT_EQ(b, Blend(2, {7}, {8, 9}));
    EXPECT_EQ(&*self.GetPrimary().begin(), firstPrimary);
    self.swap_stl_memory_for_roll(nullptr);
    EXPECT_EQ(self, a);
}

TEST(BlendProgenitorData, RecordsCopyDeeply) {
    const KRVTQxFeatureIdentifier f1 = Ident({{1, X}}), f2 = Ident({{2, 0}, {3, X}});
    using Data = KRVTQxBlendProgenitorData;
    ExpectDeepCopies(Data(f1, Blend(1, {1, 2}, {3})), Data(f2, Id()), [](const Data& x, const Data& y) {
        return x.GetFeatureId() == y.GetFeatureId() && x.GetBlendProgenitorId() == y.GetBlendProgenitorId();
    });

    KRVTQxEmbeddedNameVec supports;
    // The repeated 9 and the unsorted order are deliberate input: a copy that sorted the list or
    // dropped repeats would compare unequal.
    for (std::uint32_t c : {9u, 3u, 9u}) supports.push_back(KRVTQxEmbeddedName(c));
    using Support = KRVTQxEntityEntityBlendProgenitorData;
    ExpectDeepCopies(Support(f1, supports), Support(f2, KRVTQxEmbeddedNameVec()),
                     [](const Support& x, const Support& y) {
                         return x.GetFeatureId() == y.GetFeatureId() && x.GetSupportNames() == y.GetSupportNames();
                     });
}
