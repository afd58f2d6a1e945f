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
    for (const Case& c : cases) {
        EXPECT_EQ(KRVTQxEmbeddedName(c.self).Select(KRVTQxEmbeddedName(c.other)), c.want)
            << c.self << " vs " << c.other;
    }
}
