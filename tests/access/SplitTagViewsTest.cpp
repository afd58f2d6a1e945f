/*
 * Checks the views that wrap split, slice and trim name attributes. A view built from a general
 * name pointer holds it only if the attribute is of the view's own kind and is null otherwise,
 * while the static Find calls start from an edge or vertex and answer the attribute itself. The
 * last test also covers a comparison that tells whether the first of two id lists lies nearer to a
 * reference list than the second.
 */
#include "access/SplitTagViews.h"
#include "tests/access/ViewsFixture.h"

namespace {

using Name = KRVTQxEmbeddedName;
using Pos = KRVTQxSplitProfilePosition;

const KRVTQxSplitProgenitorId c_tool(attrib_test::Tag(3, 1, 0x2), Name(8), KRVTQxSplitProgenitorId::eEdge);
const KRVTQxSliceProgenitorId c_blank(5, 2, Name(17), KRVTQxSliceProgenitorId::eFace);
const KRVTQxSliceProgenitorId c_slicer(0, 1, Name(23), KRVTQxSliceProgenitorId::eEdge);

class SplitTagViews : public ViewsTest {
protected:
    // Feature id, name, tool and the other position values are fixed, so two results differ only
    // in owner and parameter.
    TQxSplitVertexTagAttrib* SplitVertex(int i, double parameter) {
        return new TQxSplitVertexTagAttrib(vertices[i], Id(2), Name(5), c_tool, {Pos(1, parameter, 2, 1)});
    }
};

} // namespace

