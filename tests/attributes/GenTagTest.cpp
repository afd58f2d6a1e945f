/*
 * Tests the generated name tag together with the two small attributes that can hang beneath it,
 * one for disambiguation flags and one for an order count. Tags are put on the block's faces,
 * edges and vertices, then split, copied, merged or saved, and the results are looked up by type
 * on the receiving entity. The recording host shows the side effects: what the lookup table holds
 * and which callbacks ran. Because the leaves are attributes of the tag itself, following a tag
 * also means checking that its leaves came along.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <string>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/GenTagAttrib.h"
#include "name/ProgenitorGenerative.h"
#include "name/TagUtil.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/kernel/Topology.h"
#include "testkit/RecordingHost.h"

namespace {

using attrib_test::Entities;
using attrib_test::Id;
using attrib_test::Tag;

class GenTag : public attrib_test::NamedBlock {
protected:
    // Looks up by T's type number, which is what makes the downcast valid; with no match the
    // result is null. `e` may itself be an attribute, and that is how the leaves beneath a tag are
    // found.
    template <class T>
    static T* On(const ENTITY* e) {
        return static_cast<T*>(find_leaf_attrib(e, T::s_typeNumber));
    }
};

} // namespace

TEST_F(GenTag, SetGenTagReKeysOnlyWhenTheSumChanges) {
    TQxGenTagAttrib* tag = TagUtil::MakeGenTagAttrib(faces[0], Id(4), Tag(3, 5, 0x14));
    ASSERT_NE(tag, nullptr);
    // The key joins the feature id with the sum of the tag's first two numbers: 3 + 5 = 8. The
    // flags 0x14 take no part.
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id(4), 8), tag}}), "");
    // Forgets the add made at creation, so the counts below cover SetGenTag alone.
    host->ClearCalls();
    tag->SetGenTag(Tag(5, 3, 0x4));  // same sum: no table traffic
    EXPECT_EQ(host->CallCount("RemoveFromQuickLookUpTable") + host->CallCount("AddToQuickLookUpTable"), 0u);
    EXPECT_EQ(tag->GetGenTag(), Tag(5, 3, 0x4));
    // 6 + 3 = 9 is a new sum, so the entry has to move; the full comparison also shows that the
    // old key 8 is gone.
    tag->SetGenTag(Tag(6, 3, 0x4));
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id(4), 9), tag}}), "");

    // Without a service or an entity nothing is made.
    EXPECT_EQ(TagUtil::MakeGenTagAttrib(nullptr, Id(4), Tag(1, 0, 0)), nullptr);
}

TEST_F(GenTag, EqualityDigestSelectAndProgenitorData) {
    auto* a = new TQxGenTagAttrib(faces[0], Id(4), Tag(1, 2, 0x4));
    auto* b = new TQxGenTagAttrib(faces[1], Id(4), Tag(1, 2, 0x4));
    auto* c = new TQxGenTagAttrib(faces[2], Id(4), Tag(2, 2, 0x4));
    EXPECT_TRUE(a->IsEqual(b));
    EXPECT_FALSE(a->IsEqual(c));
    EXPECT_TRUE(a->IsEqualUpTo(b, 100));
    // Disambiguation decides only when both carry one; order counts never do.
    new TQxGenTagDisambiguationAttrib(a, 1u);
    new TQxOrderCountAttrib(b, KRVTQxOrderCountData(1, 2));
    EXPECT_TRUE(a->IsEqual(b));
    new TQxGenTagDisambiguationAttrib(b, 2u);
    EXPECT_FALSE(a->IsEqual(b));

    std::vector<std::uint32_t> digest;
    // `a` has a disambiguation leaf by now, yet the digest is just 20, the feature id and the
    // three numbers of the tag. Leaves that affect equality need not show up here.
    a->AppendDigestValues(digest, 0xFFFFFFFFu);
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{20, 4, 1, 2, 0x4}));

    EXPECT_EQ(a->Select(c), KRVTQxMergeSelector::eSelectThis);  // the smaller profile of two faces
    EXPECT_EQ(c->Select(a), KRVTQxMergeSelector::eSelectOther);
    // A tag of another kind with the same feature id and no owner: no side is preferred and the
    // two are not equal.
    TQxNameTagAttrib plain(nullptr, Id(4));
    EXPECT_EQ(a->Select(&plain), KRVTQxMergeSelector::eUndecided);
    EXPECT_FALSE(a->IsEqual(&plain));

    // The caller owns the returned record, so it goes straight into a unique_ptr.
    std::unique_ptr<KRVTQxGenTagProgenitorData> data(static_cast<KRVTQxGenTagProgenitorData*>(a->CreateProgenitorData()));
    auto* gen = data.get();
    EXPECT_EQ(gen->GetGenTag(), Tag(1, 2, 0x4));
    ASSERT_NE(gen->GetDisambiguationData(), nullptr);
    EXPECT_EQ(gen->GetDisambiguationData()->GetDisAmbiguationFlags(), 1u);
    std::unique_ptr<KRVTQxGenTagProgenitorData> bare(static_cast<KRVTQxGenTagProgenitorData*>(c->CreateProgenitorData()));
    // `c` has no disambiguation leaf, so its record gives null; readers of the record must test
    // for that.
    EXPECT_EQ(bare->GetDisambiguationData(), nullptr);
}

TEST_F(GenTag, SplitFollowsUnlessDisabledAndCarriesBothLeaves) {
    auto* tag = new TQxGenTagAttrib(edges[0], Id(4), Tag(1, 2, 0x2));
    new TQxGenTagDisambiguationAttrib(tag, 2u);
    new TQxOrderCountAttrib(tag, KRVTQxOrderCountData(1, 3));
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, piece).ok());
    // The copy is found on the new edge, and its leaves are then looked up on the copy, not on the
    // edge.
    auto* copy = On<TQxGenTagAttrib>(piece);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(tag));
    ASSERT_NE(On<TQxGenTagDisambiguationAttrib>(copy), nullptr);
    EXPECT_EQ(On<TQxGenTagDisambiguationAttrib>(copy)->GetFlags(), 2u);
    ASSERT_NE(On<TQxOrderCountAttrib>(copy), nullptr);
    EXPECT_TRUE(On<TQxOrderCountAttrib>(copy)->GetOrderCountData() == KRVTQxOrderCountData(1, 3));

    // Set through one class and read back through the other: both work on the same switch.
    TagUtil::SetGenTagFlag_SplitDisabled(true);
    EXPECT_TRUE(TQxGenTagSwitches::SplitDisabled());
    // Uses an edge that has not been split yet, with a tag like the first, so the missing copy is
    // due to the switch.
    new TQxGenTagAttrib(edges[1], Id(4), Tag(2, 2, 0x2));
    EDGE* second = nullptr;
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[1]), 0.5, second).ok());
    EXPECT_EQ(On<TQxGenTagAttrib>(second), nullptr);

    EXPECT_TRUE(tag->duplicatable());
    TQxGenTagSwitches::SetCopyDisabled(true);
    EXPECT_FALSE(tag->duplicatable());
}

TEST_F(GenTag, CopyOntoTheSameKindOnlyAndLeavesFollowOnce) {
    auto* tag = new TQxGenTagAttrib(faces[0], Id(4), Tag(1, 2, 0x4));
    new TQxGenTagDisambiguationAttrib(tag, 1u);
    // The source is a face, so an edge is refused with null and no tag is made.
    EXPECT_EQ(tag->CopyNameToEntity(edges[0]), nullptr);
    ATTRIB* copy = tag->CopyNameToEntity(faces[1]);
    ASSERT_TRUE(TQxGenTagAttrib::is_this(copy));
    EXPECT_EQ(copy->owner(), faces[1]);
    // A leaf told of a copy of its generated tag adds itself once, and only to a generated tag.
    auto* leaf = On<TQxGenTagDisambiguationAttrib>(tag);
    // Tells the leaf about the copy directly. Whether or not the copy already had its leaf, there
    // must be one afterwards, and the bare face must not get any.
    leaf->copy_owner(copy);
    leaf->copy_owner(faces[2]);
    int leaves = 0;
    // Walks the copy's full attribute chain, because a lookup would stop at the first leaf and
    // hide a second one.
    for (ATTRIB* a = copy->attrib(); a != nullptr; a = a->next()) leaves += TQxGenTagDisambiguationAttrib::is_this(a);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(On<TQxGenTagDisambiguationAttrib>(faces[2]), nullptr);
}

TEST_F(GenTag, PlaneTerminationAndPrimitiveVertexMerges) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool ownerDeleted;
        bool survivorGetsName;
    };
    const Case cases[] = {
        {"start-plane face merged away", 0x4 | 0x400, true, true},
        {"termination-plane face merged away", 0x4 | 0x800, true, true},
        {"other face merged away", 0x4, true, false},
        {"face survives", 0x4 | 0x400, false, false},
    };
    KRVTQxGenTag::SetPTMergeHandler();
    host->SetFaceMergeMode(0);
    for (const Case& c : cases) {
        // Starts the count afresh for each row, so a policy call can be blamed on the right case.
        host->ClearCalls();
        auto* tag = new TQxGenTagAttrib(faces[0], Id(4), Tag(1, 2, c.flags));
        tag->merge_owner(faces[1], c.ownerDeleted);
        auto* onOther = On<TQxGenTagAttrib>(faces[1]);
        EXPECT_EQ(onOther != nullptr, c.survivorGetsName) << c.what;
        if (onOther != nullptr) {
            // The survivor gets a second tag with the same value, while the original stays on its
            // face, as checked below. The name is duplicated, not moved.
            EXPECT_TRUE(onOther->GetGenTag() == tag->GetGenTag()) << c.what;
            onOther->lose();
        }
        // The merge policy never runs under the switch.
        EXPECT_EQ(host->CallCount("ProcessFaceMerge"), 0u) << c.what;
        EXPECT_EQ(tag->owner(), faces[0]) << c.what;
        tag->lose();
    }
    // Back to the normal route: a tag with the same flags as the first row now reaches the host's
    // policy. The count of 1 comes from this merge alone, as the last row ended with none.
    KRVTQxGenTag::ResetPTMergeHandler();
    auto* tag = new TQxGenTagAttrib(faces[0], Id(4), Tag(1, 2, 0x4 | 0x400));
    tag->merge_owner(faces[1], true);
    EXPECT_EQ(host->CallCount("ProcessFaceMerge"), 1u);

    // A primitive vertex surviving a merge with an unnamed vertex keeps its name as it is.
    auto* v = new TQxGenTagAttrib(vertices[0], Id(4), Tag(1, 0, 0x1 | 0x80));
    v->merge_owner(vertices[1], false);
    EXPECT_EQ(v->owner(), vertices[0]);
    EXPECT_EQ(On<TQxGenTagAttrib>(vertices[1]), nullptr);
}

TEST_F(GenTag, StoredFieldsOfEachClass) {
    KRV::save_stream out;
    // Three classes read from one stream in turn: 3, 4, 0x14 for the generated tag, 2 for the
    // flags, 5 and 6 for the order count. Reading one integer too many or too few in a class would
    // shift all that follows.
    for (int v : {3, 4, 0x14, 2, 5, 6}) out.put_int(KRV::value_kind::int_value, v);
    const std::vector<unsigned char> bytes = out.take_bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    TQxGenTagFields gen;
    gen.restore_fields(38);
    EXPECT_EQ(gen.m_genTag, Tag(3, 4, 0x14));
    TQxGenTagDisambiguationFields disambiguation;
    disambiguation.restore_fields(1);
    EXPECT_EQ(disambiguation.m_flags, 2u);
    TQxOrderCountFields orderCount;
    orderCount.restore_fields(1);
    EXPECT_TRUE(orderCount.m_orderCount == KRVTQxOrderCountData(5, 6));
    // All six integers must be used up, so the last class did not stop early.
    EXPECT_TRUE(in.at_end());
}

TEST_F(GenTag, SaveAndRestoreKeepTheLeaves) {
    auto* tag = new TQxGenTagAttrib(faces[0], Id(4), Tag(3, 4, 0x14));
    new TQxGenTagDisambiguationAttrib(tag, 2u);
    new TQxOrderCountAttrib(tag, KRVTQxOrderCountData(1, 2));
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), back).ok());
    auto* restoredBody = static_cast<BODY*>(back[0]);
    // The original tag is on faces[0], and the lookup expects its counterpart on the first face
    // reached through the restored body.
    auto* restored = On<TQxGenTagAttrib>(restoredBody->lump()->shell()->face());
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsEqual(tag));
    ASSERT_NE(On<TQxGenTagDisambiguationAttrib>(restored), nullptr);
    EXPECT_EQ(On<TQxGenTagDisambiguationAttrib>(restored)->GetFlags(), 2u);
    ASSERT_NE(On<TQxOrderCountAttrib>(restored), nullptr);
    EXPECT_TRUE(On<TQxOrderCountAttrib>(restored)->GetOrderCountData() == KRVTQxOrderCountData(1, 2));
    // The restored body is separate from the fixture's block, so the test removes it itself.
    restoredBody->lose();
}
