/*
 * Tests the slice vertex and edge tags on a block whose changes go into a history stream. The
 * fixture's helpers build tags with one feature identifier and the two constants below as blank
 * and tool, so a test varies just the parameter, the owner or the tool. Tags that an undo, a save
 * or a split must see are created inside api_bracket, and Mismatch() afterwards checks the
 * resulting state. The payload follows splits and model copies but not a save, and the ordering of
 * the progenitor ids is tested without a model.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <vector>

#include "attributes/SliceTagAttrib.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/Restore.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using Slice = KRVTQxSliceProgenitorId;
using Place = KRVTQxSliceCurvePosition;
using Name = KRVTQxEmbeddedName;

// The blank has a nonzero id, so its key is 5; the tool's id is 0, so its key falls back to the
// name's number, 23.
const Slice c_blank(5, 2, Name(17), Slice::eFace);
const Slice c_tool(0, 1, Name(23), Slice::eEdge);

class SliceTag : public attrib_test::BlockInHistory {
protected:
    std::vector<VERTEX*> Vertices() const { return TQxListed<VERTEX>(bodies[0], api_get_vertices); }
    std::vector<EDGE*> Edges() const { return TQxListed<EDGE>(bodies[0], api_get_edges); }
    TQxSliceVertexTagAttrib* Vertex(int i, double parameter) {
        return new TQxSliceVertexTagAttrib(Vertices()[i], Id(2), c_blank, c_tool, {Place(parameter, 2, 1)});
    }
};

} // namespace

TEST(SliceProgenitorId, KeyAndSortOrder) {
    // A nonzero id is the key. With id 0 the embedded name's number takes its place, so (0, 3,
    // Name(17)) gives 17 and (5, 3, Name(17)) gives 5.
    EXPECT_EQ(Slice(0, 3, Name(17), Slice::eEdge).ProgenitorId(), 17u);
    EXPECT_EQ(Slice(5, 3, Name(17), Slice::eEdge).ProgenitorId(), 5u);
    EXPECT_EQ(Slice(9).ProgenitorId(), 9u);
    struct Case {
        Slice a, b;
        bool less;  // a before b; b is then never before a
    };
    // Comparison goes by type, then id, then the second number, then name. In the first row the
    // vertex sorts before the edge although its name, 3, is the larger. In the fifth, a signed
    // comparison would read 0xFFFFFFFF as -1 and wrongly put it first.
    const Case cases[] = {
        {Slice(Name(3), Slice::eVertex), Slice(Name(1), Slice::eEdge), true},  // the type first
        {Slice(1, 9, Slice::eEdge), Slice(2, 0, Slice::eEdge), true},
        {Slice(1, 1, Slice::eEdge), Slice(1, 2, Slice::eEdge), true},
        {Slice(1, 1, Name(4), Slice::eEdge), Slice(1, 1, Name(6), Slice::eEdge), true},  // only the names differ
        {Slice(0xFFFFFFFFu, 0, Slice::eEdge), Slice(1, 0, Slice::eEdge), false},     // ids are unsigned
        {c_blank, c_blank, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Slice::SortOptLess(c.a, c.b), c.less);
        // The reverse comparison is checked just for rows with `less` set; a sort needs the order
        // to be asymmetric and, as checked after the loop, irreflexive.
        EXPECT_FALSE(c.less && Slice::SortOptLess(c.b, c.a));
    }
    EXPECT_FALSE(Slice::SortOptLess(c_blank, c_blank));
}

TEST_F(SliceTag, ThePayloadStaysInMemory) {
    TQxSliceVertexTagFields fields;
    fields.m_blank = c_blank;
    fields.m_positions = {Place(0.5)};
    // The fields write no integers even with a blank and a position set.
    EXPECT_TRUE(SavedInts(fields).empty());

    TQxSliceVertexTagAttrib* tag = nullptr;
    KRV::api_bracket([&] { tag = Vertex(0, 0.5); });
    // The tag is filed under datum 5, the blank's key. After the restore the blank is gone, and
    // the datum drops to 0 below.
    EXPECT_EQ(host->TableDifference({{KRVTQxQuickLookupIndex(Id(2), 5), tag}}), "");
    std::vector<unsigned char> bytes;
    ENTITY_LIST list;
    list.add(bodies[0]);
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), restored, stream).ok());
    // Appending leaves bodies[0] as the original block, which Vertices() and Edges() read.
    bodies.push_back(restored[0]);
    TQxSliceVertexTagAttrib* back = nullptr;
    for (VERTEX* v : TQxListed<VERTEX>(restored[0], api_get_vertices))
        if (auto* found = TQxSliceVertexTagAttrib::FindLeafOn(v)) back = found;
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetFeatureIdentifier() == Id(2));
    // The feature identifier survives the save, while both progenitor ids come back as default
    // values and the positions as an empty list.
    EXPECT_TRUE(back->GetBlankProgenitorId() == Slice());
    EXPECT_TRUE(back->GetToolProgenitorId() == Slice());
    EXPECT_TRUE(back->CurvePositions().empty());
    EXPECT_EQ(back->QLTExtraData(), 0u);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(SliceTag, EqualityWithinTheParameterTolerance) {
    auto* a = Vertex(0, 0.5);
    struct Case {
        double parameter;
        bool equal;
    };
    // The differences are 0.0000005, which still counts as equal, and 0.000002, which does not.
    // IsEqualUpTo answers false for both, even for the pair that IsEqual accepts.
    for (const Case& c : {Case{0.5000005, true}, Case{0.500002, false}}) {
        auto* b = Vertex(1, c.parameter);
        EXPECT_EQ(a->IsEqual(b), c.equal) << c.parameter;
        EXPECT_FALSE(a->IsEqualUpTo(b, 0xFFFFFFFFu));
        b->lose();
    }
    auto* edge = new TQxSliceEdgeTagAttrib(Edges()[0], Id(2), c_blank, c_tool);
    // Differs from `edge` in the tool's name alone, 24 against 23, which is enough to make the two
    // unequal; Select still leaves the choice undecided.
    auto* other = new TQxSliceEdgeTagAttrib(Edges()[1], Id(2), c_blank, Slice(0, 1, Name(24), Slice::eEdge));
    EXPECT_FALSE(edge->IsEqual(other));
    EXPECT_FALSE(edge->IsEqual(a));
    EXPECT_EQ(edge->Select(other), KRVTQxMergeSelector::eUndecided);
    EXPECT_EQ(edge->CreateProgenitorData(), nullptr);
    std::vector<std::uint32_t> digest;
    edge->AppendDigestValues(digest, 0xFFFFFFFFu);
    // Neither the blank's nor the tool's numbers enter the digest.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{0, 2}));
}

TEST_F(SliceTag, SplitAndCopyCarryThePayloadWithoutNestedNames) {
    EDGE* e = Edges()[0];
    TQxSliceEdgeTagAttrib* tag = nullptr;
    KRV::api_bracket([&] {
        tag = new TQxSliceEdgeTagAttrib(e, Id(2), c_blank, c_tool);
        // The nested name hangs on the tag itself, so the split below shows whether it travels
        // with the payload.
        new TestSameKindTag(tag, Id(9), 1);
    });
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(e, 0.5 * (e->start_param() + e->end_param()), piece).ok());
    auto* copy = TQxSliceEdgeTagAttrib::FindLeafOn(piece);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(tag));
    EXPECT_TRUE(copy->NestedNames().empty());
    EXPECT_EQ(Mismatch(), "");

    // A model copy carries the payload too.
    KRV::api_bracket([&] {
        BODY* bodyCopy = nullptr;
        ASSERT_TRUE(api_copy_body(static_cast<BODY*>(bodies[0]), bodyCopy).ok());
        int same = 0;
        for (EDGE* c : TQxListed<EDGE>(bodyCopy, api_get_edges))
            if (auto* t = TQxSliceEdgeTagAttrib::FindLeafOn(c)) same += t->IsEqual(tag) ? 1 : 0;
        // The split left an equal tag on both the original edge and its piece, so the copied body
        // must have two. An ASSERT that fails in here leaves just the lambda, not the test.
        EXPECT_EQ(same, 2);
        api_del_entity(bodyCopy);
    });
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(SliceTag, TheRankOfTheFirstPlaceUndoes) {
    TQxSliceVertexTagAttrib* tag = nullptr;
    KRV::api_bracket([&] { tag = Vertex(0, 0.5); });
    // Noting a state after each bracket separates creation from the rank change, so undoing one
    // state restores the old count of 2 and leaves the tag in existence.
    api_note_state(stream);
    KRV::api_bracket([&] { tag->SetFirstCurvePositionRank(4, 3); });
    api_note_state(stream);
    EXPECT_EQ(tag->GetCurvePositionVect()[0].GetCount(), 4u);
    EXPECT_EQ(tag->GetCurvePositionVect()[0].GetOrder(), 3u);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(tag->GetCurvePositionVect()[0].GetCount(), 2u);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(SliceTag, AcceptVisitsTheNameTagLevelTwice) {
    struct Visitor : KRVTQxAttribVisitor {
        using KRVTQxAttribVisitor::Visit;
        // Counts the name-tag overload alone. The slice classes reach it once for the name-tag
        // level and once more in place of an overload of their own.
        int names = 0;
        void Visit(TQxNameTagAttrib*) override { ++names; }
    };
    for (TQxNameTagAttrib* tag : std::vector<TQxNameTagAttrib*>{
             Vertex(0, 0.5), new TQxSliceEdgeTagAttrib(Edges()[0], Id(2), c_blank, c_tool)}) {
        Visitor visitor;
        tag->Accept(&visitor);
        EXPECT_EQ(visitor.names, 2) << tag->type_name();
    }
}
