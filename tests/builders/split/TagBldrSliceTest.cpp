/*
 * Covers the two ways in which slice tags are made. In the first, Cut joins two carriers and a
 * made entity into an annotation, and Run hands a list of these to a TQxTagBldrSlice of the wanted
 * scope, which tags and then ranks. In the second, List registers sweep-intersect records for an
 * entity and TQxTagBldrSlice_01 reads those instead. In both, the first carrier supplies the blank
 * id and the second the tool id, while curve places come from the annotation path alone. Undo and
 * failing kernel calls are checked against the host's own table.
 */
#include <algorithm>

#include "attributes/GenTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "testkit/ModelNames.h"
#include "tests/builders/split/SliceTestFixture.h"

using namespace slice_test;

namespace {

// The ids the carriers hold. Name 11 is also what the bench gives faces[0], so the marks and the
// reported names can be compared with it.
const Id c_blank(N(11), Id::eFace);
const Id c_tool(N(6), Id::eEdge);

class SliceAnnotationTest : public SliceTest {
protected:
    // The order of the inputs matters: the first carrier gives the blank id and the blank's
    // places, the second those of the tool. The second input and the made entity may be null.
    IMPRINT_ANNOTATION* Cut(ENTITY* a, ENTITY* b, ENTITY* made) { return bench->Imprint(a, b, made); }
    // Builds a new builder for each call, so nothing gathered in one run can take part in the
    // ranking of the next.
    bool Run(KRVTQ::KRVHVxTaggingScope scope, const std::vector<ENTITY*>& annotations) {
        TQxTagBldrSlice builder(scope, feature, &bench->names);
        return KRVTQxTagBuilder::s_ProcessAnnotations(&builder, annotations);
    }
    // Keeps the order of reporting and the repeats, so a test can tell which tag asked for which
    // name.
    std::vector<std::uint32_t> Used() const {
        std::vector<std::uint32_t> out;
        for (const auto& n : host->UsedNames()) out.push_back(n.NameCookie());
        return out;
    }
};

TEST_F(SliceAnnotationTest, ScopeOneTagsWithBothIdsAndThePlacesOfTheCarriersCurves) {
    CURVE* x = AlongX();
    CURVE* y = AlongY();
    VERTEX* v = bench->FreeVertex({0.25, 0.75, 0});
    VERTEX* flagged = bench->FreeVertex({0.5, 0.5, 0});
    EDGE* e = bench->FreeEdge({0, 0, 0}, {1, 0, 0});
    ENTITY* a = bench->Carrier(bench->faces[0], c_blank, x, y);
    ENTITY* b = bench->Carrier(bench->toolEdge, c_tool, y);
    // Same blank id and curve as the first carrier, but with the flag set to 2. The id is still
    // used; the curve is not.
    ENTITY* aFlagged = bench->Carrier(bench->faces[1], c_blank, x, nullptr, 2);
    // Besides the vertices and the edge, the list holds a face and an annotation that made
    // nothing. Both must be passed over without failing the run.
    ASSERT_TRUE(Run(1, {Cut(a, b, v), Cut(a, b, e), Cut(aFlagged, b, flagged), Cut(a, b, bench->faces[2]),
                        Cut(a, b, nullptr)}));

    const auto* vt = TQxSliceVertexTagAttrib::FindLeafOn(v);
    ASSERT_NE(vt, nullptr);
    EXPECT_TRUE(vt->GetFeatureIdentifier().empty());
    EXPECT_EQ(vt->GetBlankProgenitorId(), c_blank);
    EXPECT_EQ(vt->GetToolProgenitorId(), c_tool);
    // The vertex at (0.25, 0.75) gets one place for each curve: x and y of the blank carrier, then
    // y of the tool carrier. The flagged vertex keeps only the tool's y, 0.5. The two vertices are
    // not ranked against each other, so each place stays 1 of 1.
    EXPECT_EQ(Places(v), (std::vector<Place>{{0.25, 1, 1}, {0.75, 1, 1}, {0.75, 1, 1}}));
    EXPECT_EQ(Places(flagged), (std::vector<Place>{{0.5, 1, 1}})) << "a flagged carrier lends no curves";

    const auto* et = TQxSliceEdgeTagAttrib::FindLeafOn(e);
    ASSERT_NE(et, nullptr);
    EXPECT_TRUE(et->GetFeatureIdentifier().empty());
    EXPECT_EQ(et->GetBlankProgenitorId(), c_blank);
    EXPECT_EQ(et->GetToolProgenitorId(), c_tool);
    EXPECT_EQ(TQxNameTagAttrib::FindOn(bench->faces[2]), nullptr) << "faces get nothing";
    // Blank and tool name for each of the three tagged entities. The face and the null entity
    // report none.
    EXPECT_EQ(Used(), (std::vector<std::uint32_t>{11, 6, 11, 6, 11, 6}));
}

TEST_F(SliceAnnotationTest, ScopeFifteenMarksWhatASliceCarrierFirstInputMadeAndOtherScopesNothing) {
    CURVE* x = AlongX();
    VERTEX* marked = bench->FreeVertex({0.4, 0, 0});
    EDGE* markedEdge = bench->FreeEdge({0, 1, 0}, {1, 1, 0});
    VERTEX* plain1 = bench->FreeVertex({0.4, 0, 1});
    VERTEX* plain2 = bench->FreeVertex({0.1, 0, 1});
    ENTITY* a = bench->Carrier(bench->faces[0], c_blank, x);
    ENTITY* b = bench->Carrier(bench->toolEdge, c_tool, x);
    // Consumed from a face, but not a slice carrier. Annotations that have it as their first input
    // take the ordinary tagging route in scope fifteen instead of the marking one.
    ENTITY* notSlice = bench->Consume(bench->faces[1]);
    ASSERT_NE(notSlice, nullptr);
    const std::vector<ENTITY*> annotations = {Cut(a, b, marked), Cut(a, b, markedEdge), Cut(notSlice, b, plain1),
                                              Cut(notSlice, b, plain2)};
    // Scope two runs first, while the entities are still bare, and must succeed without leaving a
    // tag or a mark.
    ASSERT_TRUE(Run(2, annotations));
    for (ENTITY* e : {static_cast<ENTITY*>(marked), static_cast<ENTITY*>(markedEdge), static_cast<ENTITY*>(plain1)}) {
        EXPECT_EQ(TQxNameTagAttrib::FindOn(e), nullptr);
        EXPECT_EQ(TQxContourMatchAttrib::FindOn(e), nullptr);
    }

    ASSERT_TRUE(Run(15, annotations));
    for (ENTITY* e : {static_cast<ENTITY*>(marked), static_cast<ENTITY*>(markedEdge)}) {
        const auto* m = TQxContourMatchAttrib::FindLeafOn(e);
        ASSERT_NE(m, nullptr);
        // The mark holds the name from the first carrier's id and no generic tag. The same entity
        // must not get a name tag as well, since marking takes the place of tagging here.
        EXPECT_EQ(m->GetKind(), 2u);
        EXPECT_EQ(m->GetName(), N(11));
        EXPECT_TRUE(m->GetGenTag().IsNull());
        EXPECT_EQ(TQxNameTagAttrib::FindOn(e), nullptr);
    }
    // Not numbered in this scope, though they share a group.
    EXPECT_EQ(Places(plain1), (std::vector<Place>{{0.4, 1, 1}}));
    // Both places come from the tool carrier's x curve. Had the two been ranked together, this one
    // would be 1 of 2 and the vertex at 0.4 would be 2 of 2.
    EXPECT_EQ(Places(plain2), (std::vector<Place>{{0.1, 1, 1}}));
    // The first input is no slice carrier and so has no id to give, which leaves the blank id
    // null.
    EXPECT_EQ(TQxSliceVertexTagAttrib::FindLeafOn(plain1)->GetBlankProgenitorId(), Id());
}

// Each vertex: its x along the shared first curve, and a y along a second curve when it
// has one; the places each gets.
TEST_F(SliceAnnotationTest, GroupsAreRankedPlaceByPlaceAmongTheTagsThatHoldThePlace) {
    struct Vertex {
        double x;
        bool second;
        double y;
        std::vector<Place> places;
    };
    struct Case {
        const char* what;
        std::vector<Vertex> vertices;
    };
    // Places read parameter, count, order. In the first case 0.1 comes first and the two at 0.4
    // follow in annotation order, as 2 and 3. In the second, only two vertices have a second
    // place, so 0.5 and 0.9 are ranked 1 and 2 of 2 there, while the first place still counts 3.
    // The third case shows that this holds when the first vertex is the one without it.
    const Case cases[] = {
        {"equal parameters take consecutive orders",
         {{0.4, false, 0, {{0.4, 3, 2}}}, {0.1, false, 0, {{0.1, 3, 1}}}, {0.4, false, 0, {{0.4, 3, 3}}}}},
        {"a tag without the second place is passed by there",
         {{0.3, true, 0.9, {{0.3, 3, 3}, {0.9, 2, 2}}},
          {0.2, false, 0, {{0.2, 3, 2}}},
          {0.1, true, 0.5, {{0.1, 3, 1}, {0.5, 2, 1}}}}},
        {"the first tag lacks the second place",
         {{0.2, false, 0, {{0.2, 3, 1}}},
          {0.5, true, 0.8, {{0.5, 3, 2}, {0.8, 2, 2}}},
          {0.6, true, 0.3, {{0.6, 3, 3}, {0.3, 2, 1}}}}},
        {"a vertex alone keeps its places", {{0.7, true, 0.2, {{0.7, 1, 1}, {0.2, 1, 1}}}}},
    };
    CURVE* x = AlongX();
    double z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves each case to a height of its own, which leaves the parameters along x and y
        // unchanged. The cases share the curve and the blank id, yet their counts do not add up
        // from one case to the next.
        z += 1;
        std::vector<ENTITY*> annotations;
        std::vector<VERTEX*> vertices;
        for (const Vertex& v : c.vertices) {
            vertices.push_back(bench->FreeVertex({v.x, v.y, z}));
            // Each vertex has its own carrier, so a group cannot depend on the carrier being the
            // same object. What the carriers share is the face, the id and the x curve.
            ENTITY* a = bench->Carrier(bench->faces[0], c_blank, x, v.second ? AlongY() : nullptr);
            annotations.push_back(Cut(a, nullptr, vertices.back()));
        }
        ASSERT_TRUE(Run(1, annotations));
        for (std::size_t i = 0; i < vertices.size(); ++i) EXPECT_EQ(Places(vertices[i]), c.vertices[i].places) << i;
    }
}

