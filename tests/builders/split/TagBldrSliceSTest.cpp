/*
 * Feeds pairs of progenitor records, one for the blank and one for the tool, to
 * TQxTagBldrSliceS::s_TagEntity and reads the resulting tags back off the entities through
 * FindLeafOn and Places. Record builds a record that points at an entity, Numbers one that carries
 * plain numbers. Single steps are also called directly: makeProgenitorId for the ids,
 * ReplaceProgenitorData for narrowing a face to its vertex or edge, and UpdateOrderCount for
 * ranking. The last two tests fail kernel calls and expect either an unchanged model or a pass
 * that carries on. Builders take their name source, feature and scope from the fixture.
 */
#include <memory>

#include "attributes/GenTagAttrib.h"
#include "builders/split/TagBldrContourMatch.h"
#include "builders/split/TagBldrSliceS.h"
#include "platform/geometry/PdGePlane.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "tests/builders/split/SliceTestFixture.h"

using namespace slice_test;

namespace {

// The kind flag of 1 makes makeProgenitorId report the entity's kind; with 0 the id keeps its name
// but gets eNoEntity. Count, order and parameter stay at their defaults.
KRVProgenitorData Record(ENTITY* e, std::uint32_t kindFlag = 1) {
    KRVProgenitorData r;
    r.m_entity = e;
    r.m_kindFlag = kindFlag;
    return r;
}
// Sets no entity, so the id comes straight from the two numbers and has no kind: Numbers(3, 4)
// becomes Id(3, 4, eNoEntity).
KRVProgenitorData Numbers(std::uint32_t node, std::uint32_t number, double parameter = 0.0) {
    KRVProgenitorData r;
    r.m_nodeId = node;
    r.m_number = number;
    r.m_parameter = parameter;
    return r;
}

TEST(SliceRecord, APlaceIsACountAnOrderOrAPositiveParameter) {
    struct Case {
        std::uint16_t count, order;
        double parameter;
        bool has;
    };
    // The parameter counts only above zero: -0.1 alone is no place, while -0.5 with a count of 1
    // is one because of the count. A parameter of exactly 0 therefore needs a count or an order
    // beside it to be seen as a place.
    const Case cases[] = {{0, 0, 0.0, false}, {0, 0, 0.25, true}, {0, 0, -0.1, false}, {0, 1, 0.0, true},
                          {1, 0, -0.5, true}};
    for (const Case& c : cases) {
        KRVProgenitorData r;
        r.m_count = c.count;
        r.m_order = c.order;
        r.m_parameter = c.parameter;
        EXPECT_EQ(r.hasCurvePosition(), c.has) << c.count << " " << c.order << " " << c.parameter;
    }
}

using SliceSTest = SliceTest;

TEST_F(SliceSTest, IdsFromTheEntityOrTheNumbers) {
    TQxTagBldrSliceS s(1, feature, &bench->names);
    TQxTagBldrSliceS noNames(1, feature, nullptr);
    struct Case {
        const char* what;
        TQxTagBldrSliceS* b;
        KRVProgenitorData r;
        Id id;
    };
    // The entity's name goes into the id when a name builder is there to supply it. Without one
    // the name part falls back to 0, 0, but the kind is still read from the entity, so the last
    // row expects eFace and not eNoEntity.
    const Case cases[] = {
        {"face", &s, Record(bench->faces[0]), Id(N(11), Id::eFace)},
        {"edge", &s, Record(bench->edges[0]), Id(N(21), Id::eEdge)},
        {"vertex", &s, Record(bench->vertices[0]), Id(N(41), Id::eVertex)},
        {"no kind", &s, Record(bench->faces[0], 0), Id(N(11), Id::eNoEntity)},
        {"numbers", &s, Numbers(3, 4), Id(3, 4, Id::eNoEntity)},
        {"no name builder", &noNames, Record(bench->faces[0]), Id(0, 0, Id::eFace)},
    };
    for (Case c : cases) EXPECT_EQ(c.b->makeProgenitorId(c.r), c.id) << c.what;
}

TEST_F(SliceSTest, VerticesAndEdgesGetSliceTagsWithTheRecordsPlacesInScopeOne) {
    TQxTagBldrSliceS s(1, feature, &bench->names);
    TQxTagBldrSliceS other(2, feature, &bench->names);
    KRVProgenitorData blank = Record(bench->faces[0]);
    blank.m_parameter = 0.25;
    KRVProgenitorData tool = Numbers(3, 4);
    tool.m_order = 2;
    tool.m_count = 5;
    VERTEX* v = bench->vertices[0];
    EDGE* e = bench->edges[0];
    // Another scope reports success and leaves the vertex bare. This has to be checked before
    // scope one tags the same vertex, or FindOn would find that later tag.
    ASSERT_TRUE(TQxTagBldrSliceS::s_TagEntity(&other, v, blank, tool));
    EXPECT_EQ(TQxNameTagAttrib::FindOn(v), nullptr);
    // The face is in the loop on purpose: it is accepted with true as well, but gets no tag, as
    // the check near the end shows.
    for (ENTITY* x : {static_cast<ENTITY*>(v), static_cast<ENTITY*>(e), static_cast<ENTITY*>(bench->faces[1])})
        ASSERT_TRUE(TQxTagBldrSliceS::s_TagEntity(&s, x, blank, tool));
    const auto* vt = TQxSliceVertexTagAttrib::FindLeafOn(v);
    ASSERT_NE(vt, nullptr);
    EXPECT_TRUE(vt->GetFeatureIdentifier().empty());
    EXPECT_EQ(vt->GetBlankProgenitorId(), Id(N(11), Id::eFace));
    EXPECT_EQ(vt->GetToolProgenitorId(), Id(3, 4, Id::eNoEntity));
    // A Place reads parameter, count, order. The blank's place comes first with its 0.25, then the
    // tool's with count 5 and order 2, copied from the records as they stand.
    EXPECT_EQ(Places(v), (std::vector<Place>{{0.25, 0, 0}, {0.0, 5, 2}}));
    const auto* et = TQxSliceEdgeTagAttrib::FindLeafOn(e);
    ASSERT_NE(et, nullptr);
    EXPECT_TRUE(et->GetFeatureIdentifier().empty());
    EXPECT_EQ(TQxNameTagAttrib::FindOn(bench->faces[1]), nullptr);
    // The vertex and the edge each report the blank's name once. The tool record has no entity and
    // so no name to report, and the face adds nothing.
    EXPECT_EQ(host->UsedNames(), (std::vector<KRVTQxEmbeddedName>{N(11), N(11)})) << "no name 0";
}

// The blank record names the bottom face (z = 0, corners (0, 0) to (1, 1)); each case
// places the vertex and says what the record becomes.
TEST_F(SliceSTest, AVertexOnAFaceTakesTheFacesVertexElseTheLastEdgeItLiesOn) {
    // ReplaceProgenitorData narrows a record from a face to the boundary vertex or edge on which
    // the new vertex lies. The corner and the edge are looked up by position, so the test does not
    // depend on the order in which the bench lists them.
    FACE* bottom = bench->faces[0];
    VERTEX* corner = nullptr;
    for (VERTEX* v : TQxSliceBench::VerticesOf(bottom))
        if (KRV::same_point(v->geometry()->coords(), {0, 0, 0})) corner = v;
    ASSERT_NE(corner, nullptr);
    const std::vector<EDGE*> edges = TQxSliceBench::EdgesOf(bottom);
    EDGE* onX = nullptr;
    for (EDGE* e : edges)
        if (KRV::same_point(e->mid_pos(), {0.5, 0, 0})) onX = e;
    ASSERT_NE(onX, nullptr);
    const double nearby = 1e-8;  // within the kernel's resolution, not the default tolerance
    struct Case {
        const char* what;
        std::uint32_t version;
        KRV::position at;
        ENTITY* becomes;
        double parameter;
    };
    // The corner also lies on two of the face's edges, so the first row shows that vertices are
    // tried before edges. The two nearby rows differ in version only: 170 leaves the face in place
    // where 171 accepts the corner. On the edge from (0, 0) to (1, 0), x = 0.25 gives the
    // parameter 0.25.
    const Case cases[] = {
        {"at the corner: the face vertex, not its edges", 170, {0, 0, 0}, corner, 0.0},
        {"near the corner, version 170: no snap", 170, {-nearby, -nearby, 0}, bottom, 0.0},
        {"near the corner, version 171: the kernel's resolution", 171, {-nearby, -nearby, 0}, corner, 0.0},
        {"inside an edge: the edge and where along it", 171, {0.25, 0, 0}, onX, 0.25},
        {"off the face's boundary", 171, {0.5, 0.5, 0}, bottom, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxTagBldrSliceS s(1, feature, &bench->names);
        s.SetNamingVersion(c.version);
        VERTEX* v = bench->FreeVertex(c.at);
        KRVProgenitorData r = Record(bottom);
        // A count the replacement has no reason to touch: together with the kind flag it shows
        // that only the entity and the parameter are rewritten.
        r.m_count = 7;
        s.ReplaceProgenitorData(v, r);
        EXPECT_EQ(r.m_entity, c.becomes);
        EXPECT_NEAR(r.m_parameter, c.parameter, 1e-9);
        EXPECT_EQ(r.m_count, 7);
        EXPECT_EQ(r.m_kindFlag, 1u);
    }
    // Two edges that both take the point: the later one wins.
    EDGE* first = edges[1];
    EDGE* last = edges[3];
    VERTEX* v = bench->FreeVertex({0.5, 0.5, 0});
    // The point (0.5, 0.5) is in the middle of the face and on neither edge, so the host is told
    // to answer yes for both. The two forced parameters then tell which edge was kept: 0.6 means
    // that the search went on after the first hit.
    for (EDGE* e : {first, last}) host->AnswerFor("is_point_on_edge", e, true);
    host->AnswerFor("edge_rel_param", first, 0.3);
    host->AnswerFor("edge_rel_param", last, 0.6);
    TQxTagBldrSliceS s(1, feature, &bench->names);
    KRVProgenitorData r = Record(bottom);
    s.ReplaceProgenitorData(v, r);
    EXPECT_EQ(r.m_entity, last);
    EXPECT_EQ(r.m_parameter, 0.6);
    // A record that names an edge from the start is left as it is, since the narrowing begins from
    // a face.
    KRVProgenitorData notFace = Record(bench->edges[0]);
    s.ReplaceProgenitorData(v, notFace);
    EXPECT_EQ(notFace.m_entity, bench->edges[0]);
}

TEST_F(SliceSTest, OrderCountRanksTheFirstPlacesOfTagsThatShareBothIdsAndClearsTheParameter) {
    TQxTagBldrSliceS s(1, feature, &bench->names);
    struct Vertex {
        std::uint32_t tool;
        double parameter;  // 0: no place
        std::vector<Place> places;
    };
    // Vertices are grouped by blank and tool id together. Tool 1 holds 0.7, 0.2 and 0.5, which
    // sort to orders 3, 1 and 2 of 3. After ranking, the parameter is 0 in each place, because
    // order and count now tell the tags apart.
    const Vertex cases[] = {{1, 0.7, {{0, 3, 3}}}, {1, 0.2, {{0, 3, 1}}}, {2, 0.9, {{0, 1, 1}}},
                            {1, 0.5, {{0, 3, 2}}}, {1, 0.0, {}},           {3, 0.9, {{0, 1, 1}}}};
    ENTITY_LIST list;
    std::vector<VERTEX*> vertices;
    double x = 0;
    for (const Vertex& c : cases) {
        vertices.push_back(bench->FreeVertex({x += 1, 5, 5}));
        KRVProgenitorData blank = Numbers(8, 8, c.parameter);
        KRVProgenitorData tool = Numbers(c.tool, 0);
        ASSERT_TRUE(TQxTagBldrSliceS::s_TagEntity(&s, vertices.back(), blank, tool));
        list.add(vertices.back());
    }
    const std::vector<ENTITY*> roots(vertices.begin(), vertices.end());
    // Used after the ranking and again after the redo, so both must give the same places. The
    // table check compares the host's records with the tags found under the same roots.
    auto expectRanked = [&] {
        for (std::size_t i = 0; i < vertices.size(); ++i) EXPECT_EQ(Places(vertices[i]), cases[i].places) << i;
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    };
    // Closes off the tagging as a state of its own. Without it the single undo below would take
    // the tags away along with their ranks, and the parameters could not be compared.
    ASSERT_TRUE(api_note_state(stream).ok());
    // Tools 2 and 3 are runs of one each; the vertex without a place takes no part.
    ASSERT_TRUE(KRV::api_bracket([&] { s.UpdateOrderCount(list); }).ok());
    expectRanked();

    ASSERT_TRUE(api_undo(1, stream).ok());
    // These are the three vertices of tool 1 that hold a place. The undo must bring back the
    // parameters that ranking had cleared, such as 0.7 for the first.
    for (std::size_t i : {0, 1, 3}) {
        ASSERT_EQ(Places(vertices[i]).size(), 1u) << i;
        EXPECT_EQ(std::get<0>(Places(vertices[i])[0]), cases[i].parameter) << i;
    }
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    ASSERT_TRUE(api_redo(1, stream).ok());
    expectRanked();
}

TEST_F(SliceSTest, AWireBodyIsTaggedEdgeByEdgeAndAFailedEntityMakesTheStaticFalse) {
    // Four points give three edges and four vertices, all tagged with the same pair of records.
    BODY* wire = bench->Wire({{0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {3, 0, 3}});
    TQxTagBldrSliceS s(1, feature, &bench->names);
    KRVProgenitorData blank = Numbers(8, 8);
    KRVProgenitorData tool = Record(bench->toolEdge);
    tool.m_parameter = 0.5;
    // The failure hits the first edge only. Its tag is rolled back and the result turns false, but
    // the remaining edges and the vertices are still tagged, so a false return does not mean an
    // untouched body.
    KRV::test_fail_next_call(KRV_ERR_NULL_ARGUMENT, 1);
    EXPECT_FALSE(TQxTagBldrSliceS::s_TagEntity(&s, wire, blank, tool));
    KRV::test_clear_hooks();
    const std::vector<EDGE*> edges = TQxSliceBench::EdgesOf(wire);
    EXPECT_EQ(TQxSliceEdgeTagAttrib::FindLeafOn(edges[0]), nullptr) << "rolled back";
    for (std::size_t i = 1; i < edges.size(); ++i) EXPECT_NE(TQxSliceEdgeTagAttrib::FindLeafOn(edges[i]), nullptr);
    const std::vector<VERTEX*> vertices = TQxSliceBench::VerticesOf(wire);
    // The blank has no place, so each vertex holds just the tool's. All four share ids and the
    // parameter 0.5, and equal parameters take consecutive orders: 1 to 4 of 4, with the parameter
    // cleared. The ranking runs even though an edge failed.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ(Places(vertices[i]), (std::vector<Place>{{0, 4, static_cast<int>(i + 1)}})) << "same ids, same place";
    EXPECT_FALSE(TQxTagBldrSliceS::s_TagEntity(nullptr, wire, blank, tool));
}

TEST_F(SliceSTest, FailedPassesChangeNothing) {
    TQxTagBldrSliceS s(1, feature, &bench->names);
    KRVProgenitorData blank = Record(bench->faces[0]);
    KRVProgenitorData tool = Numbers(3, 4, 0.5);
    // A vertex and an edge get different tag classes, so each goes through the sweep on its own.
    for (ENTITY* e : {static_cast<ENTITY*>(bench->vertices[2]), static_cast<ENTITY*>(bench->edges[2])}) {
        const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(
            *host, bench->Roots(), [&] { return TQxTagBldrSliceS::s_TagEntity(&s, e, blank, tool); });
        EXPECT_TRUE(sweep.succeeded);
        EXPECT_NE(TQxNameTagAttrib::FindOn(e), nullptr);
    }
}

// Passes that take a kernel failure inside and go on, each failing call in turn: the
// wire-body marks, a closed wire edge's vertex, and a wire body tagged entity by entity.
TEST_F(SliceSTest, EachFailingCallIsAbsorbed) {
    // Each function builds a new model and returns its roots with the pass to run. The builders
    // are held by shared_ptr because the returned closure outlives the function that made them,
    // and std::function needs a closure that can be copied.
    const std::function<Pass()> passes[] = {
        [&] {
            BODY* wire = bench->Wire({{0, 0, 7}, {1, 0, 7}, {2, 0, 7}});
            const std::vector<EDGE*> edges = TQxSliceBench::EdgesOf(wire);
            for (EDGE* e : edges) bench->Mark(e, 2, {}, 9);
            auto builder = std::make_shared<TQxTagBldrContourMatchWireBodies>(17, feature, nullptr);
            auto plane = std::make_shared<PdGePlane>(PdGePoint3d(0, 0, 7), PdGeVector3d(0, 0, 1));
            return Pass{{wire}, [=] {
                            return TQxTagBldrContourMatchWireBodies::s_Tag(builder.get(), {edges[0], edges[1]}, wire,
                                                                           PdGePoint3d(0, 0, 0), PdGePoint3d(1, 0, 0),
                                                                           plane.get());
                        }};
        },
        [&] {
            BODY* closed = bench->ClosedWire({0, 0, 5});
            EDGE* ring = TQxSliceBench::EdgesOf(closed).front();
            TQxSliceBench::Made([&] { new TQxGenTagAttrib(ring, feature, tqx_testkit::Tag(61, 0, 2)); });
            // CreateProgenitorBldr_02 hands back a raw pointer; the shared_ptr takes ownership and
            // keeps the object alive for as long as the pass may run.
            std::shared_ptr<TQxProgenitorBldrSlice> pb(TQxTagBldrSlice::CreateProgenitorBldr_02(&bench->names, 1));
            return Pass{{closed}, [=] { return TQxTagBldrSlice::SetVertexTagInClosedEdge(pb.get(), closed); }};
        },
        [&] {
            BODY* wire = bench->Wire({{0, 0, 3}, {1, 0, 3}, {2, 0, 3}});
            auto s = std::make_shared<TQxTagBldrSliceS>(1, feature, &bench->names);
            KRVProgenitorData tool = Record(bench->toolEdge);
            tool.m_parameter = 0.5;
            return Pass{{wire, bench->toolEdge}, [=] {
                            // Both records are made anew for each run. Narrowing may rewrite a
                            // record, and a changed one must not leak into the next run.
                            KRVProgenitorData blank = Numbers(8, 8);
                            KRVProgenitorData t = tool;
                            return TQxTagBldrSliceS::s_TagEntity(s.get(), wire, blank, t);
                        }};
        },
    };
    for (const auto& arrange : passes) ExpectEachFailureAbsorbed(arrange);
}

} // namespace
