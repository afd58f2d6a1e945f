/*
 * Tests the split builders from classification to finished tags. TQxClassifySplit turns what was
 * made and the kinds of tool and blank into a code, IdentifyAnnoType reads those three from an
 * annotation, and s_ProcessAnnotations uses the code to tag vertices, edges and the faces beside
 * them. Vertices made by the same tool and blank are then ranked by their position along a curve.
 * A builder keeps maps from one pass to the next, so the later tests reuse one builder after a
 * second pass, an undo and a failure.
 */
#include <algorithm>
#include <cmath>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/History.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Operations.h"
#include "tests/builders/split/SplitTestFixture.h"

using namespace split_test;

namespace {

using NK = TQxSplitNewKind;

TEST(SplitClassification, OneTableForEveryVersionAndTheFreeformTriples) {
    struct Case {
        NK made;
        std::uint32_t tool, blank;
        std::uint32_t code, codeWithVertexCodes;
    };
    // Tool comes before blank, and the two cannot be swapped: a new vertex with (3, 2) has code 1,
    // with (2, 3) code 0. The last column differs for new vertices only, where (2, 3) becomes 6
    // and the three rows with tool 1 become 7. Combinations without a rule, zero and 4 among them,
    // give 0.
    const Case cases[] = {
        {NK::eVertex, 3, 2, 1, 1}, {NK::eVertex, 2, 1, 2, 2}, {NK::eVertex, 2, 2, 3, 3},
        {NK::eVertex, 2, 3, 0, 6}, {NK::eVertex, 1, 1, 0, 7}, {NK::eVertex, 1, 2, 0, 7},
        {NK::eVertex, 1, 3, 0, 7}, {NK::eVertex, 3, 1, 0, 0}, {NK::eVertex, 0, 2, 0, 0},
        {NK::eEdge, 2, 1, 5, 5},   {NK::eEdge, 3, 1, 4, 4},   {NK::eEdge, 2, 2, 0, 0},
        {NK::eEdge, 1, 1, 0, 0},   {NK::eList, 3, 2, 0, 0},   {NK::eOther, 3, 2, 0, 0},
        {NK::eVertex, 3, 0, 0, 0}, {NK::eVertex, 3, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " blank " << c.blank);
        EXPECT_EQ(TQxClassifySplit(c.made, c.tool, c.blank, false), c.code);
        EXPECT_EQ(TQxClassifySplit(c.made, c.tool, c.blank, true), c.codeWithVertexCodes);
    }
}

TEST_F(SplitTest, IdentifyReadsTheAnnotationsThreePlaces) {
    TQxTagBldrSplit base(1, feature, nullptr, &imprint->names);
    VERTEX* v = imprint->FreeVertex({0.5, 0, 0});
    ENTITY* tool = ToolCarrier(imprint->toolEdge, Kind::eEdge, 6);
    ENTITY* blankVertex = BlankCarrier(imprint->vertices[0], 41);
    ENTITY* blankFace = BlankCarrier(imprint->faces[0], 11);
    // An edge tool on a blank face is code 2. A list is classified by what it holds, so the two
    // vertices further down give 2 as well.
    EXPECT_EQ(base.IdentifyAnnoType(imprint->Imprint(tool, blankFace, v)), 2u);
    EXPECT_EQ(base.IdentifyAnnoType(imprint->Imprint(tool, blankVertex, v)), 0u);
    EXPECT_EQ(base.IdentifyAnnoType(imprint->Imprint(tool, blankFace, imprint->List({v, imprint->FreeVertex({})}))), 2u);
    // The bare face has no name carrier around it, so there is no kind to read and the result is
    // 0, the same as for a null blank or a null annotation.
    EXPECT_EQ(base.IdentifyAnnoType(imprint->Imprint(tool, imprint->faces[0], v)), 0u) << "not a name carrier";
    EXPECT_EQ(base.IdentifyAnnoType(imprint->Imprint(tool, nullptr, v)), 0u);
    EXPECT_EQ(base.IdentifyAnnoType(nullptr), 0u);
    ENTITY* other = nullptr;
    // The same three inputs in another annotation class. The result is 0, so the class is checked
    // before the inputs are looked at.
    Made([&] { other = imprint->step.annotate<SPLIT_ANNOTATION>(tool, blankFace, static_cast<ENTITY*>(v)); });
    EXPECT_EQ(base.IdentifyAnnoType(other), 0u);
    // The 03 builder classifies with the vertex codes switched on: the same edge tool and blank
    // vertex that gave 0 above now give 6.
    TQxTagBldrSplit_03 v03(1, feature, nullptr, &imprint->names);
    EXPECT_EQ(v03.IdentifyAnnoType(imprint->Imprint(tool, blankVertex, v)), 6u);
}

// Each case: an imprint of one new vertex at (0.25, 0.5, 0.5), its tool carrier and the
// builder's version and tool curve; the vertex's positions.
TEST_F(SplitTest, VertexPositionsComeFromTheRowsSources) {
    CURVE* toolCurve = imprint->Line({0, 0, 0}, {1, 0, 0});
    // With a range from 0 to 1 the relative parameter equals x, so the builder's curve gives 0.25.
    // The carrier's curve runs along y and gives 0.5, which makes it plain in the results which
    // curve was read.
    Range(toolCurve, 0, 1);
    CURVE* carrierCurve = imprint->Line({0, 0, 0}, {0, 1, 0});
    SURFACE* surface = nullptr;
    Made([&] { surface = imprint->Keep(KRV::make_surface(imprint->toolFace->geometry()->equation())); });
    const KRV::position at{0.25, 0.5, 0.5};
    double u = 0, v = 0;
    // The expected u and v are asked of the kernel, so the table does not depend on how the
    // surface happens to be parametrised.
    ASSERT_TRUE(KRV::surface_param(surface->equation(), at, u, v));
    struct Case {
        int version;
        Kind tool;
        int blank;  // a blank edge 0, face 1, vertex 2
        bool builderCurve, ownCurve, ownSurface, flag;
        std::vector<std::pair<int, double>> positions;
    };
    // A face tool on a blank edge gives two positions, numbered 1 and 0. The builder's curve
    // supplies number 1 if there is one, otherwise the surface's u does; the flag swaps u and v.
    // With only its own curve, number 1 is 0 and number 0 is 0.5. Version 0 ignores the carrier's
    // curve for an edge tool, where version 3 reads it. If both curves exist, version 3 takes the
    // builder's for a blank edge and the carrier's for a blank vertex. A vertex tool has no
    // positions.
    const Case cases[] = {
        {0, Kind::eFace, 0, true, false, true, false, {{1, 0.25}, {0, v}}},
        {0, Kind::eFace, 0, false, false, true, false, {{1, u}, {0, v}}},
        {0, Kind::eFace, 0, false, false, true, true, {{1, v}, {0, u}}},
        {0, Kind::eFace, 0, false, true, false, false, {{1, 0}, {0, 0.5}}},
        {0, Kind::eFace, 0, false, false, false, false, {{1, 0}, {0, 0}}},
        {0, Kind::eEdge, 1, false, true, false, false, {{1, 0}}},
        {3, Kind::eEdge, 1, false, true, false, false, {{1, 0.5}}},
        {3, Kind::eEdge, 0, true, true, false, false, {{1, 0.25}}},
        {3, Kind::eEdge, 2, true, true, false, false, {{1, 0.5}}},
        {3, Kind::eVertex, 1, true, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        VERTEX* made = imprint->FreeVertex(at);
        ENTITY* blankOn = c.blank == 0 ? static_cast<ENTITY*>(imprint->edges[0])
                          : c.blank == 1 ? static_cast<ENTITY*>(imprint->faces[0])
                                         : static_cast<ENTITY*>(imprint->vertices[0]);
        // The carrier stands on the tool face whatever kind the case asks for. The kind in the
        // tag's progenitor id must therefore come from the carrier and not from the entity under
        // it.
        ENTITY* tool = ToolCarrier(imprint->toolFace, c.tool, 5, c.ownCurve ? carrierCurve : nullptr,
                                   c.ownSurface ? surface : nullptr, c.flag);
        ENTITY* blank = BlankCarrier(blankOn, 30);
        std::unique_ptr<TQxTagBldrSplit> b;
        CURVE* curve = c.builderCurve ? toolCurve : nullptr;
        if (c.version == 3) b = std::make_unique<TQxTagBldrSplit_03>(1, feature, curve, &imprint->names);
        else b = std::make_unique<TQxTagBldrSplit>(1, feature, curve, &imprint->names);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(b.get(), {imprint->Imprint(tool, blank, made)}));
        const auto* tag = TQxSplitVertexTagAttrib::FindLeafOn(made);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->GetFaceName(), N(30));
        EXPECT_EQ(tag->GetProgenitorId(), KRVTQxSplitProgenitorId(N(5), c.tool));
        const auto& got = tag->GetProfilePositionVect();
        ASSERT_EQ(got.size(), c.positions.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].GetNumber(), c.positions[i].first);
            EXPECT_NEAR(got[i].GetParameter(), c.positions[i].second, 1e-12);
            // Each case has its own builder and makes one vertex, so there is nothing to rank it
            // with and the count stays 1.
            EXPECT_EQ(got[i].GetCount(), 1);
        }
    }
}

