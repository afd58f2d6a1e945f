/*
 * Checks the records and ids behind face edits: deleted faces, local face modifiers, extended
 * surfaces and molds. The extended-surface id keeps separate lists for vertices, edges and faces,
 * and the tests cover when it is null, how it grows and what a roll swap does to it. The remaining
 * tests cover the one-word records, whose size is fixed at compile time, and deep copies of the
 * records that hold containers.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>

#include "name/ProgenitorFaceEdit.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestTables.h"

using namespace progenitor_test;

static_assert(std::is_base_of_v<KRVTQxBaseProgenitorData, KRVTQxDelFaceProgenitorData> &&
                  std::is_base_of_v<KRVTQxBaseProgenitorData, KRVTQxLocalFaceModifierForCornerProgenitorData> &&
                  sizeof(KRVTQxDelFaceProgenitorData) == sizeof(KRVTQxBaseProgenitorData) &&
                  sizeof(KRVTQxLocalFaceModifierForCornerProgenitorData) == sizeof(KRVTQxBaseProgenitorData),
              "one-word records keep the base record's layout");

namespace {

// make_tuple copies the three lists, so a result taken earlier stays a true snapshot when the id
// changes later.
auto ExtendSurfContent(const KRVTQxExtendSurfProgenitorId& id) {
    return std::make_tuple(id.GetVertices(), id.GetEdges(), id.GetTerminals());
}

} // namespace

TEST(ProgenitorFaceEdit, ExtendSurfIsNullWhenEveryListIsEmpty) {
    ExpectNullness<KRVTQxExtendSurfProgenitorId>({
        {"default", {}, true},
        {"vertex and faces", {Vec({1}), Vec({}), Vec({2, 2})}, false},
        {"edge only", {Vec({}), Vec({3}), Vec({})}, false},
        {"face only", {Vec({}), Vec({}), Vec({4})}, false},
        {"empty lists", {Vec({}), Vec({}), Vec({})}, true},
    });

    // Starting from a filled id shows that SetData replaces the lists; if it appended, the id
    // would still be non-null.
    KRVTQxExtendSurfProgenitorId id(Vec({1}), Vec({}), Vec({2, 2}));
    id.SetData(Vec({}), Vec({}), Vec({}));
    EXPECT_TRUE(id.IsNull());
}

// The calls are interleaved on purpose, so a name that lands in the wrong list is noticed. Faces
// added as 5, 5, 3 stay in call order, unsorted and with the repeat.
TEST(ProgenitorFaceEdit, ExtendSurfAppendsToItsOwnListKeepingRepeats) {
    KRVTQxExtendSurfProgenitorId id;
    id.AddFaceProgen(KRVTQxEmbeddedName(5));
    id.AddVertexProgen(KRVTQxEmbeddedName(1));
    id.AddFaceProgen(KRVTQxEmbeddedName(5));
    id.AddEdgeProgen(KRVTQxEmbeddedName(2));
    id.AddFaceProgen(KRVTQxEmbeddedName(3));
    EXPECT_EQ(ExtendSurfContent(id), std::make_tuple(Vec({1}), Vec({2}), Vec({5, 5, 3})));
}

TEST(ProgenitorFaceEdit, ExtendSurfRollSwapLeavesBothIdsAsTheyWere) {
    KRVTQxExtendSurfProgenitorId a(Vec({1, 2}), Vec({3}), Vec({4, 4})), b(Vec({}), Vec({7, 8}), Vec({9}));
    const auto before = std::make_pair(ExtendSurfContent(a), ExtendSurfContent(b));
    const KRVTQxEmbeddedName* aVertices = a.GetVertices().data();
    // One call with b is enough to expose a real exchange, while a second would undo it and hide
    // the change. The id itself and null are also valid partners.
    a.swap_stl_memory_for_roll(&b);
    a.swap_stl_memory_for_roll(&a);
    a.swap_stl_memory_for_roll(nullptr);
    EXPECT_EQ(std::make_pair(ExtendSurfContent(a), ExtendSurfContent(b)), before);
    EXPECT_EQ(a.GetVertices().data(), aVertices);
}

TEST(ProgenitorFaceEdit, LocalFaceModifierKeepsANegativeFlag) {
    // The value must come back as -5 and not as a large unsigned number.
    const KRVTQxLocalFaceModifierForCornerProgenitorData r(Ident({{2, X}}), -5);
    EXPECT_EQ(r.GetModifierFlag(), -5);
}

TEST(ProgenitorFaceEdit, ContainerRecordsCopyDeeply) {
    const KRVTQxMoldProgenitorData mold1(Ident({{3, X}}), KRVTQxMoldProgenitorData::eCore, Names({3, 1}),
                                         Names({8}));
    const KRVTQxMoldProgenitorData mold2(Ident({{3, X}, {4, 1}}), KRVTQxMoldProgenitorData::eCavity, Names({}),
                                         Names({2, 9, 5}));
    // The names were given as 3, 1, so finding 1 first shows that the set is ordered by name and
    // not by insertion.
    EXPECT_EQ(*mold1.GetPrimaryProgenitors().begin(), KRVTQxEmbeddedName(1));
    ExpectDeepCopies(mold1, mold2, [](const KRVTQxMoldProgenitorData& r) {
        return std::make_tuple(r.GetFeatureId(), r.GetMoldType(), r.GetPrimaryProgenitors(),
                               r.GetSecondaryProgenitors());
    });

    // Both records share one feature identifier, so the three lists alone tell them apart. Each
    // record has one empty list, and the list lengths differ in all three places.
    const KRVTQxExtendSurfProgenitorData ext1(Ident({{3, X}}), {Vec({1}), Vec({2, 2}), Vec({})});
    const KRVTQxExtendSurfProgenitorData ext2(Ident({{3, X}}), {Vec({}), Vec({2}), Vec({6, 7, 8})});
    ExpectDeepCopies(ext1, ext2, [](const KRVTQxExtendSurfProgenitorData& r) {
        return std::make_tuple(r.GetFeatureId(), ExtendSurfContent(r.GetProgenitor()));
    });
}
