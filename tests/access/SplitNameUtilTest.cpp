/*
 * Tests the helpers that mark topology while bodies are split, along with the strippers that
 * remove those marks and the curves that give a feature its orientation and profile position. The
 * usual pattern is to mark a body, face or coedge, count one kind of attribute over all faces,
 * edges and vertices, then strip and count again. Counting everywhere shows both that the marks
 * reached the right entities and that a stripper left other kinds alone. The curve tests replace
 * the tag host with one that builds real lines and remembers what it is handed.
 */
#include "access/krvtq_SplitNameUtil.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeVector3d.h"
#include "platform/kernel/Geometry.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "tests/access/ViewsFixture.h"

namespace {

using attrib_test::Tag;

// X must offer static FindOn and FindNextOn. Only attributes directly on the entity are counted;
// those of its edges or vertices are not.
template <class X>
int Count(const ENTITY* e) {
    int n = 0;
    for (X* a = X::FindOn(e); a != nullptr; a = X::FindNextOn(a)) ++n;
    return n;
}

// Counts and Each build vectors in the same order, so one comparison covers the whole block and a
// mismatch shows which entity is wrong.
class SplitNameUtil : public ViewsTest {
protected:
    // The count of X on each face, then each edge, then each vertex of the block.
    template <class X>
    std::vector<int> Counts() const {
        std::vector<int> out;
        for (FACE* x : faces) out.push_back(Count<X>(x));
        for (EDGE* x : edges) out.push_back(Count<X>(x));
        for (VERTEX* x : vertices) out.push_back(Count<X>(x));
        return out;
    }
    // n on every face (when faces is set), edge and vertex.
    std::vector<int> Each(int n, bool onFaces = true) const {
        std::vector<int> out(faces.size(), onFaces ? n : 0);
        // Resizing fills only the added places, so the face places keep their value: Each(1,
        // false) is a 0 for each face followed by a 1 for each edge and vertex.
        out.resize(out.size() + edges.size() + vertices.size(), n);
        return out;
    }
};

} // namespace

TEST_F(SplitNameUtil, MarkingTwiceGivesTwoAndStripRemovesBoth) {
    ASSERT_TRUE(KRVTQxSplitNameUtil::AddToolBodyAttrib(body));
    // Marking does not look for an existing mark, so a second call doubles them; a stripper
    // therefore can't stop after the first one it finds.
    ASSERT_TRUE(KRVTQxSplitNameUtil::AddToolBodyAttrib(body));
    EXPECT_EQ(Counts<TQxToolBodyEntityAttrib>(), Each(2));
    ASSERT_TRUE(KRVTQxSplitNameUtil::AddEntitySketchIdAttrib(body, 7));
    // Sketch ids go on the edges and vertices but not on the faces, unlike the tool-body marks.
    EXPECT_EQ(Counts<TQxEntitySketchIdAttrib>(), Each(1, false));
    EXPECT_EQ(TQxEntitySketchIdAttrib::FindOn(edges[0])->GetSketchId(), 7u);
    KRVTQxSplitNameUtil::StripToolBodyAttrib(body);
    EXPECT_EQ(Counts<TQxToolBodyEntityAttrib>(), Each(0));
    // Stripping one kind must leave the other, which is why both are on the block at this point.
    EXPECT_EQ(Counts<TQxEntitySketchIdAttrib>(), Each(1, false));
    KRVTQxSplitNameUtil::StripEntitySketchIdAttrib(body);
    EXPECT_EQ(Counts<TQxEntitySketchIdAttrib>(), Each(0));
    EXPECT_FALSE(KRVTQxSplitNameUtil::AddToolBodyAttrib(nullptr));
}

