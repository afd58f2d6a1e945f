#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/KeyVecPairs.h"

// One template for the three keys the builders group by: a name, a generated tag, a number.
template <class Key>
void CheckGrouping(const Key& a, const Key& b) {
    int x = 0, y = 0, z = 0;
    KRVTQxKeyVecPairs<Key, int*> groups;
    for (const auto& [key, value] : std::vector<std::pair<Key, int*>>{{b, &x}, {a, &y}, {b, &z}, {b, &x}, {a, &y}})
        groups.Insert(key, value);
    ASSERT_EQ(groups.size(), 2u);
    // Pairs in first-seen key order, each list in first-inserted order, each value once.
    EXPECT_TRUE(groups.begin()->first == b);
    EXPECT_EQ(groups.Get(b), (std::vector<int*>{&x, &z}));
    EXPECT_EQ(groups.Get(a), (std::vector<int*>{&y}));
    const KRVTQxKeyVecPairs<Key, int*> none;
    EXPECT_TRUE(none.Get(a).empty());
    EXPECT_FALSE(none.Contains(a));
}

TEST(KeyVecPairs, GroupsByNameGenTagAndNumber) {
    CheckGrouping(KRVTQxEmbeddedName(3), KRVTQxEmbeddedName(9));
    KRVTQxGenTag t1, t2;
    t1.SetProfilePathDumTag(1, 2, 4);
    t2.SetProfilePathDumTag(1, 2, 8); // differs in the flag word only
    CheckGrouping(t1, t2);
    CheckGrouping(std::uint32_t(7), std::uint32_t(0));
}