TEST_F(SplitTest, EdgesAndListsAreNamedAndReportedAsTheyGo) {
    ENTITY* tool = ToolCarrier(imprint->toolFace, Kind::eFace, 5);
    // A tool with name 0. The vertices it makes are tagged all the same, but no tool name is
    // reported for them.
    ENTITY* unnamedTool = ToolCarrier(imprint->toolEdge, Kind::eEdge, 0);
    ENTITY* blank = BlankCarrier(imprint->faces[0], 11);
    EDGE* edge = imprint->edges[0];
    VERTEX* a = imprint->FreeVertex({0.1, 0, 0});
    VERTEX* b = imprint->FreeVertex({0.2, 0, 0});
    EDGE* stray = imprint->FreeEdge({0, 0, 3}, {1, 0, 3});
    // The list mixes two vertices with a stray edge. It counts as a list of vertices, so the edge
    // must come through without a tag.
    std::vector<ENTITY*> annotations = {imprint->Imprint(tool, blank, edge),
                                        imprint->Imprint(unnamedTool, blank, imprint->List({a, stray, b}))};
    // Scope 2 goes first on the same annotations, while the edge is still bare, to show that the
    // pass succeeds without tagging or recording anything.
    TQxTagBldrSplit_03 builder(2, feature, nullptr, &imprint->names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, annotations));
    EXPECT_TRUE(host->UsedNames().empty()) << "scope 2 names nothing";
    EXPECT_EQ(TQxSplitEdgeTagAttrib::FindLeafOn(edge), nullptr);
    EXPECT_TRUE(builder.FaceRecordMap().empty());

    TQxTagBldrSplit_03 b1(1, feature, nullptr, &imprint->names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&b1, annotations));
    const auto* edgeTag = TQxSplitEdgeTagAttrib::FindLeafOn(edge);
    ASSERT_NE(edgeTag, nullptr);
    EXPECT_EQ(edgeTag->GetProgenitorId(), KRVTQxSplitProgenitorId(N(5), Kind::eFace));
    // One call for the one edge that is named; the stray edge does not get the attribute.
    EXPECT_EQ(host->CallCount("add_no_merge_attribute"), 1u);
    for (VERTEX* v : {a, b}) EXPECT_NE(TQxSplitVertexTagAttrib::FindLeafOn(v), nullptr);
    EXPECT_EQ(TQxSplitEdgeTagAttrib::FindLeafOn(stray), nullptr) << "only the list's vertices";
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindLeafOn(stray), nullptr);
    // The edge's blank and tool names, then each vertex's blank name (the tool has none).
    EXPECT_EQ(host->UsedNames(), (std::vector<KRVTQxEmbeddedName>{N(11), N(5), N(11), N(11)}));
}

