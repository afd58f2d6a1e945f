/*
 * Exercises a recording host mainly through static TagUtil calls, which reach it because the
 * fixture registers it as the tag callbacks before each test and clears that registration
 * afterwards. Some tests fill the quick lookup table and compare it with expected entries; others
 * set a feature order, or build a real block and count its topology. Every test gets a fresh host,
 * so no entries or call counts carry over. Differences are compared as text, so the wording of the
 * report is pinned too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "name/TagUtil.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Topology.h"
#include "testkit/CallText.h"
#include "testkit/RecordingHost.h"
#include "tests/name/NameTestIds.h"

namespace {

// Attributes stand in by address only; the table never looks behind them.
alignas(8) char g_attribs[4];
// The index must be 0 to 3, one byte of g_attribs each. Mark uses the same bytes, so Tag(2) and
// Mark(2) are one address under two types.
TQxNameTagAttrib* Tag(int i) { return reinterpret_cast<TQxNameTagAttrib*>(&g_attribs[i]); }
TQxMatchedAttrib* Mark(int i) { return reinterpret_cast<TQxMatchedAttrib*>(&g_attribs[i]); }

// Leaves the GUID nil, so Key(1, 5) prints as {[(1,-)] 5 nil}.
KRVTQxQuickLookupIndex Key(std::uint32_t node, std::int32_t datum) {
    return KRVTQxQuickLookupIndex(Ident({{node, X}}), datum);
}

class RecordingHostTest : public ::testing::Test {
protected:
    void SetUp() override { TagUtil::set_tag_callbacks(&host); }
    // The registration outlives the fixture unless cleared, and would then point at a destroyed
    // host.
    void TearDown() override { TagUtil::set_tag_callbacks(nullptr); }
    TQxRecordingHost host;
};

} // namespace

TEST_F(RecordingHostTest, QuickLookupTableKeepsSeveralAttributesPerKeyAndAnswersWhetherItChanged) {
    EXPECT_TRUE(TagUtil::AddToQuickLookUpTable(Key(1, 5), Tag(0)));
    EXPECT_TRUE(TagUtil::AddToQuickLookUpTable(Key(1, 5), Tag(1)));
    EXPECT_FALSE(TagUtil::AddToQuickLookUpTable(Key(1, 5), Tag(1))); // already there
    EXPECT_TRUE(TagUtil::AddToQuickLookUpTable(Key(2, -1), Mark(2)));
    // The direct form takes the key in parts; these parts equal Key(1, 5), so Tag(3) joins the
    // entries already there.
    EXPECT_TRUE(host.AddToQuickLookUpTable(Tag(3), Ident({{1, X}}), 5, KRVTQxGUID::c_nil));
    EXPECT_EQ(host.TableValues(Key(1, 5)), (std::vector<const void*>{Tag(0), Tag(1), Tag(3)}));
    // Keys order by datum before identifier.
    EXPECT_EQ(host.Table().begin()->second, Mark(2));

    EXPECT_TRUE(TagUtil::RemoveFromQuickLookUpTable(Key(1, 5), Tag(1)));
    EXPECT_FALSE(TagUtil::RemoveFromQuickLookUpTable(Key(1, 5), Tag(1)));
    EXPECT_FALSE(host.RemoveFromQuickLookUpTable(Tag(0), Ident({{1, X}}), 6, KRVTQxGUID::c_nil)); // other key
    // Neither refused removal changed anything, and the expected entries need not follow key
    // order.
    EXPECT_EQ(host.TableDifference({{Key(1, 5), Tag(0)}, {Key(1, 5), Tag(3)}, {Key(2, -1), Mark(2)}}), "");

    // Only Tag(0) pairs up. Tag(3) is in the table, but under node 1 instead of 9, so it counts
    // once as missing and once as extra; Mark(2) was not expected at all.
    const std::string difference = host.TableDifference({{Key(1, 5), Tag(0)}, {Key(9, 5), Tag(3)}});
    EXPECT_NE(difference.find("missing {[(9,-)] 5 nil}"), std::string::npos) << difference;
    EXPECT_NE(difference.find("extra   {[(1,-)] 5 nil}"), std::string::npos) << difference;
    EXPECT_NE(difference.find("extra   {[(2,-)] -1 nil}"), std::string::npos) << difference;

    // A duplicate mark leaves under whatever keys it stands.
    EXPECT_TRUE(TagUtil::RemoveFromQuickLookUpTable(reinterpret_cast<TQxDupAttrib*>(Tag(0))));
    EXPECT_EQ(host.TableDifference({{Key(1, 5), Tag(3)}, {Key(2, -1), Mark(2)}}), "");
}

// Keys with a GUID order by it alone, yet two of them with other identifiers are other
// entries. Each copy of an entry pairs with one copy; what is left is reported, missing
// entries in the order given, extra ones in the table's.
TEST_F(RecordingHostTest, TableDifferencePairsEqualEntriesOneForOne) {
    KRVTQxGUID guid = KRVTQxGUID::c_nil;
    const std::uint32_t words[4] = {1, 2, 3, 4};
    guid.SetGUID(words);
    // Keys made here share GUID and datum and differ in the node alone.
    auto withGuid = [&](std::uint32_t node) {
        KRVTQxQuickLookupIndex key = Key(node, 5);
        key.SetGuid(guid);
        return key;
    };
    // Both labels are passed padded to eight characters, so the keys line up in the report.
    auto line = [](const char* what, const KRVTQxQuickLookupIndex& key, const void* attrib) {
        return std::string("\n  ") + what + tqx_testkit::ValueText(key) + " -> " + tqx_testkit::PointerText(attrib);
    };
    ASSERT_TRUE(TagUtil::AddToQuickLookUpTable(withGuid(1), Tag(0)));
    ASSERT_TRUE(TagUtil::AddToQuickLookUpTable(withGuid(2), Tag(1)));
    ASSERT_TRUE(TagUtil::AddToQuickLookUpTable(Key(3, 5), Tag(2)));
    EXPECT_EQ(host.TableDifference({{withGuid(2), Tag(1)}, {Key(3, 5), Tag(2)}, {withGuid(1), Tag(0)}}), "");

    // The table holds one withGuid(2) entry, which uses up one of the two expected copies and
    // leaves the other missing. Node 1 is stored with Tag(0), not Tag(1), so it shows up on both
    // sides.
    EXPECT_EQ(host.TableDifference({{withGuid(1), Tag(1)}, {withGuid(2), Tag(1)}, {withGuid(2), Tag(1)}}),
              line("missing ", withGuid(1), Tag(1)) + line("missing ", withGuid(2), Tag(1)) +
                  line("extra   ", Key(3, 5), Tag(2)) + line("extra   ", withGuid(1), Tag(0)));
}

TEST_F(RecordingHostTest, FeatureOrderDecidesBothFormsOfComputesPriorTo) {
    // The array only lends three distinct addresses to use as faces.
    int faces[3];
    FACE* a = reinterpret_cast<FACE*>(&faces[0]);
    FACE* b = reinterpret_cast<FACE*>(&faces[1]);
    FACE* unlisted = reinterpret_cast<FACE*>(&faces[2]);
    // 7 comes before 3, so a plain numeric comparison would fail the checks below.
    host.SetFeatureOrder({Ident({{7, X}}), Ident({{3, X}})});
    host.SetFaceFeature(a, Ident({{7, X}}));
    host.SetFaceFeature(b, Ident({{3, X}}));
    host.SetFaceFeature(unlisted, Ident({{4, X}}));

    TQxFaceOrderOperator* faceOrder = TagUtil::GetFaceMergeFaceOrderOperator();
    ASSERT_NE(faceOrder, nullptr);
    TQxFeatureOrderOperator* featureOrder = TagUtil::GetFeatureOrderOperator(faceOrder);
    ASSERT_NE(featureOrder, nullptr);
    EXPECT_TRUE(TagUtil::ComputesPriorTo(faceOrder, a, b));
    EXPECT_FALSE(TagUtil::ComputesPriorTo(faceOrder, b, a));
    // Feature 4 is not in the order, and a listed feature is not reported as prior to it.
    EXPECT_FALSE(TagUtil::ComputesPriorTo(faceOrder, a, unlisted));
    const KRVTQxFeatureIdentifier seven = Ident({{7, X}}), three = Ident({{3, X}});
    EXPECT_TRUE(TagUtil::ComputesPriorTo(featureOrder, KRVTQxFeatureTag(seven.begin(), seven.end()),
                                         KRVTQxFeatureTag(three.begin(), three.end())));
    EXPECT_EQ(TagUtil::GetOwnerFeature(b), three);
}

TEST_F(RecordingHostTest, TopologyListsComeFromTheKernel) {
    BODY* block = KRV::make_block(KRV::position(0, 0, 0), KRV::position(1, 2, 3));
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    std::vector<COEDGE*> coedges;
    std::vector<LOOP*> loops;
    TagUtil::get_all_faces(block, faces);
    TagUtil::get_all_edges(block, edges);
    TagUtil::get_all_vertices(block, vertices);
    TagUtil::get_all_coedges(block, coedges);
    TagUtil::get_all_loops(block, loops);
    // A block has six faces with one loop of four coedges each, giving 24 coedges, which is also
    // two for each of the 12 edges.
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(vertices.size(), 8u);
    EXPECT_EQ(coedges.size(), 24u);
    EXPECT_EQ(loops.size(), 6u);

    // Emptied first so that the size counts this edge's coedges alone.
    coedges.clear();
    TagUtil::get_all_coedges(edges[0], coedges);
    EXPECT_EQ(coedges.size(), 2u); // one per side
    faces.clear();
    TagUtil::get_all_faces(vertices[0], faces);
    EXPECT_EQ(faces.size(), 3u); // the faces around a corner

    // Attached to a face, the attribute must turn up in the block's entity list, exactly once like
    // the face itself.
    ATTRIB* attrib = new ATTRIB(faces[0]);
    std::vector<ENTITY*> entities;
    TagUtil::get_all_entities(block, entities);
    EXPECT_EQ(std::count(entities.begin(), entities.end(), attrib), 1);
    EXPECT_EQ(std::count(entities.begin(), entities.end(), faces[0]), 1);
    EXPECT_EQ(host.CallCount("get_all_entities"), 1u);
    // Comes last because the vectors hold bare pointers into the block.
    block->lose();
}
