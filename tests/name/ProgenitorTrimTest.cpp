/*
 * Tests the trim id, which joins a tool entity (tag, name and kind) with a u and a v place and two
 * parameters. One table compares strict equality, the first matching pass and the older combined
 * rule on the same pairs. A second table drives the second pass, which compares places only, on
 * both sides of naming version 140 and with reversed orders. The last test checks that copied
 * records keep their own id lists.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "name/ProgenitorTrim.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {
using Id = KRVTQxTrimProgenitorId;
using OC = KRVTQxOrderCountData;

// The defaults give ids the same tag and parameters, so a row spells out only what it varies.
Id T(std::uint32_t name, const OC& u, const OC& v, double uParameter = 0.5, double vParameter = 0.5,
     const KRVTQxGenTag& tag = Tag(3, 1, 0x12)) {
    return Id(tag, KRVTQxEmbeddedName(name), Id::eEdge, u, v, uParameter, vParameter);
}
} // namespace

TEST(ProgenitorTrim, GenTagAloneGivesDefaultsElsewhere) {
    const KRVTQxGenTag tag = Tag(3, 1, 0x12);
    // The tag alone yields the kind: flags 0x12 contain 0x2, which makes it an edge.
    EXPECT_EQ(Id(tag), Id(tag, KRVTQxEmbeddedName(), Id::eEdge, OC(), OC(), 0.0, 0.0));
}

// Equality takes every field exactly; the first pass only the tool entity; the
// older combined rule the tool entity and the places, not the parameters.
TEST(ProgenitorTrim, EqualityFirstPassAndTheOlderRule) {
    struct Case { const char* what; Id a, b; bool equal, pass1, uptoR14; };
    // A row varies one field from the base id, so the three answers show which rule reads that
    // field.
    const Case cases[] = {
        {"identical", T(5, OC(1, 2), OC(2, 2)), T(5, OC(1, 2), OC(2, 2)), true, true, true},
        {"only the u parameter differs", T(5, OC(1, 2), OC(2, 2), 0.5), T(5, OC(1, 2), OC(2, 2), 0.25), false, true,
         true},
        {"only the v parameter differs", T(5, OC(1, 2), OC(2, 2), 0.5, 0.5), T(5, OC(1, 2), OC(2, 2), 0.5, 0.1),
         false, true, true},
        {"other u place", T(5, OC(1, 2), OC(2, 2)), T(5, OC(2, 2), OC(2, 2)), false, true, false},
        {"other v place", T(5, OC(1, 2), OC(2, 2)), T(5, OC(1, 2), OC(1, 2)), false, true, false},
        {"other name", T(5, OC(1, 2), OC(2, 2)), T(6, OC(1, 2), OC(2, 2)), false, false, false},
        {"other tag", T(5, OC(1, 2), OC(2, 2)), T(5, OC(1, 2), OC(2, 2), 0.5, 0.5, Tag(4, 1, 0x12)), false, false,
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a.MatchesProgenitor_Pass1(c.b, 180), c.pass1) << c.what;
        EXPECT_EQ(c.a.MatchProgenitorId_uptoR14(c.b, 180), c.uptoR14) << c.what;
    }
}

// The places match by the order-count rule of the naming version, this id's
// first; with `inverse` the other's orders count from the other end.
TEST(ProgenitorTrim, SecondPassOnBothSidesOfVersion140) {
    struct Case { const char* what; OC u, otherU, v, otherV; bool inverse, v139, v140; };
    // Reversal turns order o of n into n + 1 - o, so 4 of 4 becomes 1 of 4, while 1 of 1 stays put
    // and leaves the other direction to decide. Place 4 of 6 lies within 2 of 3. Version 139
    // accepts that pair with the finer count on this side, but 140 rejects it; with 2 of 3 on this
    // side both accept. Swapping the two ids can therefore change the answer from 140 on.
    const Case cases[] = {
        {"equal places", OC(2, 3), OC(2, 3), OC(1, 1), OC(1, 1), false, true, true},
        {"reversed: 4 of 4 is 1 of 4", OC(1, 4), OC(4, 4), OC(1, 1), OC(1, 1), true, true, true},
        {"not reversed: 4 of 4 is not 1 of 4", OC(1, 4), OC(4, 4), OC(1, 1), OC(1, 1), false, false, false},
        {"reversal inverts v too", OC(1, 1), OC(1, 1), OC(1, 3), OC(3, 3), true, true, true},
        {"reversal, v fails", OC(1, 1), OC(1, 1), OC(1, 3), OC(1, 3), true, false, false},
        {"coarser u count: the rules differ", OC(4, 6), OC(2, 3), OC(1, 1), OC(1, 1), false, true, false},
        {"coarser v count, reversed", OC(1, 1), OC(1, 1), OC(4, 6), OC(2, 3), true, true, false},
        {"finer u count, covered place", OC(2, 3), OC(4, 6), OC(1, 1), OC(1, 1), false, true, true},
    };
    for (const Case& c : cases) {
        // The tool entities differ: the second pass does not look at them.
        const Id a = T(5, c.u, c.v), b = T(6, c.otherU, c.otherV, 0.1, 0.9, Tag(9, 0, 0x4));
        EXPECT_EQ(a.MatchesProgenitor_Pass2(b, 139, c.inverse), c.v139) << c.what << " at 139";
        // The same pair is asked at both versions, so a differing answer comes from the version
        // alone.
        EXPECT_EQ(a.MatchesProgenitor_Pass2(b, 140, c.inverse), c.v140) << c.what << " at 140";
    }
}

TEST(ProgenitorTrim, RecordCopiesOwnTheirIds) {
    // Puts the record's own name first and the ids' names after it in stored order, so a lost or
    // reordered id changes the result.
    const auto names = [](const KRVTQxTrimProgenitorData& r) {
        std::vector<std::uint32_t> out{r.GetName().NameCookie()};
        for (const Id& id : r.GetTrimProgenitorIdVect()) out.push_back(id.GetProgenitorName().NameCookie());
        return out;
    };
    // The two records read as 40, 5, 6 and 41, 7, so they differ in length as well as in values.
    ExpectDeepCopies(KRVTQxTrimProgenitorData(LongIdent(), KRVTQxEmbeddedName(40), {T(5, OC(), OC()), T(6, OC(), OC())}),
                     KRVTQxTrimProgenitorData(ShortIdent(), KRVTQxEmbeddedName(41), {T(7, OC(), OC())}), names);
}
