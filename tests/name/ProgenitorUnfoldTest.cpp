/*
 * Tests the ids that unfolding gives to bend lines and to kind-plus-name-set entities, together
 * with the records that hold them. Bend-line ids go through tables for matching, nullness and key,
 * where the line type selects the rule. The unfold and geometry-replacement ids behave alike but
 * are separate types, so one typed suite runs the same selection, equality and swap checks on
 * both. The closing tests cover record equality and deep copies.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>

#include "name/ProgenitorUnfold.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestTables.h"

using namespace progenitor_test;

// Without this, an id of one kind could silently be passed where the other is expected, since both
// carry a kind and a name set.
static_assert(!std::is_convertible_v<const KRVTQxUnfoldProgenitorId&, const KRVTQxUnfoldGeomReplProgenitorId&> &&
                  !std::is_convertible_v<const KRVTQxUnfoldGeomReplProgenitorId&, const KRVTQxUnfoldProgenitorId&>,
              "the unfold and geometry-replacement ids share a layout but not a type");

namespace {

using Line = KRVTQxUnfoldBendLineProgenitorId;
using NameSet = KRVTQxProgenitorRules::NameSet;

// The defaults give entity type 1 and an edge tag, so most rows need to state only the line type
// and names.
Line BendLine(std::uint32_t lineType, const NameSet& names, std::uint32_t entityType = 1,
              const KRVTQxGenTag& tag = Tag(2, 0, KRVTQxGenTag::c_edge)) {
    return Line(Line::ELineType(lineType), Line::EEntityType(entityType), names, tag);
}

// The two ids call their kind enum by different names, EProgFlag and EProgType, and this maps each
// id to its own. The primary template has no definition, so using another id type fails to
// compile.
template <class Id>
struct KindOf;
template <>
struct KindOf<KRVTQxUnfoldProgenitorId> {
    using type = KRVTQxUnfoldProgenitorId::EProgFlag;
};
template <>
struct KindOf<KRVTQxUnfoldGeomReplProgenitorId> {
    using type = KRVTQxUnfoldGeomReplProgenitorId::EProgType;
};

// Lets the typed tests write a kind as a plain number for either id.
template <class Id>
Id KindSet(std::uint32_t kind, const NameSet& names) {
    return Id(typename KindOf<Id>::type(kind), names);
}

} // namespace

TEST(ProgenitorUnfold, BendLineMatchesByLineType) {
    // Type 1 needs one set to include the other, so {3, 5} and {3, 8} fail despite sharing 3. Type
    // 2 needs equal sets, and types 3 and 4 ignore names. Types 0 and 5 fail even for identical
    // ids, so a match is not implied by equality. The rows on entity type and tag use type 3,
    // where names cannot be the cause of the failure.
    ExpectMatches<Line>(
        {
            {"centrelines: one set includes the other", BendLine(1, Names({3, 5})), BendLine(1, Names({3, 5, 8})),
             true, true},
            {"centrelines: neither includes the other", BendLine(1, Names({3, 5})), BendLine(1, Names({3, 8})),
             false, false},
            {"centrelines: an empty set is included", BendLine(1, Names({})), BendLine(1, Names({4})), true, true},
            {"extent lines need equal sets", BendLine(2, Names({3, 5})), BendLine(2, Names({3, 5, 8})), false,
             false},
            {"extent lines with equal sets", BendLine(2, Names({5, 3})), BendLine(2, Names({3, 5})), true, true},
            {"cosmetic extent lines whatever the names", BendLine(3, Names({1})), BendLine(3, Names({2})), true,
             true},
            {"cosmetic extent lines, second flag", BendLine(4, Names({1})), BendLine(4, Names({})), true, true},
            {"different line types", BendLine(1, Names({3})), BendLine(2, Names({3})), false, false},
            {"cosmetic kinds differ", BendLine(3, Names({3})), BendLine(4, Names({3})), false, false},
            {"no line type", BendLine(0, Names({3})), BendLine(0, Names({3})), false, false},
            {"unknown line type", BendLine(5, Names({3})), BendLine(5, Names({3})), false, false},
            {"entity types differ", BendLine(3, Names({3}), 1), BendLine(3, Names({3}), 2), false, false},
            {"tags differ", BendLine(3, Names({3}), 1, Tag(2, 0, 2)), BendLine(3, Names({3}), 1, Tag(2, 1, 2)),
             false, false},
        },
        [](const Line& a, const Line& b) { return a.MatchesProgenitor(b); });
}

TEST(ProgenitorUnfold, BendLineNullEqualityAndKey) {
    struct Case {
        const char* what;
        Line id;
        bool null;
        std::uint32_t key;
    };
    // Nullness looks at line type and names only, so entity type 5 and a filled tag still leave
    // the second row null. Only the extent line yields a nonzero key, its smallest name: {9, 4}
    // gives 4, while a centreline with the same names gives 0.
    const Case cases[] = {
        {"default", Line(), true, 0},
        {"no line type or names, other fields set", BendLine(0, Names({}), 5, Tag(1, 2, 3)), true, 0},
        {"line type only", BendLine(2, Names({})), false, 0},
        {"names only", BendLine(0, Names({6})), false, 0},
        {"extent line: smallest name", BendLine(2, Names({9, 4})), false, 4},
        {"centreline", BendLine(1, Names({9, 4})), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.id.IsNull(), c.null);
        EXPECT_EQ(c.id.IsNotNull(), !c.null);
        EXPECT_EQ(c.id.ProgenitorId(), c.key);
    }

    const Line base = BendLine(2, Names({4, 9}), 1, Tag(2, 0, 2));
    // The names are a set, so the order in which they are given does not matter.
    EXPECT_TRUE(base == BendLine(2, Names({9, 4}), 1, Tag(2, 0, 2)));
    // Each of these differs from base in one field only: line type, a missing name, a changed
    // name, entity type or tag flags. Dropping a field from the comparison would make one of them
    // equal.
    for (const Line& other : {BendLine(1, Names({4, 9}), 1, Tag(2, 0, 2)), BendLine(2, Names({4}), 1, Tag(2, 0, 2)),
                              BendLine(2, Names({4, 8}), 1, Tag(2, 0, 2)), BendLine(2, Names({4, 9}), 3, Tag(2, 0, 2)),
                              BendLine(2, Names({4, 9}), 1, Tag(2, 0, 6))}) {
        EXPECT_TRUE(base != other);
    }
}

template <class Id>
class ProgenitorKindNameSet : public ::testing::Test {};
using KindNameSetIds = ::testing::Types<KRVTQxUnfoldProgenitorId, KRVTQxUnfoldGeomReplProgenitorId>;
TYPED_TEST_SUITE(ProgenitorKindNameSet, KindNameSetIds);

TYPED_TEST(ProgenitorKindNameSet, Select) {
    using Id = TypeParam;
    // The kind takes no part between non-null ids: {3, 9} of kind 2 beats {4} of kind 1 because 3
    // is smaller than 4. In the empty-set row and in the ties both sides answer Other, so the
    // result depends on which id is asked. Code that merges must therefore keep a fixed order of
    // asking.
    ExpectSelections<Id>({
        {"two null ids take the other", Id(), Id(), Other, Other},
        {"the non-null id wins", Id(), KindSet<Id>(0, Names({9})), Other, This},
        {"a kind alone is not null, but an empty set loses", KindSet<Id>(1, Names({})),
         KindSet<Id>(1, Names({9})), Other, Other},
        {"the smaller smallest name wins", KindSet<Id>(2, Names({3, 9})), KindSet<Id>(1, Names({4})), This, Other},
        {"equal smallest names take the other", KindSet<Id>(1, Names({3, 9})), KindSet<Id>(2, Names({3})), Other,
         Other},
        {"equal ids take the other", KindSet<Id>(1, Names({3})), KindSet<Id>(1, Names({3})), Other, Other},
    });
}

TYPED_TEST(ProgenitorKindNameSet, NullEqualityAndMatch) {
    using Id = TypeParam;
    EXPECT_TRUE(Id().IsNull());
    // A kind or a name is each enough on its own to make the id non-null.
    EXPECT_TRUE(KindSet<Id>(1, Names({})).IsNotNull());
    EXPECT_TRUE(KindSet<Id>(0, Names({2})).IsNotNull());
    // The key stays 0 even with a name in the set, unlike the extent bend line, whose key is its
    // smallest name.
    EXPECT_EQ(KindSet<Id>(1, Names({2})).ProgenitorId(), 0u);

    const Id base = KindSet<Id>(1, Names({2, 5}));
    EXPECT_TRUE(base == KindSet<Id>(1, Names({5, 2})));
    EXPECT_TRUE(base.MatchesProgenitor(KindSet<Id>(1, Names({5, 2}))));
    // {2} is included in {2, 5} and still does not match, so these ids lack the inclusion rule
    // that centrelines have.
    for (const Id& other : {KindSet<Id>(2, Names({2, 5})), KindSet<Id>(1, Names({2})), KindSet<Id>(1, Names({2, 6}))}) {
        EXPECT_TRUE(base != other);
        EXPECT_FALSE(base.MatchesProgenitor(other));
    }
}

TYPED_TEST(ProgenitorKindNameSet, RollSwapLeavesBothIdsAsTheyWere) {
    using Id = TypeParam;
    Id a = KindSet<Id>(1, Names({1, 2})), b = KindSet<Id>(2, Names({3}));
    // Remembers where the first name is stored. This needs GetNames() to return a reference to the
    // id's own set, since a temporary would leave the pointer dangling.
    const auto* aFirst = &*a.GetNames().begin();
    a.swap_stl_memory_for_roll(&b);
    // A null partner has to be accepted and must change nothing either.
    a.swap_stl_memory_for_roll(nullptr);
    EXPECT_TRUE(a == KindSet<Id>(1, Names({1, 2})));
    EXPECT_TRUE(b == KindSet<Id>(2, Names({3})));
    // Equal values could also come from a rebuilt set; the unchanged address shows that the
    // storage stayed with a.
    EXPECT_EQ(&*a.GetNames().begin(), aFirst);
}

TEST(ProgenitorUnfold, BendLineRollSwapLeavesBothIdsAsTheyWere) {
    // Different line types and one empty set, so that an exchange of any part would show in the
    // comparisons.
    Line a = BendLine(1, Names({1, 2})), b = BendLine(2, Names({}));
    a.swap_stl_memory_for_roll(&b);
    // An id may also be given itself as partner, and its names must survive that.
    a.swap_stl_memory_for_roll(&a);
    EXPECT_TRUE(a == BendLine(1, Names({1, 2})));
    EXPECT_TRUE(b == BendLine(2, Names({})));
}

TEST(ProgenitorUnfold, UnfoldRecordsCompareTheirIdsOnly) {
    const KRVTQxUnfoldProgenitorId id = KindSet<KRVTQxUnfoldProgenitorId>(1, Names({4}));
    // Different feature identifiers with the same id compare equal, so == on these records cannot
    // tell which feature they came from.
    EXPECT_TRUE(KRVTQxUnfoldProgenitorData(Ident({{1, X}}), id) == KRVTQxUnfoldProgenitorData(Ident({{2, 3}}), id));
    EXPECT_TRUE(KRVTQxUnfoldProgenitorData(Ident({{1, X}}), id) !=
                KRVTQxUnfoldProgenitorData(Ident({{1, X}}), KindSet<KRVTQxUnfoldProgenitorId>(1, Names({5}))));
}

TEST(ProgenitorUnfold, RecordsCopyDeeply) {
    // Reads the feature identifier separately, because comparing unfold records with == would miss
    // one that was lost in a copy.
    auto content = [](const auto& r) { return std::make_tuple(r.GetFeatureId(), r.GetProgenitor()); };
    // Both records carry the same identifier, so it is the bend-line id that tells them apart.
    ExpectDeepCopies(KRVTQxUnfoldBendLineProgenitorData(Ident({{1, X}}), BendLine(1, Names({3, 4, 5}))),
                     KRVTQxUnfoldBendLineProgenitorData(Ident({{1, X}}), BendLine(2, Names({6}))), content);
    ExpectDeepCopies(
        KRVTQxUnfoldGeomReplProgenitorData(Ident({{1, X}}), KindSet<KRVTQxUnfoldGeomReplProgenitorId>(1, Names({2}))),
        KRVTQxUnfoldGeomReplProgenitorData(Ident({{2, X}}), KindSet<KRVTQxUnfoldGeomReplProgenitorId>(1, Names({}))),
        content);
    // Only the name sets differ here, {7, 8} against {1, 7, 8}, so a copy that kept the old names
    // would be noticed.
    ExpectDeepCopies(
        KRVTQxUnfoldProgenitorData(Ident({{1, X}}), KindSet<KRVTQxUnfoldProgenitorId>(2, Names({7, 8}))),
        KRVTQxUnfoldProgenitorData(Ident({{1, X}}), KindSet<KRVTQxUnfoldProgenitorId>(2, Names({1, 7, 8}))), content);
}
