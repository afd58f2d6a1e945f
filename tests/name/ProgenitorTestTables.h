#pragma once

// Case tables shared by the progenitor-record tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "tests/name/ProgenitorCaseTables.h"
#include "name/ProgenitorRules.h"

namespace progenitor_test {

using ProgenitorCases::Names;
using ProgenitorCases::Tag;

constexpr KRVTQxMergeSelector::ESelection This = KRVTQxMergeSelector::eSelectThis;
constexpr KRVTQxMergeSelector::ESelection Other = KRVTQxMergeSelector::eSelectOther;

inline KRVTQxEmbeddedNameVec Vec(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec v;
    for (std::uint32_t c : cookies) v.push_back(KRVTQxEmbeddedName(c));
    return v;
}

// One merge asked from both sides.
template <class Id>
struct SelectCase {
    const char* what;
    Id self;
    Id other;
    KRVTQxMergeSelector::ESelection fromSelf;
    KRVTQxMergeSelector::ESelection fromOther;
};

template <class Id>
void ExpectSelections(const std::vector<SelectCase<Id>>& cases) {
    for (const SelectCase<Id>& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.self.Select(c.other), c.fromSelf);
        EXPECT_EQ(c.other.Select(c.self), c.fromOther);
    }
}

// Whether an id names no progenitor.
template <class Id>
struct NullCase {
    const char* what;
    Id id;
    bool null;
};

template <class Id>
void ExpectNullness(const std::vector<NullCase<Id>>& cases) {
    for (const NullCase<Id>& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.id.IsNull(), c.null);
        EXPECT_EQ(c.id.IsNotNull(), !c.null);
    }
}

// One match asked from both sides.
template <class Id>
struct MatchCase {
    const char* what;
    Id self;
    Id other;
    bool fromSelf;
    bool fromOther;
};

template <class Id, class Matches>
void ExpectMatches(const std::vector<MatchCase<Id>>& cases, Matches matches) {
    for (const MatchCase<Id>& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(matches(c.self, c.other), c.fromSelf);
        EXPECT_EQ(matches(c.other, c.self), c.fromOther);
    }
}

// Copy from a record that is then destroyed, assign over the copy, assign it to
// itself: a copy that shared storage with its source shows as a use after free or a
// double free under AddressSanitizer, or as a changed source. `content` reads
// everything a record holds into a comparable value.
template <class Record, class Content>
void ExpectDeepCopies(const Record& a, const Record& b, Content content) {
    const auto contentA = content(a);
    const auto contentB = content(b);
    ASSERT_FALSE(contentA == contentB);

    auto* source = new Record(a);
    Record copy(*source);
    delete source;
    EXPECT_TRUE(content(copy) == contentA);

    copy = b;
    EXPECT_TRUE(content(copy) == contentB);
    const Record& alias = copy;
    copy = alias;
    EXPECT_TRUE(content(copy) == contentB);

    Record assigned(b);
    assigned = a;
    EXPECT_TRUE(content(assigned) == contentA);
    EXPECT_TRUE(content(a) == contentA);
    EXPECT_TRUE(content(b) == contentB);
}

} // namespace progenitor_test
