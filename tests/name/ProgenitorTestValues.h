#pragma once

// Small builders and checks shared by the progenitor-record tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "tests/name/ProgenitorCaseTables.h"

namespace progenitor_test {

using ProgenitorCases::Names;
using ProgenitorCases::Tag;

constexpr KRVTQxMergeSelector::ESelection kThis = KRVTQxMergeSelector::eSelectThis;
constexpr KRVTQxMergeSelector::ESelection kOther = KRVTQxMergeSelector::eSelectOther;

// Asks Select from both sides of a pair.
template <class Id>
void ExpectSelect(const Id& a, const Id& b, KRVTQxMergeSelector::ESelection ab, KRVTQxMergeSelector::ESelection ba,
                  int row) {
    EXPECT_EQ(a.Select(b), ab) << "row " << row << ", first asked";
    EXPECT_EQ(b.Select(a), ba) << "row " << row << ", second asked";
}

template <class Id>
void ExpectNullAndKey(const Id& id, bool null, std::uint32_t key, int row) {
    EXPECT_EQ(id.IsNull(), null) << "row " << row;
    EXPECT_EQ(id.IsNotNull(), !null) << "row " << row;
    EXPECT_EQ(id.ProgenitorId(), key) << "row " << row;
}

// Copy onto the heap, assign over a different record, free the copy first and
// assign to itself: under AddressSanitizer any shared or lost storage shows.
template <class Record, class Same>
void ExpectDeepCopies(const Record& a, const Record& b, Same same) {
    auto copy = std::make_unique<Record>(a);
    Record assigned(b);
    ASSERT_FALSE(same(assigned, a));
    assigned = *copy;
    copy.reset();
    EXPECT_TRUE(same(assigned, a));
    Record& alias = assigned;
    assigned = alias;
    EXPECT_TRUE(same(assigned, a));
}

} // namespace progenitor_test
