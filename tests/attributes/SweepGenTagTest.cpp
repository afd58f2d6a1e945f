/*
 * Sweep tags are put on a block's edges and faces, and the host's quick-lookup table is compared
 * with the live model after changes, undo, redo, an edge split, loss and restore. A tag has one
 * entry for its own profile number and one for each extra profile number, all under its feature
 * identifier. Step makes each change one undoable state, so the counts given to api_undo are
 * counts of Steps. Other tests work on the fields struct alone to fix its stored layouts, or
 * compare digests, copies and merges.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <string>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "name/ProgenitorGenerative.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"
#include "testkit/ModelNames.h"
#include "testkit/RecordingHost.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Entities;
using attrib_test::Id;
using attrib_test::Tag;

// A block in a history stream with the recording host; every change runs in a bracket
// and closes a state, so that it can be undone.
class SweepGenTag : public attrib_test::BlockInHistory {
protected:
    // The base class has to run first, because the edges are collected from the body it puts in
    // bodies[0].
    void SetUp() override {
        BlockInHistory::SetUp();
        for (ENTITY* e : attrib_test::Entities(bodies[0], api_get_edges)) edges.push_back(static_cast<EDGE*>(e));
    }
    template <class F>
    void Step(F&& change) {
        // The state is noted only after the bracket succeeded. A failure here returns from Step
        // but not from the test that called it.
        ASSERT_TRUE(KRV::api_bracket(change).ok());
        api_note_state(stream);
    }
    std::vector<const void*> At(const KRVTQxQuickLookupIndex& key) const { return host->TableValues(key); }
    // The datum is the profile number: a tag with identifier 3, own profile 2 and extra profile 7
    // is found under Key(3, 2) and Key(3, 7).
    static KRVTQxQuickLookupIndex Key(std::uint32_t node, std::int32_t datum) { return KRVTQxQuickLookupIndex(Id(node), datum); }

    std::vector<EDGE*> edges;
};

} // namespace

TEST_F(SweepGenTag, OneEntryPerExtraProfileNumberThroughEveryChange) {
    TQxSweepGenTagAttrib* tag = nullptr;
    Step([&] {
        tag = new TQxSweepGenTagAttrib(edges[0], Id(3), Tag(2, 1, 0x2), 1);
        tag->AddExtraProfileNumber(7);
        tag->AddExtraProfileNumber(9);
        tag->AddExtraProfileNumber(7);  // already there
        tag->AddExtraProfileNumber(2);  // the tag's own profile
    });
    // Four numbers were added but two remain: the second 7 is a duplicate, and 2 is already the
    // tag's main entry. The table therefore has one entry for each of 2, 7 and 9, not two for 2 or
    // 7.
    EXPECT_EQ(tag->GetExtraProfileNumbers(), (std::vector<std::uint32_t>{7, 9}));
    EXPECT_EQ(Mismatch(), "");
    for (std::int32_t datum : {2, 7, 9}) EXPECT_EQ(At(Key(3, datum)).size(), 1u) << datum;

    Step([&] { tag->AddExtraProfileNumber(11); });
    EXPECT_EQ(Mismatch(), "");
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(tag->GetExtraProfileNumbers().size(), 2u);
    EXPECT_EQ(Mismatch(), "");
    ASSERT_TRUE(api_redo(1, stream).ok());
    EXPECT_EQ(Mismatch(), "");

    // The identifier is part of every key, so changing it has to move the main entry and all
    // extras together. The 11 is among them because the redo above brought it back.
    Step([&] { tag->SetFeatureIdentifier(Id(4)); });
    EXPECT_EQ(Mismatch(), "");
    for (std::int32_t datum : {2, 7, 9, 11}) EXPECT_EQ(At(Key(4, datum)).size(), 1u) << datum;
    Step([&] { tag->SetGenTag(Tag(5, 1, 0x2)); });
    EXPECT_EQ(Mismatch(), "");
    // Two states go back, the new gen tag and the new identifier, so the tag is again under
    // identifier 3 with profile 2. The keys used further down depend on this.
    ASSERT_TRUE(api_undo(2, stream).ok());
    EXPECT_EQ(Mismatch(), "");

    EDGE* piece = nullptr;
    // The split gives the new edge a sweep tag of its own, with the extras too, which is why
    // Key(3, 9) then holds two values.
    Step([&] { api_split_edge(edges[0], 0.5, piece); });
    ASSERT_NE(find_leaf_attrib(piece, TQxSweepGenTagAttrib::s_typeNumber), nullptr);
    EXPECT_EQ(Mismatch(), "");
    EXPECT_EQ(At(Key(3, 9)).size(), 2u);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(Mismatch(), "");

    // No other tag is live at this point, so losing this one must empty the whole table, extras
    // included. The undo must then bring back every entry.
    Step([&] { tag->lose(); });
    EXPECT_EQ(Mismatch(), "");
    EXPECT_TRUE(host->Table().empty());
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(Mismatch(), "");

    // A restored model enters with every entry.
    ENTITY_LIST list;
    list.add(bodies[0]);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), back, stream).ok());
    // The restored body joins the list before Mismatch() is asked, since the table now holds its
    // names as well. Key(3, 7) has two values: one from the original tag and one from the restored
    // tag.
    bodies.push_back(back[0]);
    EXPECT_EQ(At(Key(3, 7)).size(), 2u);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(SweepGenTag, SetGenTagToNullLeavesNoStaleMainEntry) {
    TQxSweepGenTagAttrib* tag = nullptr;
    // Construction with a null gen tag does register a main entry, under datum 0, whereas setting
    // a null tag later registers none. Key(3, 0) thus starts with one value and is empty at the
    // end, while the extra 7 stays throughout.
    Step([&] { tag = new TQxSweepGenTagAttrib(edges[0], Id(3), KRVTQxGenTag(), 1, {7}, {}, {}, KRVTQxEmbeddedName(), {}); });
    EXPECT_EQ(At(Key(3, 0)).size(), 1u);
    Step([&] { tag->SetGenTag(Tag(2, 1, 0x2)); });  // from the null tag: the old entry goes
    EXPECT_TRUE(At(Key(3, 0)).empty());
    EXPECT_EQ(At(Key(3, 2)).size(), 1u);
    Step([&] { tag->SetGenTag(KRVTQxGenTag()); });  // to the null tag: nothing registered
    EXPECT_TRUE(At(Key(3, 2)).empty());
    EXPECT_TRUE(At(Key(3, 0)).empty());
    EXPECT_EQ(At(Key(3, 7)).size(), 1u);  // extra entries untouched
}

TEST_F(SweepGenTag, SettersRecordForUndo) {
    TQxSweepGenTagAttrib* tag = nullptr;
    Step([&] { tag = new TQxSweepGenTagAttrib(edges[0], Id(3), Tag(2, 1, 0x2), 1); });
    // All setters run in one Step, so the single undo below has to take back the path numbers,
    // guide numbers, guide face name and order count together.
    Step([&] {
        tag->AddExtraPathNumber(1);  // its own path number
        tag->AddExtraPathNumber(4);
        tag->AddGuideNumber(6);
        tag->AddGuideNumber(6);
        tag->AddGuideFaceName(KRVTQxEmbeddedName(8));
        tag->SetOrderCountData(KRVTQxOrderCountData(0, 3));  // ignored
        tag->SetOrderCountData(KRVTQxOrderCountData(2, 0));  // ignored
        tag->SetOrderCountData(KRVTQxOrderCountData(1, 3));
    });
    EXPECT_EQ(tag->GetExtraPathNumbers(), std::vector<std::uint32_t>{4});
    EXPECT_EQ(tag->GetGuideNumbers(), std::vector<std::uint32_t>{6});
    EXPECT_TRUE(tag->GetOrderCountData() == KRVTQxOrderCountData(1, 3));
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_TRUE(tag->GetExtraPathNumbers().empty());
    EXPECT_TRUE(tag->GetGuideNumbers().empty());
    EXPECT_TRUE(tag->GetGuideFaceName().IsNull());
    EXPECT_TRUE(tag->GetOrderCountData() == KRVTQxOrderCountData());
}

TEST_F(SweepGenTag, StoredLayoutsByVersion) {
    TQxSweepGenTagFields full;
    full.m_genTag = Tag(2, 1, 0x2);
    full.m_coedgeDirection = 1;
    full.m_extraProfileNumbers = {7, 9};
    full.m_extraPathNumbers = {4};
    full.m_guideNumbers = {};
    full.m_guideFaceName = KRVTQxEmbeddedName(8);
    full.m_orderCount = KRVTQxOrderCountData(1, 3);
    // In order: gen tag 2, 1, 2; coedge direction 1; two extra profiles, 7 and 9; one extra path,
    // 4; no guides, written as a count of 0; guide face name 8; order count 1, 3.
    const std::vector<int> current{2, 1, 2, 1, 2, 7, 9, 1, 4, 0, 8, 1, 3};
    EXPECT_EQ(SavedInts(full), current);

    struct Case {
        int version;
        std::vector<int> stored;
        KRVTQxOrderCountData orderCount;
    };
    // Before 20 no order count; before 18 the guide face name is the legacy record
    // (here the name and one more word).
    const Case cases[] = {
        {38, current, KRVTQxOrderCountData(1, 3)},
        {20, current, KRVTQxOrderCountData(1, 3)},
        {19, {2, 1, 2, 1, 2, 7, 9, 1, 4, 0, 8}, KRVTQxOrderCountData()},
        {17, {2, 1, 2, 1, 2, 7, 9, 1, 4, -1, 8, 0}, KRVTQxOrderCountData()},
    };
    // RestoreFrom answers true only if the stream was read to its end, so a layout that leaves
    // values over fails even when the fields match. Versions 19 and 20 sit on either side of the
    // order count: 19 stores eleven values and must leave it at its default.
    for (const Case& c : cases) {
        TQxSweepGenTagFields back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_genTag, full.m_genTag) << c.version;
        EXPECT_EQ(back.m_extraProfileNumbers, full.m_extraProfileNumbers) << c.version;
        EXPECT_EQ(back.m_extraPathNumbers, full.m_extraPathNumbers) << c.version;
        EXPECT_TRUE(back.m_guideNumbers.empty()) << c.version;
        EXPECT_EQ(back.m_guideFaceName, full.m_guideFaceName) << c.version;
        EXPECT_TRUE(back.m_orderCount == c.orderCount) << c.version;
    }
    // A corrupt count ends at the end of the stream with the kernel's error.
    TQxSweepGenTagFields corrupt;
    // The fifth value is the count of extra profiles, and only one number follows it. Reading must
    // stop with an error when the stream runs out; the ordered entries below meet the same huge
    // count as their first value.
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {2, 1, 2, 1, 0x7FFFFFFF, 7}, 38));
    TQxOrderedEntriesFields<KRVTQxOrderedGenTag> entries;
    EXPECT_ANY_THROW(RestoreFrom(entries, {0x7FFFFFFF, 1, 2, 3}, 38));
}

TEST_F(SweepGenTag, EqualityDigestSelectCopyAndMerge) {
    auto* a = new TQxSweepGenTagAttrib(edges[0], Id(3), Tag(2, 1, 0x4), 1, {7}, {4}, {6}, KRVTQxEmbeddedName(8),
                                       KRVTQxOrderCountData(1, 3));
    std::vector<std::uint32_t> digest;
    a->AppendDigestValues(digest, 0xFFFFFFFFu);
    // After 37 come the identifier's node 3, gen tag 2, 1, 4, extra profile 7, extra path 4, guide
    // 6, guide face name 8, direction 1 and order count 1, 3. Unlike the stored form, the lists
    // carry no counts and the direction follows the name.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{37, 3, 2, 1, 0x4, 7, 4, 6, 8, 1, 1, 3}));

    // The copy on the second edge is equal to its source and also enters the table, so Key(3, 7)
    // holds both. One more guide number is enough to end the equality.
    auto* copy = static_cast<TQxSweepGenTagAttrib*>(a->CopyNameToEntity(edges[1]));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(a));
    EXPECT_EQ(At(Key(3, 7)).size(), 2u);
    Step([&] { copy->AddGuideNumber(5); });
    EXPECT_FALSE(copy->IsEqual(a));
    auto* other = new TQxSweepGenTagAttrib(edges[2], Id(3), Tag(3, 1, 0x4), 1);
    EXPECT_EQ(a->Select(other), KRVTQxMergeSelector::eSelectThis);
    // The caller owns the progenitor data, hence the unique_ptr.
    std::unique_ptr<KRVTQxSweepProgenitorData> data(static_cast<KRVTQxSweepProgenitorData*>(a->CreateProgenitorData()));
    EXPECT_EQ(data->GetGenTag(), a->GetGenTag());

    // Under the plane-termination switch the survivor gets the short form only.
    ENTITY_LIST faces;
    api_get_faces(bodies[0], faces);
    auto* onPlane = new TQxSweepGenTagAttrib(faces[0], Id(3), Tag(2, 1, 0x4 | 0x800), 1, {7}, {}, {},
                                             KRVTQxEmbeddedName(), {});
    // This is set on the class, not on one tag, and must come before merge_owner, which acts on
    // it. The other face then gets a new tag with the same gen tag but without the extra 7, and
    // the source tag stays on its own face.
    KRVTQxGenTag::SetPTMergeHandler();
    onPlane->merge_owner(faces[1], true);
    auto* got = static_cast<TQxSweepGenTagAttrib*>(find_leaf_attrib(faces[1], TQxSweepGenTagAttrib::s_typeNumber));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetGenTag(), onPlane->GetGenTag());
    EXPECT_TRUE(got->GetExtraProfileNumbers().empty());
    EXPECT_EQ(onPlane->owner(), faces[0]);
}
