/*
 * Tests two name tags, for a bend and for a bend part, and a bend line tag that carries a list of
 * feature identifiers. For the name tags the points are equality, selection, digest and the
 * shorter layouts of earlier versions. For the bend line tag they are what becomes of the lists
 * when an edge is split, copied or merged: an equal list is not doubled, a different one is kept
 * beside the first on a split and folded into it on a merge. The last test shows that such a
 * change can be undone on its own.
 */
#include <gtest/gtest.h>

#include "tests/attributes/SheetMetalRows.h"

#include <algorithm>
#include <vector>

#include "attributes/BendTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"

namespace {

using attrib_test::Id;
using sheet_test::NameRow;
using sheet_test::RecordAs;

using BendTag = sheet_test::SheetMetalNames;

// Stored, this identifier reads 5, 2, 2, 1, 0, 1, 3, 9: the group comes first, the order count 1,
// 3 near the end and the progenitor name 9 last. An older layout can therefore end before the
// name.
const KRVTQxBendProgenitorId c_bend(5, KRVTQxBendProgenitorId::eBendRegion, KRVTQxBendProgenitorId::ESideType(2),
                                    KRVTQxBendProgenitorId::ELateralType(1), KRVTQxBendProgenitorId::eNoRelief,
                                    KRVTQxOrderCountData(1, 3), KRVTQxEmbeddedName(9));

} // namespace

TEST_F(BendTag, RowsOfBothNameTags) {
    // The bend's integers spell out its whole identifier after the 7. The bend part's stop at the
    // 7, so its face type and order count (2, 4) show only in the record.
    CheckNameRows({
        {"bend", [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxBendTagAttrib(o, id, c_bend); },
         KRVTQ::eBendTagAttrib, "TQx_bend_tag", "F", {1, 7, 5, 2, 2, 1, 0, 1, 3, 9}, c_bend.ProgenitorId(),
         RecordAs<KRVTQxBendProgenitorData>([](const KRVTQxBendProgenitorData& r) { EXPECT_EQ(r.GetProgenitor(), c_bend); })},
        {"bend part",
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
             return new TQxBendPartTagAttrib(o, id, KRVTQxBendPartProgenitorData::eMoved, KRVTQxOrderCountData(2, 4));
         },
         KRVTQ::eBendPartTagAttrib, "TQx_bend_part_tag", "F", {0, 7}, 0xFFFFFFFFu,
         RecordAs<KRVTQxBendPartProgenitorData>([](const KRVTQxBendPartProgenitorData& r) {
             EXPECT_EQ(r.GetFaceType(), KRVTQxBendPartProgenitorData::eMoved);
             EXPECT_TRUE(r.GetOrderCountData() == KRVTQxOrderCountData(2, 4));
         })},
    });
}

TEST_F(BendTag, EqualitySelectAndNestedNames) {
    auto* bend = new TQxBendTagAttrib(faces[0], Id(7), c_bend);
    auto* part = new TQxBendPartTagAttrib(faces[1], Id(7), 1, KRVTQxOrderCountData(1, 2));
    // Tags of different kinds are not ranked against each other, whichever of them is asked.
    EXPECT_EQ(bend->Select(part), 0u);
    EXPECT_EQ(part->Select(bend), 0u);
    KRVTQxBendProgenitorId relief = c_bend;
    relief.SetReliefType(KRVTQxBendProgenitorId::EReliefType(1));
    auto* other = new TQxBendTagAttrib(faces[2], Id(7), relief);
    // The tag leaves the choice to the identifiers, so the expected value is computed from them
    // and follows any change in their ranking.
    EXPECT_EQ(bend->Select(other), c_bend.Select(relief));
    EXPECT_FALSE(bend->IsEqual(other));

    // Neither tag compares nested names; the bend tag's digest leaves them out, the
    // bend part's (the name-tag level's) takes them in. Only the bend tag has IsEqualUpTo.
    auto* bend2 = new TQxBendTagAttrib(faces[3], Id(7), c_bend);
    auto* part2 = new TQxBendPartTagAttrib(faces[4], Id(7), 1, KRVTQxOrderCountData(1, 2));
    new TestSameKindTag(bend2, Id(3), 4);
    new TestSameKindTag(part2, Id(3), 4);
    EXPECT_TRUE(bend->IsEqual(bend2) && bend->IsEqualUpTo(bend2, 0xFFFFFFFFu));
    EXPECT_TRUE(part->IsEqual(part2));
    EXPECT_FALSE(part->IsEqualUpTo(part2, 0xFFFFFFFFu));
    std::vector<std::uint32_t> bendDigest, partDigest;
    bend2->AppendDigestValues(bendDigest, 0xFFFFFFFFu);
    part2->AppendDigestValues(partDigest, 0xFFFFFFFFu);
    // Ten is the length of the bend's integers in the table test, so the nested name has added
    // nothing. The bend part's digest grows from 0, 7 by the nested tag's 99, 3, 4.
    EXPECT_EQ(bendDigest.size(), 10u);
    EXPECT_EQ(partDigest, (std::vector<std::uint32_t>{0, 7, 99, 3, 4}));
    EXPECT_FALSE(part->IsEqual(new TQxBendPartTagAttrib(faces[5], Id(7), 2, KRVTQxOrderCountData(1, 2))));
}

