/*
 * Checks the value behaviour of the embedded name types: which of two names a merge selects, the
 * conversion between the two sequence types, and equality of names that carry an order and count.
 */
#include <gtest/gtest.h>

#include "name/EmbeddedName.h"

TEST(EmbeddedName, SelectKeepsTheSmallerCookieAndTakesTheOtherOnTies) {
    struct Case { std::uint32_t self, other; KRVTQxMergeSelector::ESelection want; };
    const Case cases[] = {
        {5, 5, KRVTQxMergeSelector::eSelectOther},
        {3, 7, KRVTQxMergeSelector::eSelectThis},
        {7, 3, KRVTQxMergeSelector::eSelectOther},
        {0, 1, KRVTQxMergeSelector::eSelectThis},          // the null name wins
        {0, 0xFFFFFFFFu, KRVTQxMergeSelector::eSelectThis},
        {0xFFFFFFFFu, 0, KRVTQxMergeSelector::eSelectOther},
    };
    // The pairs with 0xFFFFFFFF need an unsigned comparison: read as signed, that cookie would be
    // -1, lie below 0 and turn both results round.
    for (const Case& c : cases) {
        EXPECT_EQ(KRVTQxEmbeddedName(c.self).Select(KRVTQxEmbeddedName(c.other)), c.want)
            << c.self << " vs " << c.other;
    }
}

TEST(EmbeddedName, TheTwoSequenceTypesConvertIntoEachOther) {
    KRVTQxEmbeddedNameVec v;
    v.push_back(KRVTQxEmbeddedName(4));
    v.push_back(KRVTQxEmbeddedName(2));
    KRVTQxEmbeddedNameVecH h = v;
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1], KRVTQxEmbeddedName(2));
    // Growing h before the way back makes the third element the proof that v was really assigned
    // and not just left as it was.
    h.push_back(KRVTQxEmbeddedName(9));
    v = h;
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2], KRVTQxEmbeddedName(9));
}

TEST(EmbeddedName, OrderedNamesCompareWithOrWithoutTheirPlace) {
    const KRVTQxOrderedEmbeddedName a(KRVTQxEmbeddedName(5), KRVTQxOrderCountData(1, 2));
    const KRVTQxOrderedEmbeddedName samePlace(KRVTQxEmbeddedName(5), KRVTQxOrderCountData(1, 2));
    const KRVTQxOrderedEmbeddedName otherPlace(KRVTQxEmbeddedName(5), KRVTQxOrderCountData(2, 2));
    const KRVTQxOrderedEmbeddedName otherName(KRVTQxEmbeddedName(6), KRVTQxOrderCountData(1, 2));
    EXPECT_TRUE(a == samePlace);
    EXPECT_TRUE(a != otherPlace);
    EXPECT_TRUE(a.EqualWithoutOrderCount(otherPlace));
    EXPECT_TRUE(a != otherName);
    EXPECT_FALSE(a.EqualWithoutOrderCount(otherName));
    // A default ordered name thus holds cookie 0, the null name, with a default order count.
    EXPECT_TRUE(KRVTQxOrderedEmbeddedName() == KRVTQxOrderedEmbeddedName(KRVTQxEmbeddedName(0), {}));
}
