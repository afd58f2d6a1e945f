/*
 * Checks the two grill progenitor ids, split and offset, through nullness, 32-bit key, selection
 * and the round trip through their records. Types are signed numbers, and the tables lean on
 * negative values because the null rule, the signed comparison and the unsigned key each treat
 * them differently. Selection is put from both sides, as the two answers need not mirror each
 * other.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "name/ProgenitorGrill.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {
using Split = KRVTQxGrillSplitProgenitorId;
using Offset = KRVTQxGrillOffsetProgenitorId;

// The casts let the tables use type numbers without naming enumerators, negative ones included.
Split S(std::int32_t type) { return Split(static_cast<Split::ESplitType>(type)); }
Offset O(std::int32_t type, std::int32_t surface) { return Offset(static_cast<Offset::EOffsetType>(type), surface); }
} // namespace

TEST(ProgenitorGrill, SplitNullnessAndKey) {
    struct Case { Split id; bool null; std::uint32_t key; };
    // The key is the type's bit pattern read as unsigned, so -1 becomes 0xFFFFFFFF and is still
    // not null.
    const Case cases[] = {
        {Split(), true, 0},
        {S(7), false, 7},
        {S(-1), false, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.IsNull(), c.null) << c.key;
        EXPECT_NE(c.id.IsNotNull(), c.null) << c.key;
        EXPECT_EQ(c.id.ProgenitorId(), c.key);
    }
    EXPECT_TRUE(S(4).MatchProgenitor(S(4)));
    EXPECT_FALSE(S(4) == S(5));
}

// Types compare signed; 0 is null on this side, but the other side's negative
// types count as null too.
TEST(ProgenitorGrill, SplitSelectFromBothSides) {
    // With -3 against -1, each side sees the other as null and keeps itself, so the smaller-type
    // rule is never reached. The same happens when 5 is asked about -1: it keeps itself although
    // -1 is smaller.
    const SelectCase<Split> cases[] = {
        {"4 against 2: the smaller wins", S(4), S(2), c_other, c_this},
        {"equal types keep this", S(3), S(3), c_this, c_this},
        {"two nulls keep this", S(0), S(0), c_this, c_this},
        {"null against a type", S(0), S(5), c_other, c_this},
        {"negative against null", S(-1), S(0), c_this, c_this},
        {"negative against positive: signed, so smaller", S(-1), S(5), c_this, c_this},
        {"two negatives", S(-3), S(-1), c_this, c_this},
    };
    ExpectSelectFromBothSides(cases);
}

// The key wraps at 32 bits instead of overflowing.
TEST(ProgenitorGrill, OffsetNullnessAndWrappingKey) {
    struct Case { Offset id; bool null; std::uint32_t key; };
    // The key is type + 100 * surface modulo 2^32. Type 3 with surface 12 gives 1203, and -7 with
    // 3 gives 293. Type 1 with 50000000 gives 5000000001, less 4294967296, which is 705032705. A
    // negative surface makes the id null with key 0, while a negative type does not.
    const Case cases[] = {
        {Offset(), true, 0},
        {O(3, 12), false, 1203},
        {O(5, 0), false, 5},
        {O(3, -5), true, 0},
        {O(-7, 3), false, 293},
        {O(-1, 0), false, 0xFFFFFFFFu},
        {O(1, 50000000), false, 705032705u},
        {O(3, INT32_MAX), false, 4294967199u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.IsNull(), c.null) << c.id.GetOffsetType() << "/" << c.id.GetSurfaceNum();
        EXPECT_NE(c.id.IsNotNull(), c.null);
        EXPECT_EQ(c.id.ProgenitorId(), c.key) << c.id.GetOffsetType() << "/" << c.id.GetSurfaceNum();
    }
    EXPECT_TRUE(O(2, 5).MatchesProgenitor(O(2, 5)));
    EXPECT_FALSE(O(2, 5) == O(2, 6));
    EXPECT_FALSE(O(2, 5) == O(3, 5));
}

TEST(ProgenitorGrill, OffsetSelectFromBothSides) {
    // The type decides first and the surface only between equal types, so (1, 9) beats (2, 0). In
    // the two-nulls row the types differ but play no part, as the negative surfaces make both ids
    // null.
    const SelectCase<Offset> cases[] = {
        {"equal ids keep this", O(2, 5), O(2, 5), c_this, c_this},
        {"equal types: the smaller surface", O(2, 7), O(2, 5), c_other, c_this},
        {"the smaller type before the surface", O(1, 9), O(2, 0), c_this, c_other},
        {"types compare signed", O(-1, 4), O(1, 0), c_this, c_other},
        {"two nulls keep this", O(1, -1), O(2, -3), c_this, c_this},
        {"null against an offset", Offset(), O(4, 0), c_other, c_this},
    };
    ExpectSelectFromBothSides(cases);
}

// The split record keeps the type in the shared one-word layout; a negative type
// must come back unchanged.
TEST(ProgenitorGrill, RecordsGiveBackTheirIds) {
    const KRVTQxFeatureIdentifier ident;
    // INT32_MIN is the extreme case: any detour through a narrower or unsigned comparison would
    // change it, while 0 checks that a null id survives as well.
    for (std::int32_t type : {0, 6, -3, INT32_MIN}) {
        EXPECT_EQ(KRVTQxGrillSplitProgenitorData(ident, S(type)).GetProgenitor(), S(type)) << type;
    }
    EXPECT_EQ(KRVTQxGrillOffsetProgenitorData(ident, O(2, 9)).GetProgenitor(), O(2, 9));
}