TEST_F(SliceAnnotationTest, UndoTakesTheNumberingBackWithTheTags) {
    CURVE* x = AlongX();
    VERTEX* v1 = bench->FreeVertex({0.6, 0, 0});
    VERTEX* v2 = bench->FreeVertex({0.3, 0, 0});
    ENTITY* a = bench->Carrier(bench->faces[0], c_blank, x);
    const std::vector<ENTITY*> annotations = {Cut(a, nullptr, v1), Cut(a, nullptr, v2)};
    // Marks the point before the run, so that one undo takes back tags and ranks together. A state
    // between the two would let the undo stop at unranked tags.
    ASSERT_TRUE(api_note_state(stream).ok());
    ASSERT_TRUE(Run(1, annotations));
    EXPECT_EQ(Places(v1), (std::vector<Place>{{0.6, 2, 2}}));
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_TRUE(Places(v1).empty());
    EXPECT_EQ(TQxTableMismatch(*host, bench->Roots()), "");
    ASSERT_TRUE(api_redo(1, stream).ok());
    // After the redo 0.3 is again the first of two, so the ranks return with the tags without a
    // new run.
    EXPECT_EQ(Places(v2), (std::vector<Place>{{0.3, 2, 1}}));
}

TEST_F(SliceAnnotationTest, FailedPassesChangeNothing) {
    CURVE* x = AlongX();
    ENTITY* a = bench->Carrier(bench->faces[0], c_blank, x);
    // Has no curve, so each vertex ends up with just the one place from the blank's curve.
    ENTITY* b = bench->Carrier(bench->toolEdge, c_tool);
    const std::vector<ENTITY*> annotations = {Cut(a, b, bench->vertices[0]), Cut(a, b, bench->vertices[1]),
                                              Cut(a, b, bench->edges[0])};
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(
        *host, bench->Roots(), [&] { return Run(1, annotations); });
    EXPECT_TRUE(sweep.succeeded);
    EXPECT_EQ(Places(bench->vertices[1]).size(), 1u);
    // The middle value of a place is its count. Reading 2 shows that the run which got through
    // also did its ranking, not only its tagging.
    EXPECT_EQ(std::get<1>(Places(bench->vertices[1]).front()), 2);
}

