#include <gtest/gtest.h>

#include <climits>

#include "name/OrderCount.h"

namespace {

using OC = KRVTQxOrderCountData;

KRVTQxGenTag Tag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

std::string Show(const OC& oc) {
    return "(" + std::to_string(oc.Order()) + "," + std::to_string(oc.Count()) + ")";
}

} // namespace

TEST(OrderCountData, NullnessAndInverseOrder) {
    struct Case { OC oc; bool null, notNull; std::int32_t inverse; };
    const Case cases[] = {
        {OC(), true, false, 0},
        {OC(3, 0), true, false, 0},
        {OC(2, 5), false, true, 4},
        {OC(1, 1), false, true, 1},
        {OC(1, -2), false, false, -2}, // a negative count is neither
        {OC(-1, INT32_MAX), false, true, INT32_MIN + 1}, // wraps, no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.oc.IsNull(), c.null) << Show(c.oc);
        EXPECT_EQ(c.oc.IsNotNull(), c.notNull) << Show(c.oc);
        EXPECT_EQ(c.oc.InverseOrder(), c.inverse) << Show(c.oc);
    }
}

// Match(a, b, version) on both sides of naming version 140. Rows where the two
// versions disagree show the switch.
TEST(OrderCountData, MatchRulesOnBothSidesOfVersion140) {
    struct Case { OC a, b; bool v139, v140; };
    const Case cases[] = {
        // equal counts: equal orders
        {OC(2, 3), OC(2, 3), true, true},
        {OC(2, 3), OC(3, 3), false, false},
        // fine rule (a has the smaller count) against the interval rule
        {OC(2, 3), OC(4, 6), true, true},   // r = 2, lo = 3, hi = 4
        {OC(2, 3), OC(5, 6), false, false},
        {OC(3, 3), OC(5, 5), true, true},   // r = 5/3, lo = 4, hi = 5
        {OC(1, 1), OC(7, 9), true, true},   // count 1 matches everything
        {OC(0, 0), OC(3, 4), true, true},
        {OC(1, 2), OC(2, 4), true, true},   // [0.25, 0.5] inside [0, 0.5]
        {OC(1, 2), OC(3, 4), false, false}, // [0.5, 0.75] not inside [0, 0.5]
        // end-preserving rule (a has the larger count)
        {OC(4, 6), OC(2, 3), true, false},  // floor(5/2 * 1 + 1e-5) + 1 = 3
        {OC(3, 6), OC(2, 3), true, true},
        {OC(7, 9), OC(1, 1), true, false},  // count 1: only the first
        {OC(1, 9), OC(1, 1), true, true},
        {OC(6, 6), OC(3, 3), true, true},   // last to last
        {OC(5, 6), OC(3, 3), true, false},
        {OC(6, 6), OC(2, 3), false, false}, // the last only matches the last
        {OC(2, 4), OC(1, 2), true, false},
        {OC(3, 4), OC(0, 0), true, false},  // count 0 on the small side: only order 1
        {OC(1, 4), OC(0, 0), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OC::Match(c.a, c.b, 139), c.v139) << Show(c.a) << " vs " << Show(c.b) << " at 139";
        EXPECT_EQ(OC::Match(c.a, c.b, 140), c.v140) << Show(c.a) << " vs " << Show(c.b) << " at 140";
        EXPECT_EQ(OC::Match(c.a, c.b, 180), c.v140) << Show(c.a) << " vs " << Show(c.b) << " at 180";
    }
}

// The scaled places of huge counts leave the 32-bit range; the rules must
// still decide by the true values instead of a wrapped conversion.
TEST(OrderCountData, MatchDecidesHugeCountsByTheirTrueValues) {
    struct Case { OC a, b; bool want; };
    const Case cases[] = {
        {OC(2, 2), OC(INT32_MAX, INT32_MAX), true},   // hi = 2^31 lies past INT32_MAX
        {OC(1, 2), OC(INT32_MAX, INT32_MAX), false},
        {OC(2, 2), OC(1 << 30, INT32_MAX), false},
        {OC(7, 1000), OC(INT32_MAX, 2), false},       // order beyond count on the small side
        {OC(INT32_MIN, 2), OC(5, 7), false},
        {OC(INT32_MIN, -1), OC(INT32_MIN, INT32_MAX), false},
        {OC(INT32_MAX, -1), OC(INT32_MIN, 5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OC::Match(c.a, c.b, 180), c.want) << Show(c.a) << " vs " << Show(c.b);
    }
}

TEST(OrderedGenTag, NullnessCountsTheTagAndThePlace) {
    struct Case { KRVTQxOrderedGenTag t; bool null, notNull; };
    const Case cases[] = {
        {KRVTQxOrderedGenTag(), true, false},
        {KRVTQxOrderedGenTag(Tag(0, 0, 0), OC(3, 0)), true, false},
        {KRVTQxOrderedGenTag(Tag(0, 0, 0), OC(1, 1)), false, true},
        {KRVTQxOrderedGenTag(Tag(0, 0, 0), OC(1, -1)), false, false},
        {KRVTQxOrderedGenTag(Tag(0, 0, 4), OC()), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.IsNull(), c.null);
        EXPECT_EQ(c.t.IsNotNull(), c.notNull);
    }
}

TEST(OrderedGenTag, OrdersByTheTagThenSignedOrderAndCount) {
    const auto T = [](std::uint32_t profile, std::int32_t order, std::int32_t count) {
        return KRVTQxOrderedGenTag(Tag(profile, 0, 4), OC(order, count));
    };
    EXPECT_LT(T(1, 9, 9), T(2, 0, 0));
    EXPECT_LT(T(1, -1, 9), T(1, 0, 0));
    EXPECT_LT(T(1, 2, -5), T(1, 2, 0));
    EXPECT_FALSE(T(1, 2, 3) < T(1, 2, 3));
    EXPECT_TRUE(T(1, 2, 3) == T(1, 2, 3));
    EXPECT_TRUE(T(1, 2, 3) != T(1, 2, 4));

    KRVTQxOrderedGenTag t = T(5, 1, 2);
    t.SetLoftProfileFaceTag(9);
    EXPECT_EQ(t.GenTag(), Tag(0, 9, 0x104));
    EXPECT_EQ(t.OrderCountData(), OC(1, 2));
}

TEST(LoftedFlangeOrderedGenTag, TheFacetPlaceCountsForEqualityButNotForOrder) {
    const KRVTQxGenTag g = Tag(3, 1, 0x14);
    const KRVTQxLoftedFlangeOrderedGenTag a(g, OC(1, 2), OC(1, 4));
    const KRVTQxLoftedFlangeOrderedGenTag b(g, OC(1, 2), OC(2, 4));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a == KRVTQxLoftedFlangeOrderedGenTag(g, OC(1, 2), OC(1, 4)));

    EXPECT_TRUE(KRVTQxLoftedFlangeOrderedGenTag().IsNull());
    const KRVTQxLoftedFlangeOrderedGenTag facetOnly(KRVTQxGenTag(), OC(), OC(1, 1));
    EXPECT_FALSE(facetOnly.IsNull());
    EXPECT_TRUE(facetOnly.IsNotNull());
    EXPECT_TRUE(static_cast<const KRVTQxOrderedGenTag&>(facetOnly).IsNull());
}
