/*
 * Checks corner progenitor ids, which pair a name and an entity type for a left and a right side,
 * and the moat records built from name lists. Selection ignores which side is which, while
 * equality and matching do not. That difference is why mirrored ids tie in one test and are
 * unequal in another.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "name/ProgenitorCorner.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestTables.h"

using namespace progenitor_test;

namespace {

using Id = KRVTQxCornerProgenitorId;

Id Corner(std::uint32_t left, std::uint32_t right, std::uint32_t leftType, std::uint32_t rightType) {
    return Id(KRVTQxEmbeddedName(left), KRVTQxEmbeddedName(right), Id::EEntityType(leftType),
              Id::EEntityType(rightType));
}

} // namespace

// Selection works down a list until something differs: non-null first, then more sides of type 1
// or 2, more of type 1, and, without such sides, more of type 3. After that the smaller of the
// lower names wins, then the smaller of the higher ones. So 9, 5 against 5, 7 ties at 5 and is
// lost on 9 against 7. A full tie keeps the id that was asked.
TEST(ProgenitorCorner, Select) {
    // Names favour the losing side wherever the kinds decide.
    ExpectSelections<Id>({
        {"two null ids keep this one", Id(), Id(), This, This},
        {"the non-null id wins", Id(), Corner(0, 0, 3, 0), Other, This},
        {"two face sides beat one", Corner(8, 9, 1, 2), Corner(1, 2, 1, 3), This, Other},
        {"one face side beats none", Corner(8, 9, 2, 4), Corner(1, 2, 3, 3), This, Other},
        {"more plain faces among face sides", Corner(8, 9, 1, 1), Corner(1, 2, 1, 2), This, Other},
        {"a plain face beats a bend face", Corner(8, 9, 2, 3), Corner(1, 2, 3, 1), Other, This},
        {"more edges without face sides", Corner(8, 9, 3, 4), Corner(1, 2, 4, 4), This, Other},
        {"an edge beats no kind", Corner(8, 9, 0, 3), Corner(1, 2, 4, 0), This, Other},
        {"larger names decide when the smaller tie", Corner(5, 9, 4, 4), Corner(5, 7, 4, 4), Other, This},
        {"smaller names decide first", Corner(3, 9, 1, 1), Corner(4, 5, 1, 1), This, Other},
        {"left and right do not count", Corner(9, 5, 1, 2), Corner(5, 7, 2, 1), Other, This},
        {"equal ids keep this", Corner(5, 9, 1, 3), Corner(5, 9, 1, 3), This, This},
        {"same names on other sides keep this", Corner(5, 9, 1, 3), Corner(9, 5, 3, 1), This, This},
    });
}

TEST(ProgenitorCorner, IsNullAndEquality) {
    ExpectNullness<Id>({
        {"default", Id(), true},
        {"left name", Corner(4, 0, 0, 0), false},
        {"right name", Corner(0, 4, 0, 0), false},
        {"left type", Corner(0, 0, 1, 0), false},
        {"right type", Corner(0, 0, 0, 4), false},
    });

    // Each alternative changes one field, except the last, which swaps the sides: it holds the
    // same pairs as the base but is neither equal nor a match.
    const Id base = Corner(5, 9, 1, 3);
    EXPECT_TRUE(base == Corner(5, 9, 1, 3));
    EXPECT_TRUE(base.MatchesProgenitor(Corner(5, 9, 1, 3)));
    for (const Id& other : {Corner(6, 9, 1, 3), Corner(5, 8, 1, 3), Corner(5, 9, 2, 3), Corner(5, 9, 1, 4),
                            Corner(9, 5, 3, 1)}) {
        EXPECT_TRUE(base != other);
        EXPECT_FALSE(base.MatchesProgenitor(other));
    }
}

TEST(ProgenitorCorner, MoatRecordCopiesDeeply) {
    // The repeated 4 and the negative type have to survive the copy, so both are part of the
    // compared contents.
    const KRVTQxCornerProgenitorData a(Ident({{5, X}}), Vec({4, 2, 4}), -1);
    const KRVTQxCornerProgenitorData b(Ident({{5, X}, {6, 0}}), Vec({7}), 2);
    ExpectDeepCopies(a, b, [](const KRVTQxCornerProgenitorData& r) {
        return std::make_tuple(r.GetFeatureId(), r.GetMoatProgenitors(), r.GetType());
    });
}