TEST_F(SplitNameUtil, OriginalMarkersPointToThemselves) {
    ASSERT_TRUE(KRVTQxSplitNameUtil::AddOriginalEntityAttrib(faces[0]));
    EXPECT_EQ(Count<TQxOriginalTopologyAttrib>(faces[0]), 1);
    EXPECT_EQ(Count<TQxOriginalTopologyAttrib>(faces[1]), 0);
    for (ENTITY* e : attrib_test::Entities(faces[0], api_get_edges)) {
        ASSERT_EQ(Count<TQxOriginalTopologyAttrib>(e), 1);
        // Each marker refers to the entity that carries it, not to the face that the call was made
        // for.
        EXPECT_EQ(TQxOriginalTopologyAttrib::FindOn(e)->GetOriginalEntity(), e);
    }
    // Given a coedge, the call puts the marker on its edge, so the counts below are taken on the
    // edge.
    COEDGE* coedge = edges[5]->coedge();
    ASSERT_TRUE(KRVTQxSplitNameUtil::AddOriginalEntityAttrib(coedge));
    // Not exactly 1, because this edge may also bound faces[0] and have been marked above. The
    // strip that follows must remove them all either way.
    EXPECT_GE(Count<TQxOriginalTopologyAttrib>(edges[5]), 1);
    KRVTQxSplitNameUtil::StripOriginalEntityAttrib(coedge);
    EXPECT_EQ(Count<TQxOriginalTopologyAttrib>(edges[5]), 0);
    KRVTQxSplitNameUtil::StripOriginalEntityAttrib(faces[0]);
    EXPECT_EQ(Counts<TQxOriginalTopologyAttrib>(), Each(0));
}

TEST_F(SplitNameUtil, StripAllToolRelatedKeepsSketchIds) {
    KRVTQxSplitNameUtil::AddToolBodyAttrib(body);
    KRVTQxSplitNameUtil::AddEntitySketchIdAttrib(body, 7);
    KRVTQxSplitNameUtil::AddOriginalEntityAttrib(faces[0]);
    KRV::api_bracket([&] { new TQxSplitTopologyAttrib(faces[1], KRVTQxEmbeddedName(4)); });
    // An ordinary name, put there to prove that the broad stripper leaves names alone.
    auto* name = new TestSameKindTag(faces[2], Id(3), 1);
    KRVTQxSplitNameUtil::StripAllToolRelatedAttrib(nullptr);
    KRVTQxSplitNameUtil::StripAllToolRelatedAttrib(body);
    EXPECT_EQ(Counts<TQxToolBodyEntityAttrib>(), Each(0));
    EXPECT_EQ(Counts<TQxOriginalTopologyAttrib>(), Each(0));
    // Checked on the one face that got a split marker, which was made directly and not through a
    // helper.
    EXPECT_EQ(Count<TQxSplitTopologyAttrib>(faces[1]), 0);
    EXPECT_EQ(Counts<TQxEntitySketchIdAttrib>(), Each(1, false));
    EXPECT_EQ(TQxNameTagAttrib::FindOn(faces[2]), name);
    // The first split marker is already gone, so another is needed to test the stripper for this
    // kind alone.
    KRV::api_bracket([&] { new TQxSplitTopologyAttrib(faces[1], KRVTQxEmbeddedName(4)); });
    KRVTQxSplitNameUtil::StripSplitTopAttrib(body);
    EXPECT_EQ(Count<TQxSplitTopologyAttrib>(faces[1]), 0);
}

TEST_F(SplitNameUtil, FindFacesWithToolBodyAttrib) {
    // Face 4 is marked before face 1, yet 1 is expected first: the result follows the order of the
    // body's faces, not that of marking. The marked edge must not contribute a face.
    KRVTQxToolBodyEntityAttrib_xs::CreateToolBodyEntityAttrib(faces[4]);
    KRVTQxToolBodyEntityAttrib_xs::CreateToolBodyEntityAttrib(faces[1]);
    KRVTQxToolBodyEntityAttrib_xs::CreateToolBodyEntityAttrib(edges[0]);
    // Starts with more entries than will be found, so the two faces expected below show that a
    // successful search replaces the content; a null body leaves it as it is.
    std::vector<FACE*> found{faces[0], faces[0], faces[0]};
    KRVTQxSplitNameUtil::FindFacesWithToolBodyAttrib(nullptr, found);
    EXPECT_EQ(found.size(), 3u);  // untouched
    KRVTQxSplitNameUtil::FindFacesWithToolBodyAttrib(body, found);
    EXPECT_EQ(found, (std::vector<FACE*>{faces[1], faces[4]}));
}