TEST_F(SplitTagViews, GeneralNamesAreKeptOnlyByTheViewOfTheirKind) {
    // The four attributes are held as the base type, so each view has to find out the real kind
    // itself.
    TQxNameTagAttrib* splitEdge = new TQxSplitEdgeTagAttrib(edges[0], Id(2), Name(5), c_tool);
    TQxNameTagAttrib* splitVertex = SplitVertex(0, 0.5);
    TQxNameTagAttrib* sliceEdge = new TQxSliceEdgeTagAttrib(edges[1], Id(2), c_blank, c_slicer);
    TQxNameTagAttrib* sliceVertex = new TQxSliceVertexTagAttrib(vertices[1], Id(2), c_blank, c_slicer, {});
    struct Case {
        TQxNameTagAttrib* name;
        bool splitEdge, splitVertex, sliceEdge, sliceVertex;
    };
    const Case cases[] = {{splitEdge, true, false, false, false},
                          {splitVertex, false, true, false, false},
                          {sliceEdge, false, false, true, false},
                          {sliceVertex, false, false, false, true},
                          {nullptr, false, false, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(!KRVTQxSplitEdgeTagAttrib_xs(c.name).IsNULL(), c.splitEdge);
        EXPECT_EQ(!KRVTQxSplitVertexTagAttrib_xs(c.name).IsNULL(), c.splitVertex);
        EXPECT_EQ(!KRVTQxSliceEdgeTagAttrib_xs(c.name).IsNULL(), c.sliceEdge);
        EXPECT_EQ(!KRVTQxSliceVertexTagAttrib_xs(c.name).IsNULL(), c.sliceVertex);
    }
    EXPECT_EQ(KRVTQxSplitEdgeTagAttrib_xs::FindSplitEdgeTagAttrib(edges[0]), splitEdge);
    EXPECT_EQ(KRVTQxSplitVertexTagAttrib_xs::FindLeafSplitVertexTagAttrib(vertices[0]), splitVertex);
    // Edge 1 does carry a name, but a slice one, so the split search answers null.
    EXPECT_EQ(KRVTQxSplitEdgeTagAttrib_xs::FindSplitEdgeTagAttrib(edges[1]), nullptr);
    EXPECT_EQ(KRVTQxSliceEdgeTagAttrib_xs::FindSliceEdgeTagAttrib(edges[1]), sliceEdge);
    EXPECT_EQ(KRVTQxSliceVertexTagAttrib_xs::FindLeafSliceVertexTagAttrib(vertices[1]), sliceVertex);
}

TEST_F(SplitTagViews, VertexViewsReadAndCompare) {
    // The comparison has a tolerance: 0.5000005 is 5e-7 away from 0.5 and counts as the same,
    // while 0.500002 is 2e-6 away and does not. The vertices differ in both pairs, so the owner
    // does not prevent a match.
    KRVTQxSplitVertexTagAttrib_xs a(SplitVertex(0, 0.5));
    KRVTQxSplitVertexTagAttrib_xs near(SplitVertex(1, 0.5000005));
    KRVTQxSplitVertexTagAttrib_xs far(SplitVertex(2, 0.500002));
    EXPECT_TRUE(a.IsSameVertexTagAttribObject(near));
    EXPECT_FALSE(a.IsSameVertexTagAttribObject(far));
    EXPECT_FALSE(a.IsSameVertexTagAttribObject(KRVTQxSplitVertexTagAttrib_xs()));
    ASSERT_EQ(a.GetProfilePositionVect().size(), 1u);
    EXPECT_EQ(a.GetProfilePositionVect()[0].GetParameter(), 0.5);

    KRVTQxSliceVertexTagAttrib_xs slice(
        new TQxSliceVertexTagAttrib(vertices[3], Id(4), c_blank, c_slicer, {KRVTQxSliceCurvePosition(0.25, 2, 1)}));
    EXPECT_TRUE(slice.GetFeatureIdentifier() == Id(4));
    EXPECT_TRUE(slice.GetBlankProgenitorId() == c_blank);
    EXPECT_TRUE(slice.GetToolProgenitorId() == c_slicer);
    ASSERT_EQ(slice.GetCurvePositionVect().size(), 1u);
    EXPECT_EQ(slice.GetCurvePositionVect()[0].GetParameter(), 0.25);
}

TEST_F(SplitTagViews, TrimViewAndTheCloserOfTwoIdLists) {
    using TrimId = KRVTQxTrimProgenitorId;
    TQxNameTagAttrib* trim = new TQxTrimTagAttrib(vertices[0], Id(2), Name(3), {TrimId(Name(4), TrimId::eEdge)});
    EXPECT_FALSE(KRVTQxTrimTagAttrib_xs(trim).IsNULL());
    EXPECT_TRUE(KRVTQxTrimTagAttrib_xs(new TQxSplitEdgeTagAttrib(edges[0], Id(2), Name(5), c_tool)).IsNULL());
    EXPECT_EQ(KRVTQxTrimTagAttrib_xs(trim).GetTrimProgenitorIdVect().size(), 1u);
    EXPECT_EQ(KRVTQxTrimTagAttrib_xs::FindLeafTrimTagAttrib(vertices[0]), trim);

    // Turns points into trim ids that are alike in all but u and v, so only these can decide the
    // comparison.
    auto at = [](std::vector<std::pair<double, double>> points) {
        std::vector<TrimId> ids;
        for (const auto& [u, v] : points)
            ids.emplace_back(KRVTQxGenTag(), Name(1), TrimId::eEdge, KRVTQxOrderCountData(), KRVTQxOrderCountData(), u, v);
        return ids;
    };
    struct Case {
        std::vector<TrimId> a, b, c;
        bool closer;
    };
    // List a is the reference, and the answer is true only if b is strictly nearer to it than c.
    // In the two-id case b is off by 0 + 0.1 and c by 0.2 + 0, so 0.1 against 0.2 gives true. An
    // empty a gives false.
    const Case cases[] = {
        {at({{0, 0}}), at({{0.1, 0}}), at({{0.5, 0}}), true},
        {at({{0, 0}}), at({{0.5, 0}}), at({{0.1, 0}}), false},
        {at({{0, 0}}), at({{0, 0.3}}), at({{0.3, 0}}), false},  // equal sums
        {{}, at({{0.1, 0}}), at({{0.5, 0}}), false},
        {at({{0, 0}, {1, 1}}), at({{0, 0}, {1, 1.1}}), at({{0.2, 0}, {1, 1}}), true},  // summed over the ids
        // Fewer ids in b or c than in a: no answer, and nothing read past them.
        {at({{0, 0}, {1, 1}}), at({{0.1, 0}}), at({{0.5, 0}, {1, 1}}), false},
        {at({{0, 0}, {1, 1}}), at({{0.1, 0}, {1, 1}}), {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KRVTQxTrimTagAttrib_xs::FirstCloserToNameThanSecond(c.a, c.b, c.c), c.closer) << c.a.size();
}