TEST_F(BendTag, StoredLayoutsByVersion) {
    TQxBendTagFields bend;
    bend.m_id = c_bend;
    const std::vector<int> current{5, 2, 2, 1, 0, 1, 3, 9};
    EXPECT_EQ(SavedInts(bend), current);
    struct Case {
        int version;
        std::vector<int> stored;
        std::uint32_t name;
    };
    // Before 23 no progenitor name.
    for (const Case& c : {Case{23, current, 9}, Case{38, current, 9}, Case{22, {5, 2, 2, 1, 0, 1, 3}, 0}}) {
        // The version 22 data ends after the order count 1, 3. The name then keeps cookie 0, while
        // group and order count read as they do in later versions.
        TQxBendTagFields back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_id.GetGroupID(), 5) << c.version;
        EXPECT_TRUE(back.m_id.GetOrderCountData() == KRVTQxOrderCountData(1, 3)) << c.version;
        EXPECT_EQ(back.m_id.GetProgenitorName().NameCookie(), c.name) << c.version;
    }
    TQxBendTagFields fresh;
    // Untouched fields have group -1, so the 5 checked above must come from the stream.
    EXPECT_EQ(fresh.m_id.GetGroupID(), -1);

    TQxBendPartTagFields part;
    part.m_faceType = 2;
    part.m_orderCount = KRVTQxOrderCountData(4, 6);
    EXPECT_EQ(SavedInts(part), (std::vector<int>{2, 4, 6}));
    struct PartCase {
        int version;
        std::vector<int> stored;
        KRVTQxOrderCountData orderCount;
    };
    // Before 24 no order count.
    for (const PartCase& c : {PartCase{24, {2, 4, 6}, KRVTQxOrderCountData(4, 6)}, PartCase{23, {2}, KRVTQxOrderCountData()}}) {
        TQxBendPartTagFields back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_faceType, 2u);
        EXPECT_TRUE(back.m_orderCount == c.orderCount) << c.version;
    }
}

TEST_F(BendTag, BendLineListStoredOneIdentifierAtATime) {
    TQxBendLineFeatureTagFields list;
    list.m_ids = {Id({1, 2}), Id(3)};
    // The leading 2 counts identifiers. The first follows as its length 2 and the pairs 1, -1 and
    // 2, -1; the second as length 1 and 3, -1. Each -1 is the 0xFFFFFFFF that Id puts beside a
    // node, read as a signed integer.
    const std::vector<int> stored{2, 2, 1, -1, 2, -1, 1, 3, -1};
    EXPECT_EQ(SavedInts(list), stored);
    TQxBendLineFeatureTagFields back;
    EXPECT_TRUE(RestoreFrom(back, stored, 38));
    EXPECT_EQ(back.m_ids, list.m_ids);

    // A count of 0 or less reads nothing; saved again, the count 0 and nothing after.
    for (int count : {0, -3}) {
        TQxBendLineFeatureTagFields none;
        EXPECT_TRUE(RestoreFrom(none, {count}, 38)) << count;
        EXPECT_TRUE(none.m_ids.empty());
        EXPECT_EQ(SavedInts(none), std::vector<int>{0});
    }
    // A count the stream cannot hold fails before anything is read.
    TQxBendLineFeatureTagFields corrupt;
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {0x7FFFFFFF, 1, 3, -1}, 38));
    EXPECT_TRUE(corrupt.m_ids.empty());
}

