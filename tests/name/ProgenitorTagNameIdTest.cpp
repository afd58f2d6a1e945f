// The entity-kind, generated-tag and name key that the split, trim and
// boundary-patch ids share, asked through each of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "name/ProgenitorBPatch.h"
#include "name/ProgenitorSplit.h"
#include "name/ProgenitorTrim.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {

// An id of the family with the given key and every other field at its default.
template <class Id>
Id Make(const KRVTQxGenTag& tag, std::uint32_t name, typename Id::EEntityType type = Id::eFace) {
    // The branches below differ only in their constructor tails, and the compiler discards those
    // not chosen for Id. Order counts and parameters are passed as defaults, so two ids built here
    // can differ only in tag, name and kind.
    const KRVTQxEmbeddedName n(name);
    if constexpr (std::is_same_v<Id, KRVTQxBPatchVertexProgenitorId>) {
        return Id(tag, n, type, KRVTQxOrderCountData(), 0.0);
    } else if constexpr (std::is_same_v<Id, KRVTQxTrimProgenitorId>) {
        return Id(tag, n, type, KRVTQxOrderCountData(), KRVTQxOrderCountData(), 0.0, 0.0);
    } else {
        return Id(tag, n, type);
    }
}

// Each test of this suite runs once per listed id type, so a rule that one of the four breaks
// fails under that type alone.
template <class Id>
class ProgenitorTagNameKey : public ::testing::Test {};
using KeyedIds = ::testing::Types<KRVTQxBPatchProgenitorId, KRVTQxBPatchVertexProgenitorId, KRVTQxSplitProgenitorId,
                                  KRVTQxTrimProgenitorId>;
TYPED_TEST_SUITE(ProgenitorTagNameKey, KeyedIds);

// A narrower suite for the two ids whose ProgenitorId() is checked against the tag or name number.
template <class Id>
class ProgenitorTagNameNumber : public ::testing::Test {};
using NumberedIds = ::testing::Types<KRVTQxBPatchProgenitorId, KRVTQxSplitProgenitorId>;
TYPED_TEST_SUITE(ProgenitorTagNameNumber, NumberedIds);

} // namespace

TYPED_TEST(ProgenitorTagNameKey, EntityKindFromTheTagFlags) {
    struct Case { std::uint32_t flags; std::uint32_t kind; };
    // The highest of the three low bits decides: 0x6 holds 0x4 and 0x2 and gives 3, 0x3 holds 0x2
    // and 0x1 and gives 2, 0x9 gives 1. Flags with none of them, such as 0x80, give 0.
    const Case cases[] = {{0x6, 3}, {0x4, 3}, {0x3, 2}, {0x12, 2}, {0x1, 1}, {0x9, 1}, {0x8, 0}, {0x80, 0}, {0, 0}};
    for (const Case& c : cases) {
        const KRVTQxGenTag tag = Tag(3, 1, c.flags);
        const TypeParam id(tag);
        // Comparing whole ids also shows that the tag-only constructor leaves the name at 0 and
        // the remaining fields at their defaults.
        EXPECT_EQ(id, Make<TypeParam>(tag, 0, static_cast<typename TypeParam::EEntityType>(c.kind))) << c.flags;
    }
}

TYPED_TEST(ProgenitorTagNameKey, EqualityCoversKindTagAndName) {
    const TypeParam id = Make<TypeParam>(Tag(2, 1, 0x14), 7, TypeParam::eEdge);
    EXPECT_TRUE(id == Make<TypeParam>(Tag(2, 1, 0x14), 7, TypeParam::eEdge));
    EXPECT_FALSE(id == Make<TypeParam>(Tag(2, 1, 0x14), 7, TypeParam::eFace));
    // 0x14 and 0x10 differ in a single flag bit, which is enough to make the tags unequal.
    EXPECT_FALSE(id == Make<TypeParam>(Tag(2, 1, 0x10), 7, TypeParam::eEdge));
    EXPECT_FALSE(id == Make<TypeParam>(Tag(2, 1, 0x14), 8, TypeParam::eEdge));
    EXPECT_TRUE(id != TypeParam());
}

TYPED_TEST(ProgenitorTagNameKey, SelectFromBothSides) {
    using Id = TypeParam;
    const KRVTQxGenTag null, face2 = Tag(2, 0, 0x4), face5 = Tag(5, 0, 0x4);
    // The larger name sits on the winning side in the tagged rows, 9 against 1, so a rule that
    // looked at names would fail them. A full tie without tags answers c_other from both sides, so
    // each side then picks its counterpart.
    const SelectCase<Id> cases[] = {
        {"a tag beats no tag", Make<Id>(face5, 9), Make<Id>(null, 1), c_this, c_other},
        {"no tags: the smaller name", Make<Id>(null, 3), Make<Id>(null, 9), c_this, c_other},
        {"no tags, equal names take the other", Make<Id>(null, 4), Make<Id>(null, 4), c_other, c_other},
        {"two tags: the generated-tag rule", Make<Id>(face2, 9), Make<Id>(face5, 1), c_this, c_other},
        {"equal tags keep this; names take no part", Make<Id>(face2, 9), Make<Id>(face2, 1), c_this, c_this},
        {"entity kinds take no part", Make<Id>(null, 4, Id::eVertex), Make<Id>(null, 4, Id::eFace), c_other,
         c_other},
    };
    ExpectSelectFromBothSides(cases);
}

TYPED_TEST(ProgenitorTagNameNumber, KeyFromTheTagOrTheName) {
    struct Case { KRVTQxGenTag tag; std::uint32_t name, key; };
    // The name is the key only when the whole tag is zero, as in the row giving 12. A path or flag
    // alone already turns to the tag, so Tag(0, 7, 0) with name 42 gives 0, not 42.
    const Case cases[] = {
        {Tag(7, 3, 0x14), 42, 7},
        {Tag(0, 3, 0x14), 42, 0},
        {Tag(0, 7, 0), 42, 0},
        {Tag(0, 0, 0x4), 42, 0},
        {Tag(0, 0, 0), 12, 12},
        {Tag(5, 7, 3), 12, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make<TypeParam>(c.tag, c.name).ProgenitorId(), c.key) << c.tag.GetProfileNumber() << "/"
                                                                         << c.tag.GetPathNumber() << "/"
                                                                         << c.tag.GetFlags();
    }
}