TEST_F(SplitNameUtil, GetLatFaceByProfileNumber) {
    new TQxGenTagAttrib(faces[1], Id(2), Tag(7, 1, 0x4));
    new TQxSweepGenTagAttrib(faces[3], Id(2), Tag(9, 1, 0x4), 1);
    // Carries profile number 11, but an ordered generated tag is not considered in the search, so
    // 11 is not found although 7 and 9 are.
    new TQxOrderedGenTagAttrib(faces[4], Id(2), std::vector<KRVTQxOrderedGenTag>{KRVTQxOrderedGenTag(Tag(11, 1, 0x4), KRVTQxOrderCountData(1, 1))});
    struct Case {
        std::uint32_t number;
        FACE* expected;  // null: none
    };
    const Case cases[] = {{7, faces[1]}, {9, faces[3]}, {11, nullptr}, {12, nullptr}};
    for (const Case& c : cases) {
        // Preset to a face that no case expects, so the check can tell an output that was left
        // untouched from one that was set.
        FACE* face = faces[5];
        EXPECT_EQ(KRVTQxSplitNameUtil::GetLatFace(body, c.number, face), c.expected != nullptr) << c.number;
        EXPECT_EQ(face, c.expected != nullptr ? c.expected : faces[5]) << c.number;
    }
}