// Vertices on one tool entity at the given positions along the builder's tool curve.
TEST_F(SplitTest, LookAlikeVerticesAreRankedByPosition) {
    struct Case {
        std::vector<double> at;
        double rangeLength;
        std::vector<std::pair<int, int>> orderCount;
        std::vector<double> parameters;
    };
    // Each pair is order, count. Ties share an order and the next one skips ahead: 0.2 and
    // 0.2000004 are both 1, and 0.7 is then 3 of 3. A gap of 0.0000009 is still a tie, one of
    // 0.000002 is not. With a range of length 2, x = 0.5 becomes 0.25. A range of 1e-13 is too
    // short to divide by, so the parameter stays as it is.
    const Case cases[] = {
        {{0.5, 0.1, 0.5}, 1, {{2, 3}, {1, 3}, {2, 3}}, {0.5, 0.1, 0.5}},
        {{0.3, 0.3000009}, 1, {{1, 2}, {1, 2}}, {0.3, 0.3000009}},
        {{0.3, 0.300002}, 1, {{1, 2}, {2, 2}}, {0.3, 0.300002}},
        {{0.2, 0.2000004, 0.7}, 1, {{1, 3}, {1, 3}, {3, 3}}, {0.2, 0.2000004, 0.7}},
        {{0.5, 1.0}, 2, {{1, 2}, {2, 2}}, {0.25, 0.5}},
        {{0.5, 1.0}, 1e-13, {{1, 2}, {2, 2}}, {0.5, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CURVE* curve = imprint->Line({0, 0, 0}, {1, 0, 0});
        Range(curve, 0, c.rangeLength);
        ENTITY* tool = ToolCarrier(imprint->toolEdge, Kind::eEdge, 6);
        ENTITY* blank = BlankCarrier(imprint->faces[1], 12);
        std::vector<VERTEX*> made;
        std::vector<ENTITY*> annotations;
        for (double x : c.at) {
            made.push_back(imprint->FreeVertex({x, 0, 0}));
            annotations.push_back(imprint->Imprint(tool, blank, made.back()));
        }
        TQxTagBldrSplit builder(1, feature, curve, &imprint->names);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, annotations));
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto got = Positions(made[i]);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_NEAR(std::get<1>(got[0]), c.parameters[i], 1e-12);
            // Within a position the order is read from index 3 and the count from index 2, so the
            // pair is turned round to match the table.
            EXPECT_EQ(std::make_pair(std::get<3>(got[0]), std::get<2>(got[0])), c.orderCount[i]) << i;
        }
    }
}