TEST_F(BendTag, BendLineTagSplitsCopiesAndMergesByItsLists) {
    const KRVTQxFeatureIdentifier p = Id(1), q = Id(2), r = Id(3);
    // Collects the lists in the order in which the tags are found on the entity.
    auto listsOn = [](const ENTITY* e) {
        std::vector<std::vector<KRVTQxFeatureIdentifier>> lists;
        for (auto* t = TQxBendLineFeatureTagAttrib::FindOn(e); t != nullptr; t = TQxBendLineFeatureTagAttrib::FindNextOn(t))
            lists.push_back(t->GetFeatureIds());
        return lists;
    };
    using Lists = std::vector<std::vector<KRVTQxFeatureIdentifier>>;

    auto* tag = new TQxBendLineFeatureTagAttrib(edges[0], TQxBendLineFeatureTagAttrib::IdVec{p, q});
    tag->AddFeatureIdentifier(p);                          // listed already
    tag->AddFeatureIdentifier(KRVTQxFeatureIdentifier());  // empty
    EXPECT_EQ(tag->GetFeatureIds(), (std::vector<KRVTQxFeatureIdentifier>{p, q}));
    // A tag can be made without an owner; this temporary ends with the statement.
    EXPECT_EQ(TQxBendLineFeatureTagAttrib(nullptr, r).GetFeatureIds(), std::vector<KRVTQxFeatureIdentifier>{r});

    // Split: a piece with an equal list gets nothing; one with another list a second tag.
    struct SplitCase {
        const char* what;
        std::vector<KRVTQxFeatureIdentifier> there;
        Lists want;
    };
    // Lists are compared in sequence: {q, p} holds the same identifiers as {p, q} but counts as
    // another list, so the piece ends up with two tags.
    const SplitCase splits[] = {
        {"nothing there", {}, Lists{{p, q}}},
        {"equal list", {p, q}, Lists{{p, q}}},
        {"other order", {q, p}, Lists{{p, q}, {q, p}}},
    };
    for (const SplitCase& c : splits) {
        ENTITY* piece = edges[1];
        // The search starts afresh after each loss, because a lost tag cannot be used to find the
        // next one. The cases share one edge, so it has to be bare each time.
        for (auto* t = TQxBendLineFeatureTagAttrib::FindOn(piece); t != nullptr; t = TQxBendLineFeatureTagAttrib::FindOn(piece))
            t->lose();
        if (!c.there.empty()) new TQxBendLineFeatureTagAttrib(piece, c.there);
        ASSERT_TRUE(KRV::api_bracket([&] { tag->split_owner(piece); }).ok());
        Lists got = listsOn(piece);
        // Which tag is found first is not part of the rule under test, so both sides are sorted.
        std::sort(got.begin(), got.end());
        Lists want = c.want;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.what;
    }
    // A real split of the edge carries the list.
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edges[0], 0.5, piece).ok());
    EXPECT_EQ(listsOn(piece), (Lists{{p, q}}));
    ASSERT_TRUE(KRV::api_bracket([&] { copy_attrib(edges[0], edges[2]); }).ok());
    EXPECT_EQ(listsOn(edges[2]), (Lists{{p, q}}));

    // Merge: the survivor's tag takes the missing identifiers; an unmarked survivor takes the tag.
    auto* survivor = new TQxBendLineFeatureTagAttrib(edges[3], TQxBendLineFeatureTagAttrib::IdVec{q, r});
    // With false the survivor's list stays as it was. With true only p is missing from {q, r}, and
    // it is appended at the end, giving {q, r, p}.
    tag->merge_owner(edges[3], false);
    EXPECT_EQ(survivor->GetFeatureIds(), (std::vector<KRVTQxFeatureIdentifier>{q, r}));
    tag->merge_owner(edges[3], true);
    EXPECT_EQ(survivor->GetFeatureIds(), (std::vector<KRVTQxFeatureIdentifier>{q, r, p}));
    EXPECT_EQ(tag->owner(), edges[0]);
    // This edge has no bend line tag, so the tag itself moves over. In the merge before, it stayed
    // on its own edge after passing on its identifiers.
    tag->merge_owner(edges[4], true);
    EXPECT_EQ(tag->owner(), edges[4]);
    auto* same = new TQxBendLineFeatureTagAttrib(edges[5], TQxBendLineFeatureTagAttrib::IdVec{p, q});
    tag->merge_owner(edges[5], true);
    EXPECT_EQ(listsOn(edges[5]), (Lists{{p, q}}));
    EXPECT_EQ(same->GetFeatureIds().size(), 2u);
}

TEST(BendLineUndo, AddFeatureIdentifierIsUndone) {
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    TQxBendLineFeatureTagAttrib* tag = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { tag = new TQxBendLineFeatureTagAttrib(block, Id(1)); }).ok());
    // Noting a state here separates making the tag from adding to it. Undoing one step then takes
    // back the addition alone, and the tag pointer stays usable.
    api_note_state(stream);
    ASSERT_TRUE(KRV::api_bracket([&] { tag->AddFeatureIdentifier(Id(2)); }).ok());
    api_note_state(stream);
    EXPECT_EQ(tag->GetFeatureIds().size(), 2u);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(tag->GetFeatureIds(), std::vector<KRVTQxFeatureIdentifier>{Id(1)});
    // The block is deleted while its history still exists, and the stream goes last.
    api_del_entity(block);
    api_delete_history(stream);
}