TEST_F(SplitNameUtil, IsSplitFacesComparesTheFirstNames) {
    new TestSameKindTag(faces[0], Id(2), 1);
    new TestSameKindTag(faces[1], Id(2), 1);
    new TestSameKindTag(faces[2], Id(2), 2);
    struct Case {
        FACE *a, *b;
        bool same;
    };
    // Two faces without names count as the same and a named one never matches an unnamed one. With
    // names, both the identifier and the number must agree: Id(2) with 1 against Id(2) with 2 is
    // different.
    const Case cases[] = {{faces[4], faces[5], true},  {faces[0], faces[5], false}, {faces[5], faces[0], false},
                          {faces[0], faces[1], true},  {faces[0], faces[2], false}, {nullptr, faces[5], false},
                          {faces[5], nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(KRVTQxSplitNameUtil::IsSplitFaces(c.a, c.b), c.same);
}

TEST_F(SplitNameUtil, ToolBodyView) {
    EXPECT_FALSE(KRVTQxToolBodyEntityAttrib_xs::CreateToolBodyEntityAttrib(nullptr));
    ASSERT_TRUE(KRVTQxToolBodyEntityAttrib_xs::CreateToolBodyEntityAttrib(faces[0]));
    // A second mark on the same face is accepted; the strip checks at the end depend on there
    // being two.
    ASSERT_TRUE(KRVTQxToolBodyEntityAttrib_xs::CreateToolBodyEntityAttrib(faces[0]));
    EXPECT_TRUE(KRVTQxToolBodyEntityAttrib_xs::HasToolBodyTag(faces[0]));
    EXPECT_FALSE(KRVTQxToolBodyEntityAttrib_xs::HasToolBodyTag(faces[1]));
    EXPECT_FALSE(KRVTQxToolBodyEntityAttrib_xs::HasToolBodyTag(nullptr));

    KRVTQxToolBodyEntityAttrib_xs view(TQxToolBodyEntityAttrib::FindOn(faces[0]));
    EXPECT_FALSE(view.IsNULL());
    EXPECT_TRUE(KRVTQxToolBodyEntityAttrib_xs(nullptr).IsNULL());
    EXPECT_TRUE(KRVTQxToolBodyEntityAttrib_xs().IsNULL());

    EXPECT_FALSE(KRVTQxToolBodyEntityAttrib_xs::Strip(static_cast<FACE*>(nullptr)));
    EXPECT_FALSE(KRVTQxToolBodyEntityAttrib_xs::Strip(static_cast<BODY*>(nullptr)));
    EXPECT_TRUE(KRVTQxToolBodyEntityAttrib_xs::Strip(faces[0]));
    // Stripping a face takes away one mark per call, so one of the two is left; the call on the
    // body then clears the rest.
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(faces[0]), 1);
    EXPECT_TRUE(KRVTQxToolBodyEntityAttrib_xs::Strip(body));
    EXPECT_EQ(Count<TQxToolBodyEntityAttrib>(faces[0]), 0);
}

namespace {

// A host that makes the lines it is asked for and remembers the orientation curves it is
// handed.
class LineHost : public TQxRecordingHost {
public:
    CURVE* make_line(const PdGePoint3d& point, const PdGeVector3d& direction, ENTITY* owner) override {
        // The base call is made only so that the request is recorded for CallCount; its result is
        // dropped and a real line is returned instead.
        TQxRecordingHost::make_line(point, direction, owner);
        // The pointer is stored and returned in one step, so a test can check that the very same
        // line arrives elsewhere.
        return made = new STRAIGHT(straight({point.x, point.y, point.z}, {direction.x, direction.y, direction.z}));
    }
    void SetFeatureOrientationCurve(BODY* body, const std::vector<FACE*>& excluded, CURVE* curve) override {
        TQxRecordingHost::SetFeatureOrientationCurve(body, excluded, curve);
        given = curve;
        excludedCount = excluded.size();
    }
    CURVE* made = nullptr;
    CURVE* given = nullptr;
    // Starts at a number that no call here produces, so the 0 expected later proves that the host
    // was really handed an empty list.
    std::size_t excludedCount = 99;
};

class SplitNameUtilCurves : public SplitNameUtil {
protected:
    void SetUp() override {
        SplitNameUtil::SetUp();
        // The old callbacks are removed before the new host is installed. Both host and lines then
        // point to the same object, lines giving access to the members of LineHost.
        TagUtil::delete_tag_callbacks();
        lines = new LineHost;
        host = lines;
        TagUtil::set_tag_callbacks(lines);
    }
    LineHost* lines = nullptr;
};

} // namespace

TEST_F(SplitNameUtilCurves, OrientationAndProfileLinesGoWhereTheAttributeIs) {
    FACE* oriented = static_cast<FACE*>(faces[0]);
    FACE* plain = static_cast<FACE*>(faces[1]);
    auto* orientation = new STRAIGHT(straight({0, 0, 0}, {0, 0, 1}));
    KRV::api_bracket([&] { new TQxFeatureOrientationAttrib(oriented, orientation); });
    EXPECT_EQ(KRVTQxSplitNameUtil::GetFeatureOrientationCurve(oriented), orientation);
    // A face without the attribute and a null face both answer null, so a caller need not test for
    // the attribute first.
    EXPECT_EQ(KRVTQxSplitNameUtil::GetFeatureOrientationCurve(plain), nullptr);
    EXPECT_EQ(KRVTQxSplitNameUtil::GetFeatureOrientationCurve(nullptr), nullptr);

    // The body's orientation line: the host makes it and is handed it, no face excluded.
    EXPECT_FALSE(KRVTQxSplitNameUtil::SetFeatureOrientCurve(nullptr, {0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(KRVTQxSplitNameUtil::SetFeatureOrientCurve(body, {1, 2, 3}, {0, 1, 0}));
    ASSERT_NE(lines->made, nullptr);
    EXPECT_EQ(lines->given, lines->made);
    EXPECT_EQ(lines->excludedCount, 0u);
    lines->made->lose();  // this host keeps none of the lines it is handed

    // A profile line only for a face that has the attribute; none is made for another face.
    lines->made = nullptr;
    // True although no line is made: a face without the attribute counts as nothing to do, while a
    // null face at the end of the test is refused.
    EXPECT_TRUE(KRVTQxSplitNameUtil::SetProfilePositionCurve(plain, {0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(lines->made, nullptr);
    // The single request counted here is the one for the body's orientation line, so the plain
    // face did not even ask the host for a line.
    EXPECT_EQ(lines->CallCount("make_line"), 1u);
    ASSERT_TRUE(KRVTQxSplitNameUtil::SetProfilePositionCurve(oriented, {0, 0, 0}, {1, 0, 0}));
    ASSERT_NE(lines->made, nullptr);
    // The attribute must hold the same line that the host made, which ties the request to the
    // place where the curve is stored.
    EXPECT_EQ(TQxFeatureOrientationAttrib::FindOn(oriented)->GetProfilePositionCurve(), lines->made);
    EXPECT_FALSE(KRVTQxSplitNameUtil::SetProfilePositionCurve(nullptr, {0, 0, 0}, {1, 0, 0}));
}
