/*
 * Checks the ids used for cut-across-bend faces, from the single profile position up to the
 * records that hold them. A wrapper joins a name to a list of positions, and a rim-face id joins a
 * tag and a flag to a wrapper, so the rim rules fall back on the wrapper rules once the tags
 * agree. The rim tests run for the emboss class as well, since both classes must behave alike.
 * Capping-face ids follow simpler rules based on a type and a face name.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "name/ProgenitorCutXBend.h"
#include "name/ProgenitorGenerative.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestValues.h"

using namespace progenitor_test;
using Pos = KRVTQxCutXBendProfilePosition;
using Wrapper = KRVTQxWrapperDataCutXBend;
using Capping = KRVTQxCutXBendCappingFaceProgId;

namespace {
Wrapper Wrap(std::uint32_t name, std::initializer_list<Pos> positions) {
    return Wrapper(KRVTQxEmbeddedName(name), KRVTQxCutXBendProfilePositionVec(positions));
}
Capping Cap(std::uint32_t type, std::uint32_t face) {
    return Capping(Capping::ECappingType(type), KRVTQxEmbeddedName(face));
}
} // namespace

// Lookalike layouts stay distinct classes.
static_assert(!std::is_convertible_v<KRVTQxWrapperData, KRVTQxWrapperDataCutXBend>);
static_assert(!std::is_convertible_v<KRVTQxWrapperDataCutXBend, KRVTQxWrapperData>);
// Both directions are asserted, since a converting constructor on either class would let one kind
// of id pass silently for the other.
static_assert(!std::is_convertible_v<KRVTQxEmbossRimFaceProgId, KRVTQxCutXBendRimFaceProgId>);
static_assert(!std::is_convertible_v<KRVTQxCutXBendRimFaceProgId, KRVTQxEmbossRimFaceProgId>);

// The value is compared with a tolerance: a gap of 0.0000004 is equal and one of 0.000002 is not.
// Count comes before order in the constructor, and both keep just their low 16 bits, so 0x10007
// becomes 7 and -1 becomes 0xFFFF.
TEST(CutXBendProfilePosition, EqualityToleranceAndSixteenBitFields) {
    struct Case { Pos a, b; bool equal; };
    const Case cases[] = {
        {Pos(0.5, 1, 2), Pos(0.5000004, 1, 2), true},
        {Pos(0.5, 1, 2), Pos(0.500002, 1, 2), false},
        {Pos(0.5, 1, 2), Pos(0.5, 2, 2), false},
        {Pos(0.5, 1, 2), Pos(0.5, 1, 1), false},
        {Pos(), Pos(0.0, 0, 0), true}, // the default is zero
        {Pos(0.0, 0x10007, -1), Pos(0.0, 7, 0xFFFF), true},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << "row " << row;
        EXPECT_EQ(c.b == c.a, c.equal) << "row " << row;
        ++row;
    }
    // The constructor and the setters must cut values down alike: 70000 is stored as 4464, 65536 +
    // 9 as 9, and -2 as 0xFFFE.
    Pos p(0.25, 70000, 3);
    EXPECT_EQ(p.GetCount(), 70000u - 65536u);
    p.SetOrder(65536 + 9);
    p.SetCount(-2);
    EXPECT_EQ(p.GetOrder(), 9u);
    EXPECT_EQ(p.GetCount(), 0xFFFEu);
}

// Two wrappers are compatible when their names agree and their lists have the same length. A zero
// name agrees with 5 even though the lengths are 1 and 2, and an empty list agrees with one of
// three positions. The answer is the same from both sides.
TEST(WrapperDataCutXBend, Disambiguate) {
    struct Case { Wrapper a, b; bool result; };
    const Pos p = Pos(0.1, 1, 1);
    const Case cases[] = {
        {Wrap(0, {p}), Wrap(5, {p, p}), true},
        {Wrap(4, {p}), Wrap(5, {p}), false},
        {Wrap(5, {p, p}), Wrap(5, {p, p, p}), false},
        {Wrap(5, {p, p}), Wrap(5, {p, p}), true},
        {Wrap(5, {}), Wrap(5, {p, p, p}), true},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Disambiguate(c.b), c.result) << "row " << row;
        EXPECT_EQ(c.b.Disambiguate(c.a), c.result) << "row " << row;
        ++row;
    }
}

// The smaller name wins, then the shorter list. Lists of equal length are compared from the second
// position on, by count, then order, then value, with the smaller winning. The value is compared
// exactly, so 0.2 beats 0.2000001 although equality would treat them as the same. Wrappers that
// differ only in their first position tie, and the one asked is kept.
TEST(WrapperDataCutXBend, SelectFromBothSides) {
    struct Case { Wrapper a, b; KRVTQxMergeSelector::ESelection ab, ba; };
    const Pos first = Pos(0.5, 9, 9);
    const Case cases[] = {
        {Wrap(3, {first, first}), Wrap(5, {}), kThis, kOther},         // smaller name
        {Wrap(5, {first}), Wrap(5, {first, first}), kThis, kOther},    // shorter list
        {Wrap(5, {}), Wrap(5, {}), kThis, kThis},
        {Wrap(5, {Pos(0.1, 1, 1)}), Wrap(5, {Pos(0.9, 3, 3)}), kThis, kThis},
        // the first positions take no part
        {Wrap(5, {Pos(0.1, 1, 1), Pos(0.2, 1, 2)}), Wrap(5, {Pos(0.9, 3, 3), Pos(0.2, 1, 2)}), kThis, kThis},
        {Wrap(5, {first, Pos(0.9, 1, 5)}), Wrap(5, {first, Pos(0.1, 2, 1)}), kThis, kOther}, // count
        {Wrap(5, {first, Pos(0.9, 1, 1)}), Wrap(5, {first, Pos(0.1, 1, 2)}), kThis, kOther}, // order
        {Wrap(5, {first, Pos(0.2, 1, 1)}), Wrap(5, {first, Pos(0.2000001, 1, 1)}), kThis, kOther}, // exact
        {Wrap(5, {first, Pos(0.2, 1, 1), Pos(0.7, 2, 1)}), Wrap(5, {first, Pos(0.2, 1, 1), Pos(0.7, 1, 1)}), kOther,
         kThis},
    };
    int row = 0;
    for (const Case& c : cases) ExpectSelect(c.a, c.b, c.ab, c.ba, row++);
}

// The rim-face rules hold for both classes that share them.
template <class RimId>
class RimFaceProgId : public ::testing::Test {};
using RimIds = ::testing::Types<KRVTQxCutXBendRimFaceProgId, KRVTQxEmbossRimFaceProgId>;
// The suite must be declared before the typed tests below, and each of those then runs once per
// class in RimIds.
TYPED_TEST_SUITE(RimFaceProgId, RimIds);

// The tag numbers are compared in turn as unsigned values and the smaller wins, so 0xFFFFFFFF
// loses to 1 instead of counting as -1. In the rows decided by the tag, the wrapper data favour
// the loser, which proves that the tag comes first. The flag takes no part: ids that differ in it
// alone tie.
TYPED_TEST(RimFaceProgId, SelectByProfileTagThenWrapperData) {
    using Rim = TypeParam;
    struct Case { Rim a, b; KRVTQxMergeSelector::ESelection ab, ba; };
    const Wrapper small = Wrap(3, {}), large = Wrap(4, {});
    const Case cases[] = {
        {Rim(Tag(1, 9, 9), false, large), Rim(Tag(2, 0, 0), false, small), kThis, kOther},
        {Rim(Tag(2, 1, 9), true, large), Rim(Tag(2, 2, 0), false, small), kThis, kOther},
        {Rim(Tag(2, 2, 4), false, large), Rim(Tag(2, 2, 0x14), false, small), kThis, kOther},
        {Rim(Tag(0xFFFFFFFF, 0, 0), false, small), Rim(Tag(1, 0, 0), false, large), kOther, kThis}, // unsigned
        {Rim(Tag(2, 2, 4), true, small), Rim(Tag(2, 2, 4), false, large), kThis, kOther}, // the wrapper data decide
        {Rim(Tag(2, 2, 4), true, small), Rim(Tag(2, 2, 4), false, small), kThis, kThis},
    };
    int row = 0;
    for (const Case& c : cases) ExpectSelect(c.a, c.b, c.ab, c.ba, row++);
}

// The two checks cover different fields. IsACandidate follows the tag and ignores flag and
// wrapper, while Disambiguate follows flag, name and list length and ignores the tag. Passing both
// still does not mean equal: positions 0.5 and 0.50001 pass both, yet the ids differ, because
// Disambiguate does not compare position values.
TYPED_TEST(RimFaceProgId, EqualityCandidatesAndDisambiguation) {
    using Rim = TypeParam;
    struct Case { Rim a, b; bool equal, candidate, disambiguate; };
    const Pos p(0.5, 1, 1), near(0.5000001, 1, 1), far(0.50001, 1, 1);
    const Case cases[] = {
        {Rim(Tag(1, 2, 4), false, Wrap(5, {p})), Rim(Tag(1, 2, 4), false, Wrap(5, {near})), true, true, true},
        {Rim(Tag(1, 2, 4), false, Wrap(5, {p})), Rim(Tag(1, 2, 4), false, Wrap(5, {far})), false, true, true},
        {Rim(Tag(1, 2, 4), false, Wrap(5, {p})), Rim(Tag(1, 2, 4), true, Wrap(5, {p})), false, true, false},
        {Rim(Tag(1, 2, 4), false, Wrap(5, {p})), Rim(Tag(1, 2, 4), false, Wrap(6, {p})), false, true, false},
        {Rim(Tag(1, 2, 4), false, Wrap(5, {p})), Rim(Tag(1, 2, 4), false, Wrap(5, {p, p})), false, true, false},
        {Rim(Tag(1, 2, 4), false, Wrap(5, {p})), Rim(Tag(1, 3, 4), false, Wrap(5, {p})), false, false, true},
        {Rim(), Rim(), true, true, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << "row " << row;
        EXPECT_EQ(c.b != c.a, !c.equal) << "row " << row;
        EXPECT_EQ(c.a.IsACandidate(c.b), c.candidate) << "row " << row;
        EXPECT_EQ(c.b.IsACandidate(c.a), c.candidate) << "row " << row;
        EXPECT_EQ(c.a.Disambiguate(c.b), c.disambiguate) << "row " << row;
        EXPECT_EQ(c.b.Disambiguate(c.a), c.disambiguate) << "row " << row;
        ++row;
    }
}

TYPED_TEST(RimFaceProgId, CopiesOwnTheirPositionsAndRollLeavesBothAsTheyWere) {
    using Rim = TypeParam;
    const Rim a(Tag(1, 2, 4), true, Wrap(5, {Pos(0.1, 1, 1), Pos(0.2, 1, 2)}));
    const Rim b(Tag(3, 0, 4), false, Wrap(6, {Pos(0.9, 2, 1)}));
    ExpectDeepCopies(a, b, [](const Rim& x, const Rim& y) { return x == y; });

    Rim self = a, other = b;
    // Keeping the data pointer makes the check stricter than comparing contents, because a list
    // that was swapped or reallocated would no longer start at this address.
    const Pos* firstPosition = self.GetWrapperData().GetProfilePositionVect().data();
    self.swap_stl_memory_for_roll(&other);
    EXPECT_EQ(self, a);
    EXPECT_EQ(other, b);
    EXPECT_EQ(self.GetWrapperData().GetProfilePositionVect().data(), firstPosition);
    self.swap_stl_memory_for_roll(nullptr);
    EXPECT_EQ(self, a);
}

TEST(WrapperDataCutXBend, ChangingACopyLeavesTheSourceAlone) {
    const Wrapper source = Wrap(5, {Pos(0.1, 1, 1)});
    Wrapper copy = source;
    // Both a growing list and a changed name are tried, since sharing either with the source would
    // show up in the checks below.
    copy.AddProfilePosition(Pos(0.2, 1, 2));
    copy.SetName(KRVTQxEmbeddedName(6));
    EXPECT_EQ(source.GetProfilePositionVect().size(), 1u);
    EXPECT_EQ(source.GetName(), KRVTQxEmbeddedName(5));
    EXPECT_EQ(copy, Wrap(6, {Pos(0.1, 1, 1), Pos(0.2, 1, 2)}));
}

// The smaller face name wins and the type does not break ties, so equal names give the other id
// from both sides. An id with a type and no name is not null and therefore still beats the default
// one.
TEST(CutXBendCappingFaceProgId, SelectFromBothSides) {
    struct Case { Capping a, b; KRVTQxMergeSelector::ESelection ab, ba; };
    const Case cases[] = {
        {Cap(1, 3), Cap(2, 5), kThis, kOther},
        {Cap(2, 3), Cap(1, 3), kOther, kOther}, // equal face names
        {Cap(1, 3), Cap(1, 3), kOther, kOther},
        {Cap(1, 0), Capping(), kThis, kOther},   // a type alone is not null
        {Capping(), Capping(), kOther, kOther},
    };
    int row = 0;
    for (const Case& c : cases) ExpectSelect(c.a, c.b, c.ab, c.ba, row++);
}

// The key is the face name alone, so a key of 0 does not imply a null id: type 1 without a name
// has key 0 and is not null.
TEST(CutXBendCappingFaceProgId, EqualityNullAndKey) {
    struct Case { Capping id; bool null; std::uint32_t key; };
    const Case cases[] = {
        {Capping(), true, 0},
        {Cap(1, 0), false, 0},
        {Cap(0, 7), false, 7},
        {Cap(2, 9), false, 9},
    };
    int row = 0;
    for (const Case& c : cases) ExpectNullAndKey(c.id, c.null, c.key, row++);
    EXPECT_EQ(Cap(2, 9), Cap(2, 9));
    EXPECT_NE(Cap(1, 9), Cap(2, 9));
    EXPECT_NE(Cap(2, 8), Cap(2, 9));
}

TEST(CutXBendProgenitorData, RimRecordsCopyDeeply) {
    using Data = KRVTQxCutXBendRimFaceProgenitorData;
    // Two positions inside the wrapper inside the id give the record storage at its deepest level,
    // which a copy has to duplicate along with the feature identifier.
    const KRVTQxCutXBendRimFaceProgId rim(Tag(1, 2, 4), false, Wrap(5, {Pos(0.1, 1, 1), Pos(0.3, 1, 2)}));
    ExpectDeepCopies(Data(Ident({{1, X}}), rim), Data(Ident({{2, X}}), KRVTQxCutXBendRimFaceProgId()),
                     [](const Data& x, const Data& y) {
                         return x.GetFeatureId() == y.GetFeatureId() && x.ProgenitorId() == y.ProgenitorId();
                     });
}
