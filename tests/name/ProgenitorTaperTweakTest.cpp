/*
 * Exercises the tweak id, which fixes an edge, a face or a plane and records a parting-line side,
 * and the record that stores such an id. Rows of plain numbers are turned into ids, and the fields
 * are read back or the ids are compared from both sides. The tests pin which fields each kind
 * keeps, how a later SetData differs from construction, when an id is null and what its key is.
 * The last test passes the record through the shared copy check.
 */
#include <gtest/gtest.h>

#include "name/ProgenitorTaperTweak.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestValues.h"

using namespace progenitor_test;
using Id = KRVTQxTweakProgenitorId;

namespace {
Id Tweak(std::uint32_t kind, std::uint32_t edge, std::int32_t version, std::uint32_t face, std::uint32_t plane,
         std::uint32_t side) {
    // The casts let a row pass kinds such as 7 or 9, which the id treats as unknown.
    return Id(Id::EEntityType(kind), KRVTQxEmbeddedName(edge), version, KRVTQxEmbeddedName(face), plane,
              Id::EPartingLineSide(side));
}
struct Fields { std::uint32_t kind, edge; std::int32_t version; std::uint32_t face, plane, side; };
// Fields are read one by one because == on ids ignores the edge version and would hide a wrong
// one. The braces must follow the declaration order of Fields.
Fields Read(const Id& id) {
    return {id.GetFixedEntityType(), id.GetEdgeName().NameCookie(), id.GetEdgeVersion(),
            id.GetFaceName().NameCookie(), id.GetPlaneNodeId(), id.GetPartingLineSide()};
}
void ExpectFields(const Id& id, const Fields& want, int row) {
    const Fields got = Read(id);
    EXPECT_EQ(got.kind, want.kind) << "row " << row;
    EXPECT_EQ(got.edge, want.edge) << "row " << row;
    EXPECT_EQ(got.version, want.version) << "row " << row;
    EXPECT_EQ(got.face, want.face) << "row " << row;
    EXPECT_EQ(got.plane, want.plane) << "row " << row;
    EXPECT_EQ(got.side, want.side) << "row " << row;
}
} // namespace

// The value constructor keeps only the fields of the kind.
TEST(TweakProgenitorId, KeepsOnlyTheFieldsOfItsKind) {
    struct Case { Fields given, kept; };
    // Kind 1 keeps edge and version, 2 the face, 3 the plane, and the side survives for each kind.
    // What is dropped reads 0: the first row is given face 22 and plane 33 and returns 0 for both.
    const Case cases[] = {
        {{1, 11, 1, 22, 33, 1}, {1, 11, 1, 0, 0, 1}},
        {{2, 11, 1, 22, 33, 1}, {2, 0, 0, 22, 0, 1}},
        {{3, 11, 1, 22, 33, 2}, {3, 0, 0, 0, 33, 2}},
        {{0, 11, 1, 22, 33, 1}, {0, 0, 0, 0, 0, 1}},
        {{7, 11, 1, 22, 33, 0}, {7, 0, 0, 0, 0, 0}},
    };
    int row = 0;
    for (const Case& c : cases) {
        const Fields& g = c.given;
        ExpectFields(Tweak(g.kind, g.edge, g.version, g.face, g.plane, g.side), c.kept, row++);
    }
    EXPECT_EQ(Id::GetCurrentEdgeVersion(), 1);
}

// A kind it does not know leaves the earlier fields: the id is then null but
// still has a key.
TEST(TweakProgenitorId, SetDataWithAnUnknownKindKeepsTheFields) {
    Id id = Tweak(1, 5, 1, 0, 0, 1);
    // Kind and side are still overwritten, to 0 and 2, while edge 5 and version 1 stay and the new
    // 9, 8 and 4 are ignored.
    id.SetData(Id::eNoFixedEntity, KRVTQxEmbeddedName(9), 0, KRVTQxEmbeddedName(8), 4, Id::EPartingLineSide(2));
    ExpectFields(id, {0, 5, 1, 0, 0, 2}, 0);
    EXPECT_TRUE(id.IsNull());
    // The key comes from the edge left behind, so a caller can't take a nonzero key to mean a
    // non-null id.
    EXPECT_EQ(id.ProgenitorId(), 5u);
    // A known kind clears what it does not use: edge 5 and version 1 drop to 0, and only face 8 is
    // taken.
    id.SetData(Id::eFixedFace, KRVTQxEmbeddedName(9), 1, KRVTQxEmbeddedName(8), 4, Id::EPartingLineSide(2));
    ExpectFields(id, {2, 0, 0, 8, 0, 2}, 1);
}