TEST_F(SplitTest, ASecondPassRanksOldAndNewTogetherAndUndoTakesTheRanksBack) {
    CURVE* curve = imprint->Line({0, 0, 0}, {1, 0, 0});
    Range(curve, 0, 1);
    ENTITY* tool = ToolCarrier(imprint->toolEdge, Kind::eEdge, 6);
    ENTITY* blank = BlankCarrier(imprint->faces[1], 12);
    VERTEX* first = imprint->FreeVertex({0.5, 0, 0});
    VERTEX* second = imprint->FreeVertex({0.2, 0, 0});
    ENTITY* a1 = imprint->Imprint(tool, blank, first);
    ENTITY* a2 = imprint->Imprint(tool, blank, second);
    // A state is noted before each pass, so that the undo below takes back the second pass alone.
    api_note_state(stream);
    TQxTagBldrSplit builder(1, feature, curve, &imprint->names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {a1}));
    EXPECT_EQ(std::get<3>(Positions(first)[0]), 1);
    api_note_state(stream);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {a2}));
    // The first vertex is not among this pass's annotations. It moves from 1 of 1 to 2 of 2
    // because the builder still knows it from the pass before, and 0.2 sorts ahead of 0.5.
    EXPECT_EQ(std::make_pair(std::get<3>(Positions(first)[0]), std::get<2>(Positions(first)[0])), std::make_pair(2, 2));
    EXPECT_EQ(std::make_pair(std::get<3>(Positions(second)[0]), std::get<2>(Positions(second)[0])), std::make_pair(1, 2));
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    // The undo must restore the older tag's rank as well as remove the newer tag, since the second
    // pass changed both.
    EXPECT_EQ(std::make_pair(std::get<3>(Positions(first)[0]), std::get<2>(Positions(first)[0])), std::make_pair(1, 1));
    EXPECT_TRUE(Positions(second).empty());

    // The undone pass's tag is freed with the redo branch: the next pass must not rank it.
    VERTEX* third = imprint->FreeVertex({0.9, 0, 0});
    // The answer is 1 of 1 and not 2 of 2, although the vertex at 0.5 still has its tag: after an
    // undo the builder ranks none of the tags it had gathered earlier.
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {imprint->Imprint(tool, blank, third)}));
    EXPECT_EQ(std::make_pair(std::get<3>(Positions(third)[0]), std::get<2>(Positions(third)[0])), std::make_pair(1, 1));
}

