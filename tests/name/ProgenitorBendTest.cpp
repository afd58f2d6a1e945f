/*
 * Checks how bend progenitor ids choose a survivor in a merge, when they are null, how their
 * numeric key is computed, and when two ids are equal or match. Ids are built from raw numbers by
 * one helper and laid out mostly as table rows, with a label, key or index to name a failing case.
 * Selection and matching are asked from both sides, because the answer can depend on which id is
 * asked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "name/ProgenitorBend.h"
#include "tests/name/ProgenitorTestTables.h"

using namespace progenitor_test;

namespace {

using Id = KRVTQxBendProgenitorId;

// The numbers are cast straight to the enums, so a row can use a value such as region 12 without
// needing a named enumerator for it.
Id Bend(std::int32_t group, std::uint32_t region, std::uint32_t side, std::uint32_t lateral, std::uint32_t relief,
        KRVTQxOrderCountData orderCount = {}, std::uint32_t name = 0) {
    return Id(group, Id::ERegionType(region), Id::ESideType(side), Id::ELateralType(lateral), Id::EReliefType(relief),
              orderCount, KRVTQxEmbeddedName(name));
}

// One id of each category, with group, side, lateral and name that would decide if
// they took part.
const Id c_bend = Bend(1, 2, 0, 0, 0, {}, 90);
const Id c_trim = Bend(2, 0, 1, 1, 0, {}, 80);
// A nonzero relief makes the id a relief, and region 2 puts it in the bend. With relief 0, region
// 2 is a bend and other regions, such as 0 and 7, are trim.
const Id c_reliefInBend = Bend(3, 2, 0, 0, 1, {}, 70);
const Id c_reliefOutside = Bend(4, 3, 0, 0, 5, {}, 60);

} // namespace

// The preference is a cycle, not a ranking: trim beats bend, bend beats both reliefs, and both
// reliefs beat trim. No pair follows from the others, so the table holds all six pairings of
// different categories. Within one category the id that was asked is kept, whatever the other
// fields say.
TEST(ProgenitorBend, SelectByCategory) {
    ExpectSelections<Id>({
        {"bend, bend", c_bend, Bend(9, 2, 1, 1, 0, {1, 2}, 5), This, This},
        {"trim, trim", c_trim, Bend(0, 7, 0, 0, 0), This, This},
        {"relief in bend, relief in bend", c_reliefInBend, Bend(0, 2, 0, 0, 4), This, This},
        {"relief outside, relief outside", c_reliefOutside, Bend(0, 0, 0, 0, 1), This, This},
        {"equal ids", c_bend, c_bend, This, This},
        {"trim beats bend", c_bend, c_trim, Other, This},
        {"bend beats relief in bend", c_bend, c_reliefInBend, This, Other},
        {"bend beats relief outside", c_bend, c_reliefOutside, This, Other},
        {"relief in bend beats trim", c_trim, c_reliefInBend, Other, This},
        {"relief outside beats trim", c_trim, c_reliefOutside, Other, This},
        {"relief in bend beats relief outside", c_reliefInBend, c_reliefOutside, This, Other},
        {"null ids are trim regions", Id(), c_bend, This, Other},
    });
}

// A negative group makes the id null even with the other fields set. With group 0, a single
// nonzero field is enough to make it non-null, including an order whose count is 0.
TEST(ProgenitorBend, IsNull) {
    ExpectNullness<Id>({
        {"default", Id(), true},
        {"group 0, nothing else", Bend(0, 0, 0, 0, 0), true},
        {"negative group with every field set", Bend(-3, 2, 1, 1, 1, {1, 2}, 7), true},
        {"region", Bend(0, 2, 0, 0, 0), false},
        {"side", Bend(0, 0, 1, 0, 0), false},
        {"lateral", Bend(0, 0, 0, 1, 0), false},
        {"relief", Bend(0, 0, 0, 0, 1), false},
        {"name", Bend(0, 0, 0, 0, 0, {}, 7), false},
        {"count", Bend(0, 0, 0, 0, 0, {0, 1}), false},
        {"order without count", Bend(0, 0, 0, 0, 0, {1, 0}), false},
    });
}

// The key is group * 10000 + region * 1000 + side * 100 + lateral * 10 + relief, modulo 2^32. So
// 4, 2, 1, 0, 9 gives 42109. Region 12 gives 12000, the same key as group 1 with region 2, so
// equal keys do not prove equal ids.
TEST(ProgenitorBend, ProgenitorIdWrapsIn32Bits) {
    struct Case {
        Id id;
        std::uint32_t key;
    };
    const Case cases[] = {
        {Bend(0, 0, 1, 2, 3), 123u},
        {Bend(4, 2, 1, 0, 9), 42109u},
        {Id(), 4294957296u},                 // -10000 wrapped
        {Bend(-1, 0, 0, 0, 9), 4294957305u}, // -9991 wrapped
        {Bend(429497, 2, 0, 0, 1), 4705u},   // 4294972001 wrapped
        {Bend(0, 12, 0, 0, 0), 12000u},      // a kind above 9 carries into the next digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.id.ProgenitorId(), c.key);
    }
}

TEST(ProgenitorBend, EqualityLooksAtEveryField) {
    const Id base = Bend(3, 2, 1, 1, 0, {2, 4}, 7);
    // Each entry alters one field of a fresh copy of the base, so a field missing from the
    // comparison fails under its own index.
    const std::vector<std::function<void(Id&)>> changes = {
        [](Id& i) { i.SetGroupID(4); },
        [](Id& i) { i.SetRegionType(Id::eNoRegion); },
        [](Id& i) { i.SetSideType(Id::ESideType(2)); },
        [](Id& i) { i.SetLateralType(Id::eNoLateral); },
        [](Id& i) { i.SetReliefType(Id::EReliefType(1)); },
        [](Id& i) { i.SetProgenitorName(KRVTQxEmbeddedName(8)); },
        [](Id& i) { i.SetOrderCountData({3, 4}); },
    };
    EXPECT_TRUE(base == Id(base));
    for (std::size_t n = 0; n < changes.size(); ++n) {
        SCOPED_TRACE(n);
        Id changed = base;
        changes[n](changed);
        EXPECT_FALSE(changed == base);
        EXPECT_TRUE(changed != base);
    }
}

// Order 1 of 2 spans the first half and order 2 of 4 the second quarter, so the intervals nest and
// end at the same point. From 140 the coarse id still accepts the fine one, but the fine one no
// longer accepts the coarse. Order 2 of 2 is the other half and matches from neither side.
TEST(ProgenitorBend, MatchesOnBothSidesOfVersion140) {
    struct Case {
        const char* what;
        Id self;
        Id other;
        std::uint32_t mode;
        bool fromSelf;
        bool fromOther;
    };
    const Id coarse = Bend(1, 2, 0, 0, 0, {1, 2}, 7);
    const Id fine = Bend(1, 2, 0, 0, 0, {2, 4}, 7);
    const Case cases[] = {
        {"equal", coarse, coarse, 140, true, true},
        {"intervals nest before 140", coarse, fine, 139, true, true},
        {"from 140 the finer operand asks the end-preserving rule", coarse, fine, 140, true, false},
        {"other sibling", coarse, Bend(1, 2, 0, 0, 0, {2, 2}, 7), 180, false, false},
        {"null order count before 140", coarse, Bend(1, 2, 0, 0, 0, {}, 7), 139, true, true},
        {"name differs, before 140", coarse, Bend(1, 2, 0, 0, 0, {1, 2}, 8), 139, false, false},
        {"name differs, from 140", coarse, Bend(1, 2, 0, 0, 0, {1, 2}, 8), 140, false, false},
        {"group differs", coarse, Bend(2, 2, 0, 0, 0, {1, 2}, 7), 140, false, false},
        {"relief differs", coarse, Bend(1, 2, 0, 0, 1, {1, 2}, 7), 140, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.self.MatchesProgenitor(c.other, c.mode), c.fromSelf);
        EXPECT_EQ(c.other.MatchesProgenitor(c.self, c.mode), c.fromOther);
    }
}
