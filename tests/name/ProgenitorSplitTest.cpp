/*
 * Checks split positions, the face records and name data built from them, and the vertex, face and
 * edge records that store them. Equality is layered: name data compare their records pairwise, and
 * those compare positions, so the parameter tolerance at the bottom carries through to the top.
 * The copy test flattens each record into plain numbers, so that a copy's nested vectors can be
 * compared by value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "name/ProgenitorSplit.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {
using Pos = KRVTQxSplitProfilePosition;
using Rec = KRVTQxSplitFaceRecord;
using Data = KRVTQxSplitFaceNameData;

// Stands in the first record of the vertex and edge pairs below, against a default-built id in the
// second, so that the pair differs in this field too.
const KRVTQxSplitProgenitorId c_tool(Tag(7, 3, 0x14));

// Keeps the order of the positions but only their parameters, so number, count and order are not
// covered by the copy check that uses it.
std::vector<double> Parameters(const std::vector<Pos>& positions) {
    std::vector<double> out;
    for (const Pos& p : positions) out.push_back(p.GetParameter());
    return out;
}
} // namespace

// Parameters closer than 1e-6 are one position; the other fields must be equal.
TEST(ProgenitorSplit, PositionEquality) {
    struct Case { const char* what; Pos a, b; bool equal; };
    // The arguments are number, parameter, count and order, with the count before the order, the
    // reverse of KRVTQxOrderCountData. The tolerance makes equality non-transitive: 0.4999991 and
    // 0.5000009 both equal 0.5 but lie 0.0000018 apart, so positions must not be grouped as if it
    // were.
    const Case cases[] = {
        {"within the tolerance", Pos(1, 0.5, 3, 2), Pos(1, 0.5000009, 3, 2), true},
        {"at the tolerance", Pos(1, 0.5, 3, 2), Pos(1, 0.500001, 3, 2), false},
        {"below, within the tolerance", Pos(1, 0.5, 3, 2), Pos(1, 0.4999991, 3, 2), true},
        {"other number", Pos(1, 0.5, 3, 2), Pos(0, 0.5, 3, 2), false},
        {"other count", Pos(1, 0.5, 3, 2), Pos(1, 0.5, 4, 2), false},
        {"other order", Pos(1, 0.5, 3, 2), Pos(1, 0.5, 3, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

TEST(ProgenitorSplit, FaceRecordAndNameDataEquality) {
    // The near record is off by 0.0000005, within the tolerance, so it must pass for the first
    // one. The third differs from the first only in its side, the fourth only in its parameter.
    const Rec r1(1, Pos(1, 0.25)), r1near(1, Pos(1, 0.2500005)), r0(0, Pos(1, 0.25)), r2(1, Pos(1, 0.75));
    struct Case { const char* what; Data a, b; bool equal; };
    // Records are compared by position in the list, so swapping two of them makes the data
    // unequal. The row with one more record starts with the same one, so the lengths must be
    // compared too, whichever side is longer.
    const Case cases[] = {
        {"records equal pairwise", Data(7, {r1, r2}), Data(7, {r1near, r2}), true},
        {"other side", Data(7, {r1}), Data(7, {r0}), false},
        {"other order of records", Data(7, {r1, r2}), Data(7, {r2, r1}), false},
        {"a record more", Data(7, {r1}), Data(7, {r1, r2}), false},
        {"other progenitor number", Data(7, {r1}), Data(8, {r1}), false},
        {"both empty", Data(7, {}), Data(7, {}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

TEST(ProgenitorSplit, RecordCopiesOwnTheirVectors) {
    const KRVTQxEmbeddedName face(12);
    ExpectDeepCopies(KRVTQxSplitVertexProgenitorData(LongIdent(), face, c_tool, {Pos(1, 0.25), Pos(0, 0.5)}),
                     KRVTQxSplitVertexProgenitorData(ShortIdent(), face, KRVTQxSplitProgenitorId(), {Pos(1, 0.75)}),
                     [](const KRVTQxSplitVertexProgenitorData& r) {
                         return std::make_pair(r.GetProgenitorId().ProgenitorId(),
                                               Parameters(r.GetProfilePositionVect()));
                     });
    // The second face record reuses one of these, so the two records differ in how many entries
    // they hold as well as in their face names.
    const Data a(7, {Rec(1, Pos(1, 0.25)), Rec(0, Pos(1, 0.5))}), b(9, {Rec(2, Pos(0, 0.75))});
    ExpectDeepCopies(KRVTQxSplitFaceProgenitorData(LongIdent(), face, {a, b}),
                     KRVTQxSplitFaceProgenitorData(ShortIdent(), KRVTQxEmbeddedName(13), {b}),
                     [](const KRVTQxSplitFaceProgenitorData& r) {
                         // The first record flattens to 12, 7, 0.25, 0.5, 9, 0.75 and the second
                         // to 13, 9, 0.75. A vector lost or shared at either level of nesting
                         // would change such a list.
                         std::vector<double> all{double(r.GetFaceName().NameCookie())};
                         for (const Data& d : r.GetFaceDataVect()) {
                             all.push_back(d.GetProgenitorNumber());
                             for (const Rec& rec : d.GetRecords()) all.push_back(rec.GetPosition().GetParameter());
                         }
                         return all;
                     });
    ExpectDeepCopies(KRVTQxSplitEdgeProgenitorData(LongIdent(), face, c_tool),
                     KRVTQxSplitEdgeProgenitorData(ShortIdent(), KRVTQxEmbeddedName(13), KRVTQxSplitProgenitorId()),
                     [](const KRVTQxSplitEdgeProgenitorData& r) {
                         // No vector is read here; the face name and the progenitor key are enough
                         // to tell the two edge records apart.
                         return std::make_pair(r.GetFaceName().NameCookie(), r.GetProgenitorId().ProgenitorId());
                     });
}