// The undo takes back a split face with the pass that named it: the next pass must not
// name the freed face again.
TEST_F(SplitTest, APassAfterAnUndoneSplitFaceTouchesNothingFreed) {
    ENTITY* tool = ToolCarrier(imprint->toolFace, Kind::eFace, 5);
    ENTITY* blank = BlankCarrier(imprint->faces[0], 11);
    TQxTagBldrSplit builder(1, feature, nullptr, &imprint->names);
    api_note_state(stream);
    // Splitting from the start of the first coedge to the end of the next joins two opposite
    // corners of the square face, so the cut runs along its diagonal.
    COEDGE* start = imprint->faces[0]->loop()->start();
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(api_split_face(imprint->faces[0], start->start(), start->next()->end(), piece, cut).ok());
    // The annotation mentions only the cut edge. The new face gets its tag because the pass goes
    // on from the edge to the faces beside it.
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {imprint->Imprint(tool, blank, cut)}));
    ASSERT_NE(TQxSplitFaceTagAttrib::FindLeafOn(piece), nullptr);
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    // With no annotations, whatever the pass could still work on would come from the builder's own
    // maps, and these must have let go of the undone face.
    EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {}));
    EXPECT_TRUE(builder.FaceRecordMap().empty());
}

TEST_F(SplitTest, AFailedBracketEmptiesTheMapsSoTheNextPassNamesOnlyItsOwn) {
    CURVE* curve = imprint->Line({0, 0, 0}, {1, 0, 0});
    Range(curve, 0, 1);
    ENTITY* tool = ToolCarrier(imprint->toolEdge, Kind::eEdge, 6);
    ENTITY* blank = BlankCarrier(imprint->faces[1], 12);
    ENTITY* edgeTool = ToolCarrier(imprint->toolFace, Kind::eFace, 5);
    VERTEX* lost = imprint->FreeVertex({0.5, 0, 0});
    VERTEX* kept = imprint->FreeVertex({0.7, 0, 0});
    // The vertex fills the position map and the edge fills the face records, so the failing pass
    // has something to clear in both.
    ENTITY* failing = imprint->Imprint(tool, blank, lost);
    ENTITY* failingEdge = imprint->Imprint(edgeTool, blank, imprint->edges[4]);
    TQxTagBldrSplit builder(1, feature, curve, &imprint->names);
    // Makes a kernel call inside the pass fail, so the bracket is rolled back and the tags go with
    // it. The maps would then refer to tags that no longer exist, which is why they must be
    // emptied too.
    KRV::test_fail_next_call(1, 3);
    EXPECT_FALSE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {failing, failingEdge}));
    EXPECT_TRUE(builder.PositionMap().empty());
    EXPECT_TRUE(builder.FaceRecordMap().empty());
    EXPECT_TRUE(builder.ReplacedNameTags().empty());
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {imprint->Imprint(tool, blank, kept)}));
    EXPECT_TRUE(Positions(lost).empty());
    const auto got = Positions(kept);
    ASSERT_EQ(got.size(), 1u);
    // Had the lost vertex at 0.5 stayed in the position map, the one at 0.7 would come out as 2 of
    // 2.
    EXPECT_EQ(std::make_pair(std::get<3>(got[0]), std::get<2>(got[0])), std::make_pair(1, 1));
}

TEST_F(SplitTest, FailedPassesChangeNothing) {
    CURVE* curve = imprint->Line({0, 0, 0}, {1, 0, 0});
    Range(curve, 0, 1);
    ENTITY* faceTool = ToolCarrier(imprint->toolFace, Kind::eFace, 5, imprint->Line({0, 0, 0}, {1, 0, 0}));
    ENTITY* blankEdge = BlankCarrier(imprint->edges[0], 21);
    ENTITY* blankFace = BlankCarrier(imprint->faces[0], 11);
    VERTEX* v = imprint->vertices[0];
    // The first annotation leads to a vertex tag, the second to an edge and its faces, so that
    // failures can strike in either kind of work.
    std::vector<ENTITY*> annotations = {imprint->Imprint(faceTool, blankEdge, v),
                                        imprint->Imprint(faceTool, blankFace, imprint->edges[0])};
    TQxTagBldrSplit_02 builder(1, feature, curve, &imprint->names);
    // One builder serves all the runs of the sweep, so leftovers from a failed run would show up
    // in the next.
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(
        *host, imprint->Roots(), [&] { return KRVTQxTagBuilder::s_ProcessAnnotations(&builder, annotations); });
    EXPECT_TRUE(sweep.succeeded);
    EXPECT_NE(TQxSplitVertexTagAttrib::FindLeafOn(v), nullptr);
    // The face tag is made last, by way of the edge, and so shows that the successful run went
    // through to its end.
    EXPECT_NE(TQxSplitFaceTagAttrib::FindLeafOn(imprint->faces[0]), nullptr);
}

} // namespace
