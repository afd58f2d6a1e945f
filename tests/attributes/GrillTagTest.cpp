/*
 * Checks the grill split and grill offset name tags: what they record, store and use as lookup
 * datum, how they choose in a merge, and how a split tag behaves when nested under a face's name.
 * A nested tag becomes part of the outer name, so it affects that name's digest, equality and
 * copies.
 */
#include <gtest/gtest.h>

#include "tests/attributes/SheetMetalRows.h"

#include <vector>

#include "attributes/GrillTagAttrib.h"

namespace {

using attrib_test::Id;
using sheet_test::NameRow;
using sheet_test::RecordAs;

using GrillTag = sheet_test::SheetMetalNames;
using Split = KRVTQxGrillSplitProgenitorId;
using Offset = KRVTQxGrillOffsetProgenitorId;

} // namespace

TEST_F(GrillTag, RowsOfBothNameTags) {
    // A split's datum is its type, 3. The offset's 402 joins both of its numbers: 4 * 100 + 2.
    CheckNameRows({
        {"split", [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxGrillSplitTagAttrib(o, id, Split(Split::ESplitType(3))); },
         KRVTQ::eGrillSplitTagAttrib, "TQx_grill_split_face_tag", "F", {22, 7, 3}, 3,
         RecordAs<KRVTQxGrillSplitProgenitorData>([](const KRVTQxGrillSplitProgenitorData& r) {
             EXPECT_EQ(r.GetProgenitor(), Split(Split::ESplitType(3)));
         })},
        {"offset",
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxGrillOffsetTagAttrib(o, id, Offset(Offset::EOffsetType(2), 4)); },
         KRVTQ::eGrillOffsetTagAttrib, "TQx_GrillOffset_Brep_tag", "F", {21, 7, 2, 4}, 402,
         RecordAs<KRVTQxGrillOffsetProgenitorData>([](const KRVTQxGrillOffsetProgenitorData& r) {
             EXPECT_EQ(r.GetProgenitor(), Offset(Offset::EOffsetType(2), 4));
         })},
    });
}

TEST_F(GrillTag, NullIdsAndStoredLayouts) {
    // A restored offset tag without a surface has datum 0.
    TQxGrillOffsetTagFields offset;
    // The -1 is kept as it is and saved again unchanged; it affects only the datum, which is 0
    // here instead of a sum built on a negative number.
    EXPECT_TRUE(RestoreFrom(offset, {2, -1}, 38));
    EXPECT_EQ(offset.QLTExtraData(), 0u);
    EXPECT_EQ(SavedInts(offset), (std::vector<int>{2, -1}));
    TQxGrillSplitTagFields split;
    EXPECT_TRUE(RestoreFrom(split, {0}, 38));
    EXPECT_EQ(split.QLTExtraData(), 0u);
    EXPECT_EQ(SavedInts(split), std::vector<int>{0});

    auto* a = new TQxGrillSplitTagAttrib(faces[0], Id(7), Split());
    auto* b = new TQxGrillSplitTagAttrib(faces[1], Id(7), Split());
    EXPECT_EQ(a->QLTExtraData(), 0u);
    // Two tags of the same kind give 1, and so do the two offsets below although their ids differ.
    // A split against an offset gives 0.
    EXPECT_EQ(a->Select(b), 1u);
    auto* o = new TQxGrillOffsetTagAttrib(faces[2], Id(7), Offset(Offset::EOffsetType(2), 1));
    EXPECT_EQ(o->Select(new TQxGrillOffsetTagAttrib(faces[3], Id(7), Offset(Offset::EOffsetType(3), 0))), 1u);
    EXPECT_EQ(a->Select(o), 0u);
}

TEST_F(GrillTag, SplitTagNestedOnAFaceNameIsPartOfThatName) {
    auto* name = new TestSameKindTag(faces[0], Id(7), 1);
    // Equal to `name` until the nested tag is added on one side; it serves as the comparison for
    // the rest of the test.
    auto* twin = new TestSameKindTag(faces[1], Id(7), 1);
    new TQxGrillSplitTagAttrib(name, Id(3), Split(Split::ESplitType(2)));
    std::vector<std::uint32_t> digest;
    name->AppendDigestValues(digest, 0xFFFFFFFFu);
    // The outer name's values 99, 7, 1 come first, and the nested split tag adds its own 22, 3, 2
    // after them.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{99, 7, 1, 22, 3, 2}));
    // AppendDigestValues adds to what is there, so the list has to be emptied before the second
    // call.
    digest.clear();
    name->AppendDigestValues(digest, 3);  // the nested name's feature is not below 3
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{99, 7, 1}));

    TQxNameTagAttribSetDeepCompare deep;
    // One nested name on one side is enough to make the names differ; an equal one on the twin
    // makes them match again.
    EXPECT_FALSE(name->IsEqual(twin));
    new TQxGrillSplitTagAttrib(twin, Id(3), Split(Split::ESplitType(2)));
    EXPECT_TRUE(name->IsEqual(twin));

    // A duplicate of the face name carries its nested split name.
    auto* copy = static_cast<TQxNameTagAttrib*>(name->CopyNameToEntity(faces[2]));
    ASSERT_NE(copy, nullptr);
    // Looked up on the copied tag, not on the face: the nested name has to keep its place beneath
    // the outer one.
    auto* nested = TQxGrillSplitTagAttrib::FindOn(copy);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetProgenitor(), Split(Split::ESplitType(2)));
    EXPECT_TRUE(copy->IsEqual(name));
}
