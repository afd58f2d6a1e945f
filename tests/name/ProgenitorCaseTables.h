#pragma once

// Table helpers for the progenitor-record tests.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "name/ProgenitorRules.h"
#include "tests/name/NameTestIds.h"

namespace ProgenitorCases {

using Sel = KRVTQxMergeSelector::ESelection;
constexpr Sel c_this = KRVTQxMergeSelector::eSelectThis;
constexpr Sel c_other = KRVTQxMergeSelector::eSelectOther;

inline KRVTQxGenTag Tag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

inline KRVTQxProgenitorRules::NameSet Names(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxProgenitorRules::NameSet s;
    for (std::uint32_t c : cookies) s.insert(KRVTQxEmbeddedName(c));
    return s;
}

// One merge, asked from both sides.
template <class Id>
struct SelectCase {
    const char* what;
    Id a, b;
    Sel fromA, fromB;
};

template <class Id, std::size_t N>
void ExpectSelectFromBothSides(const SelectCase<Id> (&cases)[N]) {
    for (const SelectCase<Id>& c : cases) {
        EXPECT_EQ(c.a.Select(c.b), c.fromA) << c.what << ", asked from the first";
        EXPECT_EQ(c.b.Select(c.a), c.fromB) << c.what << ", asked from the second";
    }
}

// Feature identifiers with storage of their own, for the copy checks.
inline KRVTQxFeatureIdentifier LongIdent() { return Ident({{7, X}, {8, 2}, {9, X}}); }
inline KRVTQxFeatureIdentifier ShortIdent() { return Ident({{3, X}}); }

// A copy and an assignment over a record with other contents must own their
// storage, identifier included: they are read after the source is gone
// (AddressSanitizer reports a shallow copy).
template <class Record, class Contents>
void ExpectDeepCopies(const Record& sample, const Record& different, Contents contents) {
    auto source = std::make_unique<Record>(sample);
    const auto want = contents(*source);
    const KRVTQxFeatureIdentifier wantId = source->GetFeatureId();
    ASSERT_NE(contents(different), want) << "the two samples must differ";
    Record copied(*source);
    Record assigned(different);
    assigned = *source;
    source.reset();
    EXPECT_EQ(contents(copied), want);
    EXPECT_EQ(contents(assigned), want);
    EXPECT_TRUE(copied.GetFeatureId() == wantId);
    EXPECT_TRUE(assigned.GetFeatureId() == wantId);
}

} // namespace ProgenitorCases
