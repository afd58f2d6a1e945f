/*
 * Checks which ids the boundary-patch tag builders put on faces, edges and vertices of a small
 * test block. The tests prepare names, generated tags and sketch marks, then drive the builders by
 * one of four routes: making carriers, replaying annotation records in a pass, tagging one patch
 * face directly, or tagging the vertices where the patch meets its side faces. Results are read
 * back from the boundary-patch tags and flattened into tuples for comparison. Preparations are
 * credited to an earlier feature and results to the current one, so the two can be told apart on
 * one entity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "attributes/BPatchTagAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "builders/facemod/TagBldrBoundaryPatch.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "tests/builders/facemod/TagBldrMoldFixture.h"

namespace {

using namespace faceedit_test;
using tqx_testkit::Tag;

// An id as (kind, profile, path, flags, name).
using IdParts = std::tuple<int, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
// A template because both split-carrier ids and boundary-patch ids are compared, and they offer
// the same getters. A null id flattens to five zeros.
template <class Id>
IdParts PartsOf(const Id& id) {
    const KRVTQxGenTag t = id.GetGenTag();
    return {int(id.GetEntityType()), t.GetProfileNumber(), t.GetPathNumber(), t.GetFlags(), id.GetProgenitorName().NameCookie()};
}

// The unit block with its top face as the patch; a free closed edge (one vertex) for the
// closed-profile rules. Node ids convert to path numbers by adding 100.
class BoundaryPatchTest : public FaceEditTest {
public:
    // The base SetUp runs first because the node-id rule needs its host. Using loopVertex for both
    // ends is what makes the edge closed.
    void SetUp() override {
        FaceEditTest::SetUp();
        host->SetNodeIdRule([](std::uint32_t n) { return n + 100; });
        Made([&] {
            loopVertex = KRV::make_vertex({5, 0, 0});
            loop = new EDGE(loopVertex, loopVertex, new STRAIGHT(KRV::position(5, 0, 0), KRV::vector3d(1, 0, 0)), 0, 1);
        });
    }
    // The loop is not part of the block, so it is removed here: the edge before the vertex it
    // points to, and both before the base fixture is torn down.
    void TearDown() override {
        Made([&] { loop->lose(); loopVertex->lose(); });
        FaceEditTest::TearDown();
    }
    // A fresh bench (taper_test::TaperTest::Fresh) with the node-id rule and a bare closed edge.
    void FreshPatch() {
        Fresh();
        host->SetNodeIdRule([](std::uint32_t n) { return n + 100; });
        // The loop outlives a change of bench, so attributes left on it by the previous case have
        // to be stripped, or they would decide the next case's id.
        KRV::api_bracket([&] {
            RemoveAll(loop);
            RemoveAll(loopVertex);
        });
    }
    // Credited to the earlier feature, so a search for OurFeature's generated tags finds just what
    // the builder made.
    void Gen(ENTITY* e, const KRVTQxGenTag& t) {
        Made([&] { new TQxGenTagAttrib(e, EarlierFeature(), t); });
    }
    void Sketch(ENTITY* e, std::uint32_t id) {
        Made([&] { new TQxEntitySketchIdAttrib(e, id); });
    }
    // A missing tag also returns five zeros, the same as a null id. The failed expectation is what
    // tells the two apart.
    static IdParts IdOf(const ENTITY* e) {
        const TQxBPatchTagAttrib* t = TQxBPatchTagAttrib::FindLeafOn(e);
        EXPECT_NE(t, nullptr);
        return t == nullptr ? IdParts{} : PartsOf(t->GetProgenitor());
    }
    // The id is independent of the owner e and of its name, so a test can see that the builder
    // reads the carrier and not the entity it hangs on.
    ATTRIB_TAG* SplitCarrier(ENTITY* e, const KRVTQxSplitProgenitorId& id) {
        ATTRIB_TAG* c = nullptr;
        Made([&] { c = new TQxAttribTagSplitProgenitor(e, id, nullptr, nullptr, false); });
        return c;
    }

    VERTEX* loopVertex = nullptr;
    EDGE* loop = nullptr;
};

TEST_F(BoundaryPatchTest, CarriersHoldTheSketchTagOrTheName) {
    struct Case {
        const char* what;
        std::function<ENTITY*(BoundaryPatchTest&)> arrange;
        IdParts id;
        // Whether the payload must hold the edge's curve. Set it just for cases that arrange an
        // edge, since the check casts the entity to EDGE.
        bool curve;
    };
    const Case cases[] = {
        {"a marked edge with a generated tag: the sketch's path",
         [](BoundaryPatchTest& t) -> ENTITY* {
             // Sketch id 7 becomes path 7 + 100 = 107 and replaces the generated tag's path 9;
             // profile 3 and flags 0x2 are kept.
             t.Sketch(t.edges[0], 7);
             t.Gen(t.edges[0], Tag(3, 9, 0x2));
             return t.edges[0];
         },
         {2, 3, 107, 0x2, 0}, true},
        {"the closed edge's marked vertex: the edge's tag as a closed-profile vertex",
         [](BoundaryPatchTest& t) -> ENTITY* {
             // The vertex has no generated tag of its own, so profile 4 and path 9 come from the
             // closed edge. The flags 0x100 are replaced by 0x2000001, and sketch id 7 does not
             // show up in the path.
             t.Sketch(t.loopVertex, 7);
             t.Gen(t.loop, Tag(4, 9, 0x100));
             return t.loopVertex;
         },
         {1, 4, 9, 0x2000001, 0}, false},
        {"a marked vertex without tags: a null id",
         [](BoundaryPatchTest& t) -> ENTITY* {
             // The sketch mark rules out falling back on the name: with no generated tag to use,
             // the id stays null.
             t.Sketch(t.vertices[0], 7);
             return t.vertices[0];
         },
         {0, 0, 0, 0, 0}, false},
        {"an unmarked face by its name", [](BoundaryPatchTest& t) -> ENTITY* { return t.faces[1]; }, {3, 0, 0, 0, 12}, false},
        {"an unmarked edge", [](BoundaryPatchTest& t) -> ENTITY* { return t.edges[1]; }, {2, 0, 0, 0, 22}, true},
        {"an unmarked vertex: kind 0", [](BoundaryPatchTest& t) -> ENTITY* { return t.vertices[1]; }, {0, 0, 0, 0, 42}, false},
        {"an unnamed edge: still a carrier",
         [](BoundaryPatchTest& t) -> ENTITY* {
             // Cookie 0 means no name. The id is then null, yet the carrier is made and still
             // holds the curve.
             t.names.names[t.edges[1]] = N(0);
             return t.edges[1];
         },
         {0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases arrange the same edges, so each needs a bench without the marks and
        // carriers of the one before.
        FreshPatch();
        ENTITY* e = c.arrange(*this);
        std::unique_ptr<TQxProgenitorBldrBoundaryPatch> b(TQxTagBldrBoundaryPatch::CreateProgenitorBldr(&names));
        ATTRIB_TAG* made = nullptr;
        Made([&] { made = b->make_progenitor_tag(e); });
        ASSERT_TRUE(TQxAttribTagSplitProgenitor::is_this(made));
        const auto& payload = static_cast<TQxAttribTagSplitProgenitor*>(made)->fields();
        EXPECT_EQ(PartsOf(payload.m_id), c.id);
        // Compares pointers: the carrier refers to the edge's own curve, not to an equal copy.
        EXPECT_EQ(payload.m_curve, c.curve ? static_cast<EDGE*>(e)->geometry() : nullptr);
        EXPECT_EQ(payload.m_surface, nullptr);
        ATTRIB_TAG* copy = nullptr;
        // Copying is given just the entity, so it runs while the carrier made above is still
        // attached.
        Made([&] { copy = b->copy_progenitor_tag(e); });
        ASSERT_TRUE(TQxAttribTagSplitProgenitor::is_this(copy));
        EXPECT_EQ(PartsOf(static_cast<TQxAttribTagSplitProgenitor*>(copy)->fields().m_id), c.id);
        Made([&] { copy->lose(); made->lose(); });
    }
    std::unique_ptr<TQxProgenitorBldrBoundaryPatch> none(TQxTagBldrBoundaryPatch::CreateProgenitorBldr(nullptr));
    std::unique_ptr<TQxProgenitorBldrBoundaryPatch> named(TQxTagBldrBoundaryPatch::CreateProgenitorBldr(&names));
    // Null is a normal result: without a source of names, or for a coedge or a body, no carrier is
    // made.
    EXPECT_EQ(none->make_progenitor_tag(edges[0]), nullptr);
    EXPECT_EQ(named->make_progenitor_tag(edges[0]->coedge()), nullptr);
    EXPECT_EQ(named->make_progenitor_tag(body), nullptr);
}

TEST_F(BoundaryPatchTest, RecordsNameWhatThePatchReports) {
    // Path 0 differs from the carrier's path 7 and path 7 equals it, which changes the expected
    // edge id. Scope 1 is the one in which the builder acts.
    for (std::uint32_t path : {0u, 7u})
        for (KRVTQ::KRVHVxTaggingScope scope : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "path " << path << " scope " << scope);
            FreshPatch();
            // The old name and the generated tag are there to be removed by the pass.
            OldName(faces[1]);
            Gen(faces[1], Tag(1, 1, 4));
            OldName(edges[0]);
            const KRVTQxSplitProgenitorId edgeId(Tag(5, 7, 0x100), N(33), KRVTQxSplitProgenitorId::eEdge);
            // The carrier holds an edge id, but the record is on a face: the face must end up with
            // a null id and not inherit name 33.
            RecordOf<NPatchProgenitor>(faces[1], 0, {SplitCarrier(edges[4], edgeId)}, {});
            // The edge is named from its second record: the first carries a name carrier,
            // another class's record comes between.
            RecordOf<NPatchProgenitor>(edges[0], 0, {Carrier(edges[5], 34)}, {});
            RecordOf<TaperProgenitor>(edges[0], 0, {SplitCarrier(edges[5], edgeId)}, {});
            RecordOf<NPatchProgenitor>(edges[0], 0, {SplitCarrier(edges[5], edgeId)}, {});
            // A usable carrier that comes too late: the edge is already named by the record before
            // it, so name 35 must not appear among the used names.
            RecordOf<NPatchProgenitor>(edges[0], 0, {SplitCarrier(edges[6], KRVTQxSplitProgenitorId(N(35), KRVTQxSplitProgenitorId::eEdge))}, {});
            RecordOf<NPatchProgenitor>(vertices[0], 0, {SplitCarrier(edges[6], KRVTQxSplitProgenitorId())}, {});
            // Taken after all records are made, so that any difference found later comes from the
            // pass itself.
            const TQxNameSnapshot before = Snapshot();
            TQxTagBldrBoundaryPatch_01 b(scope, OurFeature(), &names, path);
            EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()));
            // In the other scope the pass still reports success but must leave the model as it
            // was.
            if (scope != 1) {
                EXPECT_EQ(TQxSnapshotDifference(before, Snapshot()), "");
                continue;
            }
            EXPECT_EQ(IdOf(faces[1]), (IdParts{0, 0, 0, 0, 0}));
            EXPECT_EQ(tqx_testkit::TagsOf<TQxNameTagAttrib>(faces[1]).size(), 1u) << "older names gone";
            EXPECT_EQ(TQxGenTagAttrib::FindOn(faces[1]), nullptr);
            // Profile 5, flags 0x100 and name 33 come straight from the carrier. Its path 7 is
            // kept when the builder's path is 0 and becomes 0 when the builder's path is also 7.
            EXPECT_EQ(IdOf(edges[0]), (IdParts{2, 5, path == 7 ? 0u : 7u, 0x100, 33}));
            EXPECT_EQ(tqx_testkit::TagsOf<TQxNameTagAttrib>(edges[0]).size(), 1u);
            EXPECT_EQ(IdOf(vertices[0]), (IdParts{0, 0, 0, 0, 0})) << "a null id still names";
            EXPECT_EQ(Used(), (Names{N(33)}));
            EXPECT_EQ(TableMismatch(), "");
        }
}

TEST_F(BoundaryPatchTest, PatchFaceIsTaggedDirectly) {
    KRVTQxFeatureIdentifier feature = OurFeature();
    TQxTagBldrBoundaryPatch root(0, OurFeature(), &names);
    Gen(faces[2], Tag(1, 1, 4));
    // The call returns true for all three, including the face that already has a tag and the edge,
    // where it does nothing. Success therefore doesn't mean that a tag was made.
    for (ENTITY* e : {static_cast<ENTITY*>(faces[1]), static_cast<ENTITY*>(faces[2]), static_cast<ENTITY*>(edges[0])})
        EXPECT_TRUE(TQxTagBldrBoundaryPatch::s_TagBoundaryPatchFace(&root, feature, e, 5));
    const std::vector<TQxGenTagAttrib*> made = tqx_testkit::TagsOf<TQxGenTagAttrib>(faces[1], OurFeature());
    ASSERT_EQ(made.size(), 1u);
    // The 5 passed in leaves no trace in this tag; in version 01 below it becomes a path number.
    EXPECT_EQ(made[0]->GetGenTag(), Tag(0, 0, 4));
    EXPECT_TRUE(tqx_testkit::TagsOf<TQxGenTagAttrib>(faces[2], OurFeature()).empty()) << "already tagged";
    EXPECT_EQ(TQxGenTagAttrib::FindOn(edges[0]), nullptr) << "faces only";
    // A null builder is the case reported as a failure.
    EXPECT_FALSE(TQxTagBldrBoundaryPatch::s_TagBoundaryPatchFace(nullptr, feature, faces[1], 5));

    // Version 01 re-tags the face and its edges and vertices from their generated tags.
    FACE* patch = faces[1];
    const std::vector<EDGE*> patchEdges = TQxListed<EDGE>(patch, api_get_edges);
    const std::vector<VERTEX*> patchVertices = TQxListed<VERTEX>(patch, api_get_vertices);
    Gen(patchEdges[0], Tag(6, 1, 0x2));
    Gen(patchVertices[0], Tag(7, 1, 0x1));
    Gen(patchVertices[1], Tag(8, 1, 0x1));
    // Even a boundary-patch tag with a null id must keep the vertex from being tagged again.
    Made([&] { new TQxBPatchTagAttrib(patchVertices[1], EarlierFeature(), KRVTQxBPatchProgenitorId()); });
    TQxTagBldrBoundaryPatch_01 b(0, OurFeature(), &names, 0);
    EXPECT_TRUE(TQxTagBldrBoundaryPatch::s_TagBoundaryPatchFace(&b, feature, patch, 5));
    EXPECT_EQ(TQxGenTagAttrib::FindOn(patch), nullptr);
    EXPECT_EQ(IdOf(patch), (IdParts{0, 0, 0, 0, 0}));
    // Profile 6 and flags 0x2 are kept, while path 1 is replaced by the 5 passed in, put through
    // the node-id rule: 5 + 100 = 105.
    EXPECT_EQ(IdOf(patchEdges[0]), (IdParts{2, 6, 105, 0x2, 0}));
    EXPECT_EQ(TQxGenTagAttrib::FindOn(patchEdges[0]), nullptr);
    EXPECT_EQ(IdOf(patchVertices[0]), (IdParts{1, 7, 105, 0x1, 0}));
    EXPECT_NE(TQxGenTagAttrib::FindOn(patchVertices[1]), nullptr) << "a boundary-patch tag already: left alone";
    EXPECT_EQ(TQxBPatchTagAttrib::FindLeafOn(patchEdges[1]), nullptr) << "no generated tag";
    EXPECT_EQ(TableMismatch(), "");
}

// The top face is the patch; each top corner meets two side faces (front 0, back 1, left
// 2, right 3). Front and left carry tag A, back and right tag B, so the corners (0, 3) and
// (1, 2) have equal tags.
class IntersectTest : public BoundaryPatchTest {
public:
    void SetUp() override {
        BoundaryPatchTest::SetUp();
        const KRVTQxGenTag a = Tag(1, 9, 4), b = Tag(2, 9, 4);
        for (int i = 0; i < 4; ++i) Gen(Side(i), i == 0 || i == 2 ? a : b);
        for (int i = 0; i < 4; ++i) {
            // The attribute holds its own copy of the curve (the host's, in its partition).
            Made([&] {
                auto* given = new STRAIGHT(KRV::position(0, 0, 1), KRV::vector3d(1, 0, 0));
                // The host's answers are looked up by curve pointer, so the attribute's copy is
                // collected here; an answer set for the given curve would not be found.
                curves.push_back((new TQxFeatureOrientationAttrib(Side(i), nullptr, given))->GetProfilePositionCurve());
            });
            // The range turns a curve parameter into a fraction: with 0 to 2, an answer of 1.6
            // gives u = 1.6 / 2 = 0.8.
            host->AnswerFor("param_range_curve", curves.back(), PdGeInterval(0, 2));
        }
    }
    // The corner of two sides.
    VERTEX* Corner(int i, int j) const {
        // Just the top face's own vertices are searched. One touching both sides is their corner;
        // opposite sides share none and give null.
        for (VERTEX* v : TQxListed<VERTEX>(sides->top, api_get_vertices)) {
            const std::vector<FACE*> around = TQxListed<FACE>(v, api_get_faces);
            if (std::count(around.begin(), around.end(), Side(i)) && std::count(around.begin(), around.end(), Side(j))) return v;
        }
        return nullptr;
    }
    // Record i of the corner: (tag profile number, order, count, u).
    static std::tuple<std::uint32_t, std::int32_t, std::int32_t, double> Record(const VERTEX* v, std::size_t i) {
        const TQxBPatchTagAttrib* t = TQxBPatchTagAttrib::FindLeafOn(v);
        EXPECT_NE(t, nullptr);
        // A missing record reads as all zeros. The full tuples that the tests compare with each
        // have a non-zero part, so it can't pass for one of them.
        if (t == nullptr || t->fields().m_vertices.size() <= i) return {};
        const KRVTQxBPatchVertexProgenitorId& r = t->fields().m_vertices[i];
        return {r.GetGenTag().GetProfileNumber(), r.GetUOrderCount().Order(), r.GetUOrderCount().Count(), r.GetUParameter()};
    }
    // Entry i is the curve held by the orientation attribute of Side(i), which the answers set in
    // the tests rely on. The pointers are not owned here.
    std::vector<CURVE*> curves;
};

TEST_F(IntersectTest, EqualCornersAreOrderedByTheirPlaceOnTheProfile) {
    // Record 0 (tag A) of corner (1, 2) lies at 0.8 on the left face, of corner (0, 3) at
    // 0.3 on the front face; record 1 (tag B) of both at the same place.
    host->AnswerFor("param_curve", curves[2], 1.6);
    host->AnswerFor("param_curve", curves[0], 0.6);
    // Back and right both give 1.0 / 2 = 0.5, so the tag B records can't tell the two corners
    // apart.
    host->AnswerFor("param_curve", curves[1], 1.0);
    host->AnswerFor("param_curve", curves[3], 1.0);
    EXPECT_TRUE(TQxTagBldrBoundaryPatch_01::s_TagIntersectVertices(OurFeature(), sides->top, 3));
    VERTEX* c12 = Corner(1, 2);
    VERTEX* c03 = Corner(0, 3);
    // Of the two corners with equal tags, 0.3 comes first and 0.8 second: this one is 2 of 2, the
    // other 1 of 2.
    EXPECT_EQ(Record(c12, 0), std::make_tuple(1u, 2, 2, 0.8));
    EXPECT_EQ(Record(c03, 0), std::make_tuple(1u, 1, 2, 0.3));
    // With equal u values there is no order to give, so order and count both stay 0.
    EXPECT_EQ(Record(c12, 1), std::make_tuple(2u, 0, 0, 0.5));
    EXPECT_EQ(Record(c03, 1), std::make_tuple(2u, 0, 0, 0.5));
    // Records sorted by tag, path from the call, flag word 2; alone in its class, no order.
    const TQxBPatchTagAttrib* t = TQxBPatchTagAttrib::FindLeafOn(Corner(0, 2));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->fields().m_vertices.size(), 2u);
    // Here the 3 passed in is the path as it stands; the node-id rule would have made it 103.
    // Front and left share tag A, so both records carry profile 1.
    EXPECT_EQ(t->fields().m_vertices[0].GetGenTag(), Tag(1, 3, 2));
    EXPECT_EQ(t->fields().m_vertices[1].GetGenTag(), Tag(1, 3, 2));
    EXPECT_EQ(std::get<1>(Record(Corner(0, 2), 0)), 0);
    const TQxBPatchTagAttrib* bothB = TQxBPatchTagAttrib::FindLeafOn(Corner(1, 3));
    ASSERT_NE(bothB, nullptr);
    EXPECT_EQ(bothB->fields().m_vertices[0].GetGenTag(), Tag(2, 3, 2));
    // The tag's own id is null: what identifies the corner is its list of records.
    EXPECT_EQ(PartsOf(t->GetProgenitor()), (IdParts{0, 0, 0, 0, 0}));
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(IntersectTest, ParametersAndSkippedVertices) {
    // Front loses its curve, left its generated tag, back's range is shorter than its
    // tolerance; the closed edge's vertex and a tagged vertex are listed with the patch's.
    Made([&] {
        TQxFeatureOrientationAttrib::FindOn(Side(0))->lose();
        TQxGenTagAttrib::FindOn(Side(2))->lose();
    });
    // The length 1e-13 is below the tolerance 1e-12. Dividing 0.25 by it would give 2.5e12, so the
    // parameter must be used undivided.
    host->AnswerFor("param_range_curve", curves[1], PdGeInterval(0, 1e-13, 1e-12));
    host->AnswerFor("param_curve", curves[1], 0.25);
    host->AnswerFor("param_curve", curves[2], 1.5);
    VERTEX* c02 = Corner(0, 2);
    VERTEX* c12 = Corner(1, 2);
    VERTEX* tagged = Corner(1, 3);
    // A vertex with a generated tag of its own is skipped, although it is a proper corner of the
    // patch.
    Gen(tagged, Tag(9, 9, 1));
    // The untagged side after a tagged one: it must not take that tag.
    host->AnswerFor("get_all_faces", c12, std::vector<FACE*>{Side(1), Side(2), sides->top});
    std::vector<VERTEX*> listed = TQxListed<VERTEX>(sides->top, api_get_vertices);
    // The closed edge's vertex has no side faces to make records from, so it must come out
    // untagged even when listed.
    listed.push_back(loopVertex);
    host->AnswerFor("get_all_vertices", sides->top, listed);
    EXPECT_TRUE(TQxTagBldrBoundaryPatch_01::s_TagIntersectVertices(OurFeature(), sides->top, 3));
    EXPECT_EQ(TQxBPatchTagAttrib::FindLeafOn(loopVertex), nullptr);
    EXPECT_EQ(TQxBPatchTagAttrib::FindLeafOn(tagged), nullptr);
    // Corner (0, 2): left has no tag (the null tag first), front no curve (u 0).
    EXPECT_EQ(Record(c02, 0), std::make_tuple(0u, 0, 0, 0.75));
    // Front still has tag A but no curve to measure on, which gives u = 0 and not a missing
    // record.
    EXPECT_EQ(Record(c02, 1), std::make_tuple(1u, 0, 0, 0.0));
    EXPECT_EQ(Record(c12, 0), std::make_tuple(0u, 0, 0, 0.75));
    EXPECT_EQ(Record(c12, 1), std::make_tuple(2u, 0, 0, 0.25)) << "u = t: the range is within its tolerance";
}

TEST_F(IntersectTest, FailedPassesChangeNothing) {
    host->AnswerFor("param_curve", curves[2], 1.6);
    host->AnswerFor("param_curve", curves[0], 0.6);
    // The lambda is run again for each failure, so it has to work from the same starting model
    // each time.
    bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        return TQxTagBldrBoundaryPatch_01::s_TagIntersectVertices(OurFeature(), sides->top, 3);
    });
    // Order 2 comes from 0.8 against 0.3. It shows that a pass got through in the end, so the
    // sweep did more than compare failures.
    EXPECT_EQ(std::get<1>(Record(Corner(1, 2), 0)), 2);
}

} // namespace
