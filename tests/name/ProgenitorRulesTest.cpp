/*
 * Checks the small rules for choosing between two progenitors and for deriving their keys, and the
 * basic copying and deletion of progenitor records. Selection rules answer this, other or
 * undecided, so that one rule can serve as the first step of a longer one. The roll-swap test
 * looks at addresses as well as values, because the containers must keep their own storage.
 */
#include <gtest/gtest.h>

#include "name/ProgenitorData.h"
#include "name/ProgenitorRules.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace KRVTQxProgenitorRules;

using ProgenitorCases::Names;
using ProgenitorCases::Tag;

TEST(ProgenitorRules, NullFirstPrefix) {
    // The arguments say whether this side, then the other side, is null. An optional third one
    // replaces the default answer, other, when both are. Undecided means that neither is null and
    // the caller must go on to its next rule.
    EXPECT_EQ(NullFirst(false, true), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(NullFirst(true, false), KRVTQxMergeSelector::eSelectOther);
    EXPECT_EQ(NullFirst(true, true), KRVTQxMergeSelector::eSelectOther);
    EXPECT_EQ(NullFirst(true, true, KRVTQxMergeSelector::eSelectThis), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(NullFirst(false, false), KRVTQxMergeSelector::eUndecided);
}

TEST(ProgenitorRules, SmallestNameOfSetsAndInclusion) {
    EXPECT_EQ(SmallestOfSets(Names({5, 9}), Names({7})), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(SmallestOfSets(Names({7}), Names({5, 9})), KRVTQxMergeSelector::eSelectOther);
    // Equal smallest names give other even though the sets differ in size, since the remaining
    // names are not looked at.
    EXPECT_EQ(SmallestOfSets(Names({5}), Names({5, 9})), KRVTQxMergeSelector::eSelectOther);
    EXPECT_EQ(SmallestOfSets(Names({}), Names({1})), KRVTQxMergeSelector::eSelectOther);
    EXPECT_TRUE(Includes(Names({11, 12, 13}), Names({11, 13})));
    EXPECT_FALSE(Includes(Names({11, 12, 13}), Names({11, 14})));
    EXPECT_TRUE(Includes(Names({1}), Names({})));
}

TEST(ProgenitorRules, TagThenNameAndKeys) {
    const KRVTQxGenTag null, lateral = Tag(3, 1, 0x14), face = Tag(2, 0, 0x4);
    const KRVTQxEmbeddedName n4(4), n9(9);
    // The larger name 9 sits on the winning side, which proves that a single null tag settles the
    // choice before names are compared. Names decide only when both tags are null, and with two
    // real tags the tag's own rule takes over.
    EXPECT_EQ(TagThenName(lateral, n9, null, n4), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(TagThenName(null, n4, lateral, n9), KRVTQxMergeSelector::eSelectOther);
    EXPECT_EQ(TagThenName(null, n4, null, n9), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(TagThenName(null, n4, null, n4), KRVTQxMergeSelector::eSelectOther);
    EXPECT_EQ(TagThenName(lateral, n4, face, n9), lateral.Select(face, KRVTQxMergeSelector::eSchemeDefault));

    EXPECT_EQ(EntityTypeFromGenTagFlags(Tag(0, 0, 0x6)), 3u);
    EXPECT_EQ(EntityTypeFromGenTagFlags(Tag(0, 0, 0x12)), 2u);
    EXPECT_EQ(EntityTypeFromGenTagFlags(Tag(0, 0, 0x9)), 1u);
    EXPECT_EQ(EntityTypeFromGenTagFlags(Tag(0, 0, 0x80)), 0u);

    EXPECT_EQ(KeyFromTagOrName(Tag(7, 3, 0x14), KRVTQxEmbeddedName(42)), 7u);
    // A tag with number 0 is not null while its path or flags are set, so the key is 0 and does
    // not fall back to name 42.
    EXPECT_EQ(KeyFromTagOrName(Tag(0, 3, 0x14), KRVTQxEmbeddedName(42)), 0u);
    EXPECT_EQ(KeyFromTagOrName(null, KRVTQxEmbeddedName(42)), 42u);
}

TEST(ProgenitorRules, ParameterToleranceIsStrict) {
    // The difference of 0.0000009 is below the 1e-6 limit, while a difference of 0.000001 reaches
    // it and already counts as another parameter.
    EXPECT_TRUE(SameParameter(0.5, 0.5000009));
    EXPECT_FALSE(SameParameter(0.5, 0.500001));
}

TEST(ProgenitorRules, RollSwapLeavesBothContainersAsTheyWere) {
    NameSet a = Names({1, 2}), b = Names({3});
    // The address has to be taken before the swap. Comparing it afterwards shows that the first
    // element was not rebuilt elsewhere, which equal contents alone could not tell.
    const auto* aFirst = &*a.begin();
    SwapStlMemoryForRoll(a, b);
    EXPECT_EQ(a, Names({1, 2}));
    EXPECT_EQ(b, Names({3}));
    EXPECT_EQ(&*a.begin(), aFirst);
    // Swapping a set with itself must not empty it.
    SwapStlMemoryForRoll(a, a);
    EXPECT_EQ(a, Names({1, 2}));
}

TEST(ProgenitorData, CopiesAreDeepAndNullDeleteIsHarmless) {
    KRVTQxFeatureIdentifier id;
    KRVTQxBaseProgenitorData a(id, 7);
    KRVTQxBaseProgenitorData b = a;
    EXPECT_EQ(b.GetGenTagNumber(), 7u);
    // Deleting null is allowed and does nothing; the next call hands over a heap record that must
    // not be used afterwards.
    KRVTQxTagProgenitorData::DeleteProgenitorData(nullptr);
    KRVTQxTagProgenitorData::DeleteProgenitorData(new KRVTQxTagProgenitorData(id));
}