TEST(TweakProgenitorId, NullAndKey) {
    struct Case { Id id; bool null; std::uint32_t key; };
    // A kind needs its own name or node to be non-null; a side does not count, as the last row
    // shows with kind 3, node 0 and side 1.
    const Case cases[] = {
        {Id(), true, 0},
        {Tweak(1, 0, 1, 0, 0, 1), true, 0}, // a fixed edge without a name
        {Tweak(1, 5, 1, 0, 0, 0), false, 5},
        {Tweak(2, 0, 0, 6, 0, 0), false, 6},
        {Tweak(3, 0, 0, 0, 7, 0), false, 7},
        {Tweak(3, 0, 0, 0, 0, 1), true, 0},
    };
    int row = 0;
    for (const Case& c : cases) ExpectNullAndKey(c.id, c.null, c.key, row++);
}

// == and IsEqualTo, asked from both sides.
TEST(TweakProgenitorId, EqualityLeavesTheEdgeVersionOut) {
    struct Case { Id a, b; bool equal, equalTo; };
    // The number 6 as a face and as a plane are different ids because the kinds differ. IsEqualTo
    // also needs a known kind, so two ids of kind 9 are == but not IsEqualTo.
    const Case cases[] = {
        {Tweak(1, 5, 0, 0, 0, 1), Tweak(1, 5, 1, 0, 0, 1), true, true},
        {Tweak(1, 5, 1, 0, 0, 1), Tweak(1, 5, 1, 0, 0, 2), false, false},
        {Tweak(1, 5, 1, 0, 0, 1), Tweak(1, 6, 1, 0, 0, 1), false, false},
        {Tweak(2, 0, 0, 6, 0, 1), Tweak(2, 0, 0, 6, 0, 1), true, true},
        {Tweak(2, 0, 0, 6, 0, 1), Tweak(3, 0, 0, 0, 6, 1), false, false},
        {Tweak(3, 0, 0, 0, 7, 1), Tweak(3, 0, 0, 0, 7, 1), true, true},
        {Id(), Id(), true, false}, // no kind: equal, never IsEqualTo
        {Tweak(9, 0, 0, 0, 0, 1), Tweak(9, 0, 0, 0, 0, 1), true, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << "row " << row;
        EXPECT_EQ(c.b == c.a, c.equal) << "row " << row;
        EXPECT_EQ(c.a != c.b, !c.equal) << "row " << row;
        // The flag is true in one direction and false in the other, and both must give the same
        // answer.
        EXPECT_EQ(c.a.IsEqualTo(c.b, true), c.equalTo) << "row " << row;
        EXPECT_EQ(c.b.IsEqualTo(c.a, false), c.equalTo) << "row " << row;
        ++row;
    }
}

TEST(TweakProgenitorData, RecordsCopyWithTheirIdentifier) {
    const KRVTQxFeatureIdentifier f1 = Ident({{1, X}, {2, 3}}), f2 = Ident({{4, X}});
    using Data = KRVTQxTweakProgenitorData;
    // The two records differ in identifier, name and fixed id, so the helper's check that they
    // start out different holds.
    ExpectDeepCopies(Data(f1, KRVTQxEmbeddedName(3), Tweak(2, 0, 0, 6, 0, 1)), Data(f2, KRVTQxEmbeddedName(), Id()),
                     [](const Data& x, const Data& y) {
                         return x.GetFeatureId() == y.GetFeatureId() && x.GetFaceName() == y.GetFaceName() &&
                                x.GetFixedProgenitor() == y.GetFixedProgenitor();
                     });
}
