/*
 * Checks the ordered gen tag attributes of lofts and lofted flanges, from their stored integers to
 * their behaviour on a live model. The layout test works on bare field structs, without an
 * attribute or a model. The others attach attributes to faces or edges of a block and look at
 * keys, digests, equality, merge choice, undo and edge splits. Where keys matter, the host's
 * lookup table is compared with an expected list, and an empty difference string means they agree.
 * The undo test makes its own history, because it needs the creation and the change of a tag in
 * separate states.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "name/ProgenitorGenerative.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "testkit/RecordingHost.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Entities;
using attrib_test::Id;
using attrib_test::Tag;

using Loft = KRVTQxOrderedGenTag;
using Flange = KRVTQxLoftedFlangeOrderedGenTag;
using OC = KRVTQxOrderCountData;

// Adds nothing to NamedBlock; it gives these tests a suite name of their own, while body, faces
// and host come from the base.
class OrderedGenTag : public attrib_test::NamedBlock {
protected:

};

} // namespace

TEST_F(OrderedGenTag, StoredLayoutsByVersion) {
    // One entry is stored as the number of entries, the three tag integers and then the order
    // data: 1, then 3 4 260, then 2 1 for OC(1, 2).
    TQxOrderedEntriesFields<Loft> loft;
    loft.m_entries = {Loft(Tag(3, 4, 260), OC(1, 2))};
    EXPECT_EQ(SavedInts(loft), (std::vector<int>{1, 3, 4, 260, 2, 1}));  // count before order

    struct Case {
        int version;
        std::vector<int> stored;
        std::vector<Loft> expected;
    };
    // Version 7 has three integers per entry, so seven integers make two entries with default
    // order data. From version 8 an entry takes five. Both sides of that boundary are needed,
    // since a wrong entry width would shift every later value.
    const Case cases[] = {
        {7, {2, 3, 4, 260, 5, 6, 7}, {Loft(Tag(3, 4, 260), OC()), Loft(Tag(5, 6, 7), OC())}},
        {8, {1, 3, 4, 260, 2, 1}, {Loft(Tag(3, 4, 260), OC(1, 2))}},
        {38, {1, 3, 4, 260, 2, 1}, {Loft(Tag(3, 4, 260), OC(1, 2))}},
        {38, {0}, {}},
    };
    for (const Case& c : cases) {
        TQxOrderedEntriesFields<Loft> back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_TRUE(back.m_entries == c.expected) << c.version;
    }

    // A negative count is refused, as every stored count is.
    TQxOrderedEntriesFields<Loft> negative;
    EXPECT_ANY_THROW(RestoreFrom(negative, {-3}, 38));

    // A flange entry carries two order data, each stored count first: OC(1, 2) gives 2 1 and OC(6,
    // 7) gives 7 6.
    TQxOrderedEntriesFields<Flange> flange;
    flange.m_entries = {Flange(Tag(3, 4, 5), OC(1, 2), OC(6, 7))};
    const std::vector<int> stored{1, 3, 4, 5, 2, 1, 7, 6};
    EXPECT_EQ(SavedInts(flange), stored);
    // The flange layout is the same at version 1 as at 38, so the loft's change at version 8 must
    // not be applied to it.
    for (int version : {1, 38}) {
        TQxOrderedEntriesFields<Flange> back;
        EXPECT_TRUE(RestoreFrom(back, stored, version));
        EXPECT_TRUE(back.m_entries == flange.m_entries) << version;
    }
}

TEST_F(OrderedGenTag, KeyEqualityDigestAndSelect) {
    auto* empty = new TQxOrderedGenTagAttrib(faces[0], Id(2), {});
    // A tag without entries still has a key: 0xFFFFFFFF, the same 32 bits as the -1 looked up
    // below.
    EXPECT_EQ(empty->QLTExtraData(), 0xFFFFFFFFu);
    auto* a = new TQxOrderedGenTagAttrib(faces[1], Id(2), {Loft(Tag(3, 4, 0x4), OC(1, 2)), Loft(Tag(1, 4, 0x4), OC(2, 2))});
    auto* b = new TQxOrderedGenTagAttrib(faces[2], Id(2), {Loft(Tag(2, 0, 0x4), OC(1, 2))});
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id(2), -1), empty},
                                     {KRVTQxQuickLookupIndex(Id(2), 7), a},
                                     {KRVTQxQuickLookupIndex(Id(2), 2), b}}),
              "");
    // a's representative is its second entry (profile 1), which wins against b's profile 2.
    EXPECT_EQ(a->Select(b), KRVTQxMergeSelector::eSelectThis);
    // Asking from the other side must name the same winner, so the result doesn't depend on which
    // tag is asked.
    EXPECT_EQ(b->Select(a), KRVTQxMergeSelector::eSelectOther);
    std::vector<std::uint32_t> digest;
    b->AppendDigestValues(digest, 0xFFFFFFFFu);
    // After 31 and the node id 2 come the tag 2 0 4 and the order data 1 2. The digest puts order
    // before count, the reverse of the stored layout.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{31, 2, 2, 0, 0x4, 1, 2}));
    EXPECT_FALSE(a->IsEqual(b));
    // Same identifier and entries on another face: the owner plays no part in equality.
    auto* a2 = new TQxOrderedGenTagAttrib(faces[3], Id(2), a->GetEntries());
    EXPECT_TRUE(a->IsEqual(a2));

    // Lofted-flange digests hold facet places only.
    auto* f1 = new TQxLoftedFlangeOrderedGenTagAttrib(faces[4], Id(2), {Flange(Tag(1, 0, 4), OC(1, 2), OC(3, 4))});
    // Differs from f1 only in the first tag number, 9 instead of 1. The digests still match while
    // IsEqual tells the two apart, so an equal digest alone doesn't prove equal names.
    auto* f2 = new TQxLoftedFlangeOrderedGenTagAttrib(faces[5], Id(2), {Flange(Tag(9, 0, 4), OC(1, 2), OC(3, 4))});
    std::vector<std::uint32_t> d1, d2;
    f1->AppendDigestValues(d1, 0xFFFFFFFFu);
    f2->AppendDigestValues(d2, 0xFFFFFFFFu);
    EXPECT_EQ(d1, (std::vector<std::uint32_t>{26, 2, 3, 4}));
    EXPECT_EQ(d1, d2);
    EXPECT_FALSE(f1->IsEqual(f2));
    EXPECT_EQ(f1->Select(a), KRVTQxMergeSelector::eUndecided);

    // The test takes ownership of the returned object, hence the unique_ptr.
    std::unique_ptr<KRVTQxLoftedFlangeProgenitorData> data(
        static_cast<KRVTQxLoftedFlangeProgenitorData*>(f1->CreateProgenitorData()));
    EXPECT_TRUE(data->GetOrderedGenTags() == f1->GetEntries());
}

TEST_F(OrderedGenTag, SetOrderCountDataChangesTheFirstMatchAndUndoes) {
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    // Closes the block's creation as a state of its own, before the tag exists.
    api_note_state(stream);
    TQxOrderedGenTagAttrib* tag = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    // Both entries have the same tag and differ only in order, 1 and 2, so the
                    // checks below can tell which one was changed.
                    tag = new TQxOrderedGenTagAttrib(block->lump()->shell()->face(), Id(2),
                                                     {Loft(Tag(3, 4, 0x4), OC(1, 2)), Loft(Tag(3, 4, 0x4), OC(2, 2))});
                }).ok());
    api_note_state(stream);
    ASSERT_TRUE(KRV::api_bracket([&] { EXPECT_TRUE(tag->SetOrderCountData(Tag(3, 4, 0x4), OC(5, 6))); }).ok());
    // Closes the change, so that undoing one state takes back the new order data but leaves the
    // tag alive and its pointer usable.
    api_note_state(stream);
    EXPECT_TRUE(tag->GetEntries()[0].OrderCountData() == OC(5, 6));
    EXPECT_TRUE(tag->GetEntries()[1].OrderCountData() == OC(2, 2));
    EXPECT_TRUE(tag->GetOrderCountData(Tag(3, 4, 0x4)) == OC(5, 6));
    // No entry has this tag, so the setter reports false instead of adding one.
    EXPECT_FALSE(tag->SetOrderCountData(Tag(9, 4, 0x4), OC(5, 6)));
    EXPECT_FALSE(tag->ContainsGenTag(Tag(9, 4, 0x4)));
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_TRUE(tag->GetEntries()[0].OrderCountData() == OC(1, 2));
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id(2), 7), tag}}), "");
    api_del_entity(block);
    api_delete_history(stream);
}

TEST_F(OrderedGenTag, SplitsFollowUnlessDisabled) {
    ENTITY_LIST edges;
    api_get_edges(body, edges);
    auto* loft = new TQxOrderedGenTagAttrib(edges[0], Id(2), {Loft(Tag(3, 4, 0x2), OC(1, 2))});
    auto* flange = new TQxLoftedFlangeOrderedGenTagAttrib(edges[1], Id(2), {Flange(Tag(3, 4, 0x2), OC(1, 2), OC(1, 1))});
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, piece).ok());
    auto* copy = static_cast<TQxOrderedGenTagAttrib*>(find_leaf_attrib(piece, TQxOrderedGenTagAttrib::s_typeNumber));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(loft));
    EXPECT_EQ(copy->CopyNameToEntity(faces[0]), nullptr);  // the same kind only

    // With the switch on, the second split must leave its new piece without a name, although its
    // edge carries one.
    TQxGenTagSwitches::SetSplitDisabled(true);
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[1]), 0.5, piece).ok());
    EXPECT_EQ(find_leaf_attrib(piece, TQxLoftedFlangeOrderedGenTagAttrib::s_typeNumber), nullptr);
    (void)flange;
}