// ---- the record path

class SliceRecordTest : public SliceTest {
protected:
    // The entity listed for the operation with the records, each a sweep-intersect record
    // of the carriers.
    void List(ENTITY* e, const std::vector<std::vector<ENTITY*>>& records) {
        // The fixture's own address serves as the operation key. The same pointer must go to
        // s_ProcessAnnotatedEntities, or the builder would find nothing listed.
        host->AddAnnotatedEntity(this, e);
        for (const auto& carriers : records) {
            host->AddProgenitor(this, e, bench->step.record<SweepIntersectProgenitor>({0, {}, carriers, {}}));
        }
    }
};

TEST_F(SliceRecordTest, OneRecordNamesAnEdgeOrVertexInAnyScopeAndAMissingCarrierIsANullId) {
    ENTITY* a = bench->Carrier(bench->faces[0], c_blank, AlongX());
    ENTITY* b = bench->Carrier(bench->toolEdge, c_tool);
    ENTITY* name = bench->Consume(bench->faces[1]);
    VERTEX* both = bench->vertices[0];
    VERTEX* none = bench->vertices[1];
    VERTEX* one = bench->vertices[2];
    EDGE* edge = bench->edges[0];
    VERTEX* unrecorded = bench->vertices[3];
    VERTEX* twice = bench->vertices[4];
    VERTEX* foreign = bench->vertices[5];
    List(both, {{a, b}});
    // One record that has no carriers, which still names the vertex, with two null ids. Compare
    // the unrecorded vertex below, whose list has no record at all and which gets no tag.
    List(none, {{}});
    List(one, {{a}});
    List(edge, {{a, b}});
    List(unrecorded, {});
    // Two records leave it open which one names the vertex, so it gets no tag even though the two
    // are equal.
    List(twice, {{a, b}, {a, b}});
    List(foreign, {{name, b}});
    List(bench->faces[0], {{a, b}});
    // Scope 42 stands for an arbitrary one: this builder tags from records whatever the scope,
    // unlike the annotation path above.
    TQxTagBldrSlice_01 builder(42, feature, &bench->names);
    // Giving this builder an annotation must succeed without tagging. The check comes before the
    // record pass so that it cannot be confused by tags made there.
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {bench->Imprint(a, b, unrecorded)}));
    EXPECT_EQ(TQxNameTagAttrib::FindOn(unrecorded), nullptr) << "no annotation pass";
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, this));

    struct Expect {
        ENTITY* e;
        bool tagged;
        Id blank, tool;
    };
    // The foreign vertex has a first carrier that is no slice carrier, so only its tool id is
    // filled. The face is listed with a good record and still gets nothing.
    const Expect expected[] = {{both, true, c_blank, c_tool}, {none, true, Id(), Id()},  {one, true, c_blank, Id()},
                               {edge, true, c_blank, c_tool}, {unrecorded, false, {}, {}}, {twice, false, {}, {}},
                               {foreign, true, Id(), c_tool}, {bench->faces[0], false, {}, {}}};
    for (const Expect& x : expected) {
        const auto* v = TQxSliceVertexTagAttrib::FindLeafOn(x.e);
        const auto* e = TQxSliceEdgeTagAttrib::FindLeafOn(x.e);
        ASSERT_EQ(v != nullptr || e != nullptr, x.tagged);
        if (!x.tagged) continue;
        EXPECT_EQ(v != nullptr ? v->GetBlankProgenitorId() : e->GetBlankProgenitorId(), x.blank);
        EXPECT_EQ(v != nullptr ? v->GetToolProgenitorId() : e->GetToolProgenitorId(), x.tool);
        // The blank carrier does have a curve, but on this path its parameter is not taken over,
        // so vertex tags hold ids alone.
        if (v != nullptr) {
            EXPECT_TRUE(v->CurvePositions().empty());
        }
    }
}

TEST_F(SliceRecordTest, FailedPassesChangeNothing) {
    ENTITY* a = bench->Carrier(bench->faces[0], c_blank);
    ENTITY* b = bench->Carrier(bench->toolEdge, c_tool);
    // A vertex and an edge in one pass, so the sweep also meets failures that come after the first
    // entity has been tagged.
    List(bench->vertices[0], {{a, b}});
    List(bench->edges[0], {{a, b}});
    TQxTagBldrSlice_01 builder(1, feature, &bench->names);
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(
        *host, bench->Roots(), [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, this); });
    EXPECT_TRUE(sweep.succeeded);
    EXPECT_NE(TQxSliceEdgeTagAttrib::FindLeafOn(bench->edges[0]), nullptr);
}

} // namespace
