/*
 * Checks the flange progenitor id, made of a side, two cap kinds, an edge name and a generation
 * tag, and the fold record with its list of names. Selection between two ids looks at the
 * sheet-metal marks in the tag first and falls back to the tag's own rule when the marks do not
 * decide. Equality, matching and nullness look at the whole id, whereas selection and the
 * quick-lookup datum use only parts of it. The tables therefore vary one part at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "name/ProgenitorFlange.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestTables.h"

using namespace progenitor_test;

namespace {

using Id = KRVTQxFlangeProgenitorId;

// These bits are combined with | in the third argument of Tag. A tag counts as marked only when SM
// stands together with BEND, CORNER or RELIEF; either half alone leaves it unmarked.
constexpr std::uint32_t SM = KRVTQxGenTag::c_sheetMetal;
constexpr std::uint32_t BEND = KRVTQxGenTag::c_smfBend;
constexpr std::uint32_t CORNER = KRVTQxGenTag::c_smfCorner;
constexpr std::uint32_t RELIEF = KRVTQxGenTag::c_smfCornerRelief;
constexpr std::uint32_t FACE = KRVTQxGenTag::c_face;

// Both caps are fixed at none, so callers vary only tag, side and edge name. The cast lets a test
// use a side number without naming an enumerator.
Id Flange(const KRVTQxGenTag& tag, std::uint32_t side = 0, std::uint32_t edgeName = 0) {
    return Id(Id::ESideType(side), Id::eNoNearFarCap, Id::eNoExtrudeCap, KRVTQxEmbeddedName(edgeName), tag);
}

} // namespace

// The rows give the ranking unmarked, corner, bend, relief, from winner to loser. A tag with two
// marks is judged by the weaker one: CORNER | RELIEF loses to CORNER because relief is looked at
// first. The last two columns hold the answer from the first id, then from the second, and a full
// tie keeps whichever id was asked.
TEST(ProgenitorFlange, SelectBySheetMetalMarks) {
    // The numbers favour the losing side where they would decide.
    ExpectSelections<Id>({
        {"unmarked beats bend", Flange(Tag(9, 0, FACE)), Flange(Tag(1, 0, SM | BEND | FACE)), This, Other},
        {"the sheet-metal bit alone is no mark", Flange(Tag(9, 0, SM | FACE)), Flange(Tag(1, 0, SM | CORNER)),
         This, Other},
        {"a bend bit without the sheet-metal bit is no mark", Flange(Tag(9, 0, BEND)),
         Flange(Tag(1, 0, SM | RELIEF)), This, Other},
        {"corner beats bend", Flange(Tag(1, 0, SM | BEND)), Flange(Tag(9, 0, SM | CORNER)), Other, This},
        {"bend beats relief", Flange(Tag(9, 0, SM | BEND)), Flange(Tag(1, 0, SM | RELIEF)), This, Other},
        {"relief decides before corner", Flange(Tag(1, 0, SM | CORNER | RELIEF)), Flange(Tag(9, 0, SM | CORNER)),
         Other, This},
        {"bend decides before corner", Flange(Tag(1, 0, SM | BEND | CORNER)), Flange(Tag(9, 0, SM | CORNER)), Other,
         This},
        {"unmarked tags fall to the tag rule", Flange(Tag(3, 0, FACE)), Flange(Tag(5, 0, FACE)), This, Other},
        {"equal marks fall to the tag rule", Flange(Tag(5, 2, SM | BEND)), Flange(Tag(5, 1, SM | BEND)), Other,
         This},
        {"equal tags keep this", Flange(Tag(5, 2, SM | BEND)), Flange(Tag(5, 2, SM | BEND)), This, This},
        {"kinds and edge names take no part", Flange(Tag(4, 0, FACE), 1, 3), Flange(Tag(4, 0, FACE), 2, 1), This,
         This},
    });
}

TEST(ProgenitorFlange, IsNullWhenEveryWordIsZero) {
    ExpectNullness<Id>({
        {"default", Id(), true},
        {"extrude cap", Id(Id::eNoSide, Id::eNoNearFarCap, Id::EExtrudeCapType(1), {}, {}), false},
        {"far cap", Id(Id::eNoSide, Id::eFarCap, Id::eNoExtrudeCap, {}, {}), false},
        {"side", Flange({}, 1), false},
        {"edge name", Flange({}, 0, 4), false},
        {"tag flags", Flange(Tag(0, 0, FACE)), false},
        {"tag path", Flange(Tag(0, 1, 0)), false},
    });
}

TEST(ProgenitorFlange, QuickLookupDatumWrapsIn32Bits) {
    // The datum is the sum of tag number, tag path and edge name: 7 + 9 + 5 = 21. Side 3 and the
    // flag bits add nothing.
    EXPECT_EQ(Flange(Tag(7, 9, SM | BEND), 3, 5).QLTExtraData(), 21u);
    // 0x10 + 5 + 0xFFFFFFF0 is 0x100000005, and dropping the carry beyond 32 bits leaves 5.
    EXPECT_EQ(Flange(Tag(0x10, 5, 0), 0, 0xFFFFFFF0u).QLTExtraData(), 5u);
    EXPECT_EQ(Id().QLTExtraData(), 0u);
}

TEST(ProgenitorFlange, EqualityAndMatchLookAtEveryField) {
    const Id base(Id::ESideType(1), Id::eFarCap, Id::EExtrudeCapType(3), KRVTQxEmbeddedName(5), Tag(7, 9, FACE));
    // Each change touches a single field, so a field missing from the comparison fails under its
    // own index in the trace.
    const std::vector<std::function<void(Id&)>> changes = {
        [](Id& i) { i.SetSideType(Id::eNoSide); },
        [](Id& i) { i.SetNearFarCapType(Id::ENearFarCapType(1)); },
        [](Id& i) { i.SetExtrudeCapType(Id::eNoExtrudeCap); },
        [](Id& i) { i.SetEdgeName(KRVTQxEmbeddedName(6)); },
        [](Id& i) { i.SetGenTag(Tag(7, 9, FACE | SM)); },
    };
    EXPECT_TRUE(base == Id(base));
    EXPECT_TRUE(base.MatchesProgenitor(Id(base)));
    for (std::size_t n = 0; n < changes.size(); ++n) {
        SCOPED_TRACE(n);
        Id changed = base;
        changes[n](changed);
        EXPECT_TRUE(changed != base);
        EXPECT_FALSE(changed.MatchesProgenitor(base));
        EXPECT_FALSE(base.MatchesProgenitor(changed));
    }
}

TEST(ProgenitorFlange, FoldRecordKeepsItsNamesInOrderAndCopiesDeeply) {
    // The 9 appears twice and the numbers are unsorted on purpose: the record must keep them as a
    // sequence, neither sorted nor with duplicates removed. The second record has the same
    // identifier, so only node id and names tell the two apart.
    const KRVTQxFoldProgenitorData fold1(Ident({{6, X}}), 12, Vec({9, 3, 9, 1}));
    const KRVTQxFoldProgenitorData fold2(Ident({{6, X}}), 13, Vec({}));
    EXPECT_EQ(fold1.GetNames(), Vec({9, 3, 9, 1}));
    ExpectDeepCopies(fold1, fold2, [](const KRVTQxFoldProgenitorData& r) {
        return std::make_tuple(r.GetFeatureId(), r.GetFoldNodeId(), r.GetNames());
    });
}
