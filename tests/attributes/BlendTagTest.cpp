/*
 * Checks the blend, edge blend, vertex blend and entity-entity blend name tags. A table runs each
 * through the family's shared checks; the other tests cover stored layouts by version, selection,
 * duplicates, progenitor records and filing in the host's lookup table. A tag is filed under its
 * feature identifier and a datum, and the table must still agree with the model after tags are
 * made, changed or undone, which Mismatch reports as an empty string. Work that is to be undone
 * goes through Step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/BlendTagAttrib.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/FaceModTestRows.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using facemod_test::Row;
using Names = KRVTQxBlendProgenitorId::NameSet;

KRVTQxEmbeddedName N(std::uint32_t c) { return KRVTQxEmbeddedName(c); }
// Type and vertex value are fixed, so blends made here differ only in their names and order count.
KRVTQxBlendProgenitorId Blend(Names primary, Names secondary, KRVTQxOrderCountData oc = {}) {
    return KRVTQxBlendProgenitorId(static_cast<KRVTQxBlendProgenitorId::EProgType>(2), primary, secondary,
                                   KRVTQxBlendProgenitorId::eStartVertex, oc);
}
// Unlike a NameSet, the vector keeps order and repeats: {7, 7, 4} stays three names long.
KRVTQxEmbeddedNameVec Vec(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec v;
    for (std::uint32_t c : cookies) v.push_back(N(c));
    return v;
}

class BlendTags : public facemod_test::FaceModFamily {};

} // namespace

TEST_F(BlendTags, FamilyTable) {
    // Each row makes a tag and a variant that differs in one respect: the blends in the order
    // count alone, the entity-entity blends in a repeated 7. After the identifier's 5, the blend's
    // integers are type 2, vertex value 1, order count 1, 2 and names 3, 8; no set sizes are
    // included and the empty secondary set leaves no trace.
    const std::vector<Row> rows = {
        {"blend", [](ENTITY* o) { return new TQxBlendTagAttrib(o, Id(5), Blend({N(3), N(8)}, {}, {1, 2})); },
         [](ENTITY* o) { return new TQxBlendTagAttrib(o, Id(5), Blend({N(3), N(8)}, {}, {2, 2})); }, 1,
         "TQx_blend_tag", true, false, false, 0, {2, 5, 2, 1, 1, 2, 3, 8}, false},
        {"edge blend", [](ENTITY* o) { return new TQxEdgeBlendTagAttrib(o, Id(5), N(12)); },
         [](ENTITY* o) { return new TQxEdgeBlendTagAttrib(o, Id(5), N(30)); }, 2, "TQx_edge_blend_tag", true, false,
         false, 12, {9, 5, 12}, true},
        {"vertex blend", [](ENTITY* o) { return new TQxVertexBlendTagAttrib(o, Id(5), N(4)); },
         [](ENTITY* o) { return new TQxVertexBlendTagAttrib(o, Id(5), N(6)); }, 3, "TQx_vertex_blend_tag", true,
         false, false, 4, {42, 5, 4}, true},
        {"entity-entity blend", [](ENTITY* o) { return new TQxEntityEntityBlendTagAttrib(o, Id(5), Vec({7, 7, 4})); },
         [](ENTITY* o) { return new TQxEntityEntityBlendTagAttrib(o, Id(5), Vec({7, 4})); }, 4,
         "TQx_entity_entity_blend_tag", true, false, false, 7, {12, 5, 7, 7, 4}, true},
    };
    RunRows(rows);
}

TEST_F(BlendTags, StoredLayoutsByVersion) {
    TQxBlendTagFields blend;
    blend.m_id = Blend({N(3), N(8)}, {N(5)}, {1, 2});
    // In stored form each set is preceded by its size: type 2, then 2 names 3, 8, then 1 name 5,
    // the vertex value 1 and the order count 1, 2.
    const std::vector<int> current{2, 2, 3, 8, 1, 5, 1, 1, 2};
    EXPECT_EQ(SavedInts(blend), current);
    {
        TQxBlendTagFields back;  // 19: the stored order count
        EXPECT_TRUE(RestoreFrom(back, current, 19));
        EXPECT_TRUE(back.m_id == blend.m_id);
    }
    {
        TQxBlendTagFields back;  // 18: names as single integers, no order count; a repeat collapses
        // The 3 counts the stored names 3, 8, 3 and not the distinct ones, so all three have to be
        // read before the secondary set's 1, 5 and the vertex value 1.
        EXPECT_TRUE(RestoreFrom(back, {2, 3, 3, 8, 3, 1, 5, 1}, 18));
        EXPECT_EQ(back.m_id.GetPrimary(), (Names{N(3), N(8)}));
        EXPECT_TRUE(back.m_id.GetOrderCount() == KRVTQxOrderCountData(0, 0));
        EXPECT_EQ(SavedInts(back)[1], 2);  // the set's size is written back
    }

    // Edge and vertex blend names: one integer from 18, the legacy record before (with the
    // recording host: the cookie and one more word).
    struct Case {
        int version;
        std::vector<int> stored;
    };
    for (const Case& c : {Case{18, {12}}, Case{17, {12, 0}}}) {
        TQxEdgeBlendTagFields edge;
        TQxVertexBlendTagFields vertex;
        EXPECT_TRUE(RestoreFrom(edge, c.stored, c.version)) << c.version;
        EXPECT_TRUE(RestoreFrom(vertex, c.stored, c.version)) << c.version;
        EXPECT_EQ(edge.m_name, N(12));
        EXPECT_EQ(vertex.m_name, N(12));
    }

    TQxEntityEntityBlendTagFields support;
    support.m_supportNames = Vec({7, 7, 4});
    EXPECT_EQ(SavedInts(support), (std::vector<int>{3, 7, 7, 4}));
    // The leading 3 counts names, not integers: at version 17 each name takes two integers, so six
    // follow it.
    for (const Case& c : {Case{18, {3, 7, 7, 4}}, Case{17, {3, 7, 0, 7, 0, 4, 0}}}) {
        TQxEntityEntityBlendTagFields back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_supportNames, support.m_supportNames) << c.version;
    }
    // A count of 0 or less reads nothing; one past the stream fails the restore.
    for (int n : {0, -4}) {
        TQxEntityEntityBlendTagFields back;
        EXPECT_TRUE(RestoreFrom(back, {n}, 18));
        EXPECT_TRUE(back.m_supportNames.empty());
    }
    TQxEntityEntityBlendTagFields corrupt;
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {0x7FFFFFFF, 7}, 18));
    TQxBlendTagFields corruptBlend;
    // The oversized count belongs to the primary set here, which comes right after the type.
    EXPECT_ANY_THROW(RestoreFrom(corruptBlend, {2, 0x7FFFFFFF, 3}, 19));
}

TEST_F(BlendTags, SelectDuplicateAndRecords) {
    const auto faces = Of(api_get_faces);
    auto* e12 = new TQxEdgeBlendTagAttrib(faces[0], Id(5), N(12));
    auto* e30 = new TQxEdgeBlendTagAttrib(faces[1], Id(5), N(30));
    auto* b = new TQxBlendTagAttrib(faces[2], Id(5), Blend({N(3)}, {}));
    auto* v = new TQxVertexBlendTagAttrib(faces[3], Id(5), N(1));
    // Both calls settle on name 12 over 30, so the outcome does not depend on which tag is asked.
    EXPECT_EQ(e12->Select(e30), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(e30->Select(e12), KRVTQxMergeSelector::eSelectOther);
    // Different kinds give no decision in either direction, and neither does a tag compared with
    // itself.
    EXPECT_EQ(e12->Select(b), KRVTQxMergeSelector::eUndecided);
    EXPECT_EQ(b->Select(e12), KRVTQxMergeSelector::eUndecided);
    EXPECT_EQ(v->Select(v), KRVTQxMergeSelector::eUndecided);

    auto* ee = new TQxEntityEntityBlendTagAttrib(faces[4], Id(5), Vec({7, 7, 4}));
    auto* dup = static_cast<TQxEntityEntityBlendTagAttrib*>(ee->DuplicateOnto(faces[5]));
    // The repeated 7 must survive both the duplicate and the record, since the list is not a set.
    EXPECT_EQ(dup->GetSupportNames(), Vec({7, 7, 4}));
    // The records are owned by the caller, so each goes into a unique_ptr.
    std::unique_ptr<KRVTQxEntityEntityBlendProgenitorData> eeData(
        static_cast<KRVTQxEntityEntityBlendProgenitorData*>(ee->CreateProgenitorData()));
    EXPECT_EQ(eeData->GetSupportNames(), Vec({7, 7, 4}));
    std::unique_ptr<KRVTQxBlendProgenitorData> bData(static_cast<KRVTQxBlendProgenitorData*>(b->CreateProgenitorData()));
    EXPECT_TRUE(bData->GetBlendProgenitorId() == b->GetProgenitor());
    std::unique_ptr<KRVTQxEdgeBlendProgenitorData> eData(
        static_cast<KRVTQxEdgeBlendProgenitorData*>(e12->CreateProgenitorData()));
    EXPECT_EQ(eData->GetEdgeName(), N(12));
    EXPECT_TRUE(TQxBlendTagAttrib::HasBlendTagAttrib(faces[2]));
    // This face carries an edge blend tag, which does not count as a blend tag.
    EXPECT_FALSE(TQxBlendTagAttrib::HasBlendTagAttrib(faces[0]));
    // The duplicate made above has to be filed as well for the table to agree.
    EXPECT_EQ(Mismatch(), "");
}

// A restored entity-entity blend tag with no support names files under datum 0 and
// reads nothing past its list.
TEST_F(BlendTags, EmptySupportListUsesDatumZero) {
    const auto faces = Of(api_get_faces);
    TQxEntityEntityBlendTagAttrib* tag = nullptr;
    // With no first name to take a datum from, the tag must fall back to 0 without touching the
    // empty list.
    Step([&] { tag = new TQxEntityEntityBlendTagAttrib(faces[0], Id(5), KRVTQxEmbeddedNameVec()); });
    EXPECT_EQ(tag->QLTExtraData(), 0u);
    KRVTQxQuickLookupIndex key;
    tag->GetQuickLookupIndex(key);
    EXPECT_TRUE(key == KRVTQxQuickLookupIndex(Id(5), 0));
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(BlendTags, SetOrderCountDataKeepsTheDatumAndUndoes) {
    const auto faces = Of(api_get_faces);
    TQxBlendTagAttrib* tag = nullptr;
    Step([&] { tag = new TQxBlendTagAttrib(faces[0], Id(5), Blend({N(3)}, {}, {1, 2})); });
    // Clears the calls recorded while the tag was made, so the counts below cover
    // SetOrderCountData alone.
    host->ClearCalls();
    Step([&] { tag->SetOrderCountData({2, 2}); });
    EXPECT_TRUE(tag->GetProgenitor().GetOrderCount() == KRVTQxOrderCountData(2, 2));
    // The order count is not part of the key, so the tag is neither removed nor added again and is
    // still found under identifier 5 and datum 0.
    EXPECT_EQ(host->CallCount("AddToQuickLookUpTable") + host->CallCount("RemoveFromQuickLookUpTable"), 0u);
    EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex(Id(5), 0)), std::vector<const void*>{tag});
    // Making the tag and changing it are separate steps, so one undo brings back (1, 2) and leaves
    // the tag in place.
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_TRUE(tag->GetProgenitor().GetOrderCount() == KRVTQxOrderCountData(1, 2));
    EXPECT_EQ(Mismatch(), "");
}
