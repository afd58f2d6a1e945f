/*
 * Tests how contour marks become carriers, new marks and generated names. In the first half a
 * progenitor builder turns a marked face, edge or vertex into a carrier, and an imprint builder
 * copies that carrier's mark to the new edges and vertices that the annotations list. In the
 * second half a straight wire is marked by kind, s_Tag runs over a list of its entities, and the
 * generated names, order counts and used names are read back. Marks have to be in place before a
 * carrier is made or s_Tag is called, since both work from them. The last fixture swaps in a host
 * whose sort fails.
 */
#include <optional>

#include "attributes/GenTagAttrib.h"
#include "builders/split/TagBldrContourMatch.h"
#include "platform/geometry/PdGePlane.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/KernelError.h"
#include "tests/builders/split/SliceTestFixture.h"

using namespace slice_test;
using tqx_testkit::Name;
using tqx_testkit::Tag;

namespace {

using Mark = TQxContourMatchAttrib;

class ContourImprintTest : public SliceTest {
protected:
    ATTRIB_TAG* CarrierOf(TQxProgenitorBldrContourMatchImprint* pb, ENTITY* e) {
        ATTRIB_TAG* made = nullptr;
        TQxSliceBench::Made([&] { made = pb->make_progenitor_tag(e); });
        return made;
    }
};

// A carrier copies all three parts of the mark: kind 2, tag (3, 4, 2) and name 11 come back as
// m_number, m_genTag and m_name. Each null answer below has its own cause: wrong entity type, no
// mark, or no name builder.
TEST_F(ContourImprintTest, TheCarrierTakesTheMarkOfAMarkedFaceEdgeOrVertex) {
    TQxProgenitorBldrContourMatchImprint* pb = TQxTagBldrContourMatchImprint::CreateProgenitorBldr(&bench->names);
    TQxProgenitorBldrContourMatchImprint noNames(nullptr);
    // The body is marked as well, so its null answer further down comes from being a body and not
    // from lacking a mark.
    for (ENTITY* e : {static_cast<ENTITY*>(bench->faces[0]), static_cast<ENTITY*>(bench->edges[0]),
                      static_cast<ENTITY*>(bench->vertices[0]), static_cast<ENTITY*>(bench->blank)})
        bench->Mark(e, 2, Tag(3, 4, 2), 11);
    for (ENTITY* e : {static_cast<ENTITY*>(bench->faces[0]), static_cast<ENTITY*>(bench->edges[0]),
                      static_cast<ENTITY*>(bench->vertices[0])}) {
        const auto* c = dynamic_cast<TQxAttribTagContourMatchProgenitor*>(CarrierOf(pb, e));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->fields().m_number, 2u);
        EXPECT_EQ(c->fields().m_genTag, Tag(3, 4, 2));
        EXPECT_EQ(c->fields().m_name, N(11));
    }
    EXPECT_EQ(CarrierOf(pb, bench->blank), nullptr) << "a body";
    EXPECT_EQ(CarrierOf(pb, bench->edges[1]), nullptr) << "no mark";
    // edges[0] is marked and gave a carrier through pb, which leaves the missing name builder as
    // the one difference.
    EXPECT_EQ(CarrierOf(&noNames, bench->edges[0]), nullptr) << "no name builder";
    ATTRIB_TAG* copy = nullptr;
    TQxSliceBench::Made([&] { copy = pb->copy_progenitor_tag(bench->edges[0]); });
    ASSERT_NE(dynamic_cast<TQxAttribTagContourMatchProgenitor*>(copy), nullptr);
    TQxSliceBench::Made([&] { copy->lose(); });
    EXPECT_EQ(pb->copy_progenitor_tag(bench->edges[1]), nullptr);
    // CreateProgenitorBldr hands over a raw pointer that the test has to delete itself.
    delete pb;
}

// The mark travels from the tool edge to its carrier, and from the carrier to the outputs of each
// annotation that names that carrier as tool.
TEST_F(ContourImprintTest, NewVerticesAndEdgesTakeTheToolCarriersMarkInScopeSixteenOnly) {
    bench->Mark(bench->toolEdge, 1, Tag(3, 4, 2), 11);
    auto* pb = TQxTagBldrContourMatchImprint::CreateProgenitorBldr(&bench->names);
    ENTITY* tool = CarrierOf(pb, bench->toolEdge);
    ENTITY* other = bench->Consume(bench->faces[0]);
    const std::vector<EDGE*> listed = {bench->edges[0], bench->edges[1], bench->edges[2]};
    EE_LIST* list = bench->List({listed.begin(), listed.end()});
    VERTEX* v = bench->vertices[0];
    // Outputs come as a list of edges, a single vertex, a face and null, plus one edge whose tool
    // is the other carrier. The list and the vertex gain marks; the face, the edge with the other
    // tool and the null output are passed by without failing the pass.
    const std::vector<ENTITY*> annotations = {bench->Imprint(tool, other, list), bench->Imprint(tool, other, v),
                                              bench->Imprint(tool, other, bench->faces[1]),
                                              bench->Imprint(other, other, bench->edges[3]),
                                              bench->Imprint(tool, other, nullptr)};
    // Another scope is no error: the pass answers true and leaves the vertex unmarked. It runs
    // first, while there is no mark yet that could hide a wrong one.
    TQxTagBldrContourMatchImprint wrongScope(17, feature, &bench->names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&wrongScope, annotations));
    EXPECT_EQ(Mark::FindOn(v), nullptr);

    TQxTagBldrContourMatchImprint builder(16, feature, &bench->names);
    // The sweep has to end in a successful pass, because the checks below read the marks which
    // that pass left behind.
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(
        *host, bench->Roots(), [&] { return KRVTQxTagBuilder::s_ProcessAnnotations(&builder, annotations); });
    EXPECT_TRUE(sweep.succeeded);
    for (ENTITY* e : {static_cast<ENTITY*>(listed[0]), static_cast<ENTITY*>(listed[1]),
                      static_cast<ENTITY*>(listed[2]), static_cast<ENTITY*>(v)}) {
        const Mark* m = Mark::FindLeafOn(e);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetKind(), 1u);
        EXPECT_EQ(m->GetGenTag(), Tag(3, 4, 2));
        EXPECT_EQ(m->GetName(), N(11));
    }
    EXPECT_EQ(Mark::FindOn(bench->faces[1]), nullptr);
    EXPECT_EQ(Mark::FindOn(bench->edges[3]), nullptr) << "the tool input is another carrier";
    delete pb;
}

// ---- the wire bodies

class ContourWireTest : public SliceTest {
protected:
    // A wire body of n edges along x: edge i from vertex i to vertex i + 1.
    void MakeWire(int n) {
        // n edges need n + 1 points. They lie at z = 7 so that the wire is in m_plane, which
        // passes through (0, 0, 7) with its normal along z.
        std::vector<KRV::position> points;
        for (int i = 0; i <= n; ++i) points.push_back({double(i), 0, 7});
        wire = bench->Wire(points);
        wires.push_back(wire);
        edges = TQxSliceBench::EdgesOf(wire);
        vertices = TQxSliceBench::VerticesOf(wire);
        // edges and vertices are replaced on each call, while all and wires keep growing. After a
        // second MakeWire in one test, all still holds the entities of the first wire.
        for (EDGE* e : edges) all.push_back(e);
        for (VERTEX* v : vertices) all.push_back(v);
    }
    bool Tag17(const std::vector<ENTITY*>& entities) { return Tag17(entities, &m_plane); }
    // Takes the plane as a pointer so that a test can pass null and get the unsorted case.
    bool Tag17(const std::vector<ENTITY*>& entities, const PdGePlane* plane) {
        return TQxTagBldrContourMatchWireBodies::s_Tag(&builder, entities, wire, PdGePoint3d(0, 0, 0),
                                                       PdGePoint3d(1, 0, 0), plane);
    }
    std::vector<Name> Names(const ENTITY* e) const { return tqx_testkit::NamesOf<TQxGenTagAttrib>(e, feature); }
    // (order, count) of the entity's one generated name; none without an order count.
    std::optional<std::pair<int, int>> OrderCount(const ENTITY* e) const {
        // The order count hangs on the generated name's attribute and not on the entity, hence the
        // two steps. An entity without a name and a name without a count both give nullopt.
        const auto* g = TQxGenTagAttrib::FindLeafOn(e);
        const auto* oc = g != nullptr ? TQxOrderCountAttrib::FindLeafOn(g) : nullptr;
        if (oc == nullptr) return std::nullopt;
        return std::make_pair(oc->GetOrderCountData().Order(), oc->GetOrderCountData().Count());
    }

    PdGePlane m_plane{PdGePoint3d(0, 0, 7), PdGeVector3d(0, 0, 1)};
    TQxTagBldrContourMatchWireBodies builder{17, tqx_testkit::Id({{7, 1}}), nullptr};
    BODY* wire = nullptr;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    std::vector<ENTITY*> all;
    std::vector<ENTITY*> wires;
};

// Kind 1 gives the mark's own tag, kind 2 its name with a second number of 0, kind 3 on a vertex
// the numbers of a kind-1 edge, and kind 4 the numbers of a neighbour. For example e4 is of kind 4
// and lies between v4 (7, 8) and v5 (10, 11); the start wins, so it becomes (7, 8, 0x6002).
TEST_F(ContourWireTest, EachKindOfMarkGivesItsName) {
    MakeWire(6);
    const auto& v = vertices;
    const auto& e = edges;
    bench->Mark(e[0], 1, Tag(5, 6, 0x2));
    bench->Mark(v[1], 3);                     // trim vertex: e0's numbers
    bench->Mark(e[1], 3);                     // an edge of kind 3: passed by
    bench->Mark(e[2], 2, {}, 9);              // alone in its group
    bench->Mark(v[3], 2, {}, 12);
    bench->Mark(e[3], 9);                     // unknown kind
    bench->Mark(v[4], 1, Tag(7, 8, 0x1));
    bench->Mark(e[4], 4);                     // start v4 before end v5
    bench->Mark(v[5], 1, Tag(10, 11, 0x1));
    bench->Mark(e[5], 4);
    bench->Mark(v[6], 4);                     // through e5 to its start v5
    std::vector<ENTITY*> entities = all;
    // A null inside the list is skipped. It goes in at index 1 because a null first element makes
    // the whole call do nothing, as a later test shows.
    entities.insert(entities.begin() + 1, nullptr);
    entities.push_back(bench->faces[0]);
    TQxTagBldrContourMatchWireBodies other(16, feature, nullptr);
    // With scope 16 the call answers true but names nothing. It has to come before the scope 17
    // run, or the entities would already have names.
    ASSERT_TRUE(TQxTagBldrContourMatchWireBodies::s_Tag(&other, entities, wire, {}, {}, &m_plane));
    for (ENTITY* x : all) EXPECT_TRUE(Names(x).empty());

    ASSERT_TRUE(Tag17(entities));
    struct Expect {
        ENTITY* e;
        std::vector<Name> names;
    };
    const Expect expected[] = {
        {e[0], {{5, 6, 0x2}}},     {v[1], {{5, 6, 0x100001}}}, {e[1], {}},
        {e[2], {{9, 0, 0x200002}}}, {v[3], {{12, 0, 0x200001}}}, {e[3], {}},
        {v[4], {{7, 8, 0x1}}},      {e[4], {{7, 8, 0x6002}}},    {v[5], {{10, 11, 0x1}}},
        {e[5], {{10, 11, 0x6002}}}, {v[6], {{10, 11, 0x4001}}},  {v[0], {}},
        {v[2], {}},
    };
    for (const Expect& x : expected) EXPECT_EQ(Names(x.e), x.names);
    // e2 is the one member of its name group, so it gets a name without an order count.
    EXPECT_FALSE(OrderCount(e[2]).has_value());
    // The kind-2 marks report their names, in list order: 9 from e2, then 12 from v3.
    EXPECT_EQ(host->UsedNames(), (std::vector<KRVTQxEmbeddedName>{N(9), N(12)}));
}

// Order is the host's rank plus one and count is the size of the group. Ranks 2, 0 and 1 on edges
// 0, 1 and 3 therefore give (3, 3), (1, 3) and (2, 3).
TEST_F(ContourWireTest, MarksOfOneNameAreOrderedOnTheSketchPlane) {
    MakeWire(4);
    for (int i : {0, 1, 3}) bench->Mark(edges[i], 2, {}, 9);
    bench->Mark(edges[2], 2, {}, 4);
    host->SetSketchRank(edges[0], 2);
    host->SetSketchRank(edges[1], 0);
    host->SetSketchRank(edges[3], 1);
    // edges[0] is listed twice but counts once in its group, so the count is 3 and not 4. edges[2]
    // has name 4 and forms a group of its own.
    ASSERT_TRUE(Tag17({edges[0], edges[1], edges[2], edges[0], edges[3]}));
    EXPECT_EQ(OrderCount(edges[0]), std::make_pair(3, 3));
    EXPECT_EQ(OrderCount(edges[1]), std::make_pair(1, 3));
    EXPECT_EQ(OrderCount(edges[3]), std::make_pair(2, 3));
    EXPECT_EQ(Names(edges[0]), (std::vector<Name>{{9, 0, 0x200002}})) << "listed twice, tagged once";
    EXPECT_EQ(Names(edges[2]), (std::vector<Name>{{4, 0, 0x200002}}));
    EXPECT_EQ(host->UsedNames().size(), 5u) << "reported for every element";

    // Without a plane the host does not sort: every member is first.
    MakeWire(2);
    for (EDGE* e : {edges[0], edges[1]}) bench->Mark(e, 2, {}, 9);
    ASSERT_TRUE(Tag17({edges[0], edges[1]}, nullptr));
    EXPECT_EQ(OrderCount(edges[0]), std::make_pair(1, 2));
    EXPECT_EQ(OrderCount(edges[1]), std::make_pair(1, 2));
}

// Trim vertices take the numbers of their kind-1 edge; the first two are told apart by
// the application when their names are equal.
TEST_F(ContourWireTest, TrimVerticesAndTheirDisambiguation) {
    // answer tells whether the application decides at all, and flag which of the two vertices
    // faces the start. Without an answer the flag has no effect.
    struct Case {
        const char* what;
        bool answer, flag;
        bool sameTags;
        std::vector<Name> first, second;
    };
    // The side is a bit added to the trim flags: 0x100001 with start is 0x900001, and with end
    // 0x1100001.
    const std::uint32_t trim = 0x100001, start = 0x800000, end = 0x1000000;
    const Case cases[] = {
        {"a faces the start", true, true, true, {{5, 6, trim | start}}, {{5, 6, trim | end}}},
        {"b faces the start", true, false, true, {{5, 6, trim | end}}, {{5, 6, trim | start}}},
        {"undecided", false, true, true, {{5, 6, trim}}, {{5, 6, trim}}},
        {"different names", true, true, false, {{5, 6, trim}}, {{5, 7, trim}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeWire(4);
        // v1 takes e0's numbers and v2 e2's (v1's first edge e0, v2's first kind-1 edge
        // e2); v3 and v0 come third and fourth.
        bench->Mark(edges[0], 1, Tag(5, 6, 0x2));
        // With sameTags false v2 takes (5, 7) against v1's (5, 6). The names already differ, so
        // neither vertex gets a start or end bit although the host would answer.
        bench->Mark(edges[2], 1, Tag(5, c.sameTags ? 6 : 7, 0x2));
        // v3 touches kind-1 edges and so does v0, through e0. They stay nameless because they come
        // third and fourth, not for want of numbers to take.
        bench->Mark(edges[3], 1, Tag(5, 9, 0x2));
        for (VERTEX* v : {vertices[1], vertices[2], vertices[3]}) bench->Mark(v, 3);
        bench->Mark(vertices[0], 3);
        host->SetDisambiguation(c.answer, c.flag);
        ASSERT_TRUE(Tag17({vertices[1], vertices[2], vertices[3], vertices[0]}));
        EXPECT_EQ(Names(vertices[1]), c.first);
        EXPECT_EQ(Names(vertices[2]), c.second);
        EXPECT_TRUE(Names(vertices[3]).empty()) << "a third trim vertex";
        EXPECT_TRUE(Names(vertices[0]).empty());
    }
    MakeWire(1);
    bench->Mark(vertices[0], 3);
    ASSERT_TRUE(Tag17({vertices[0]}));
    EXPECT_TRUE(Names(vertices[0]).empty()) << "no kind-1 edge";
}

// Both calls use the same builder. Groups left over from the first call would give edges[0] a
// second name and edges[1] an order count of two members.
TEST_F(ContourWireTest, EachCallStartsFromEmptyGroupsAndFailedCallsChangeNothing) {
    MakeWire(2);
    for (EDGE* e : edges) bench->Mark(e, 2, {}, 9);
    ASSERT_TRUE(Tag17({edges[0]}));
    ASSERT_TRUE(Tag17({edges[1]}));
    EXPECT_EQ(Names(edges[0]).size(), 1u) << "the first call's edge is not tagged again";
    EXPECT_FALSE(OrderCount(edges[1]).has_value());

    // A null builder answers false, while an empty list or a null first element answers true and
    // does nothing.
    EXPECT_FALSE(TQxTagBldrContourMatchWireBodies::s_Tag(nullptr, {edges[0]}, wire, {}, {}, nullptr));
    EXPECT_TRUE(Tag17({}));
    EXPECT_TRUE(Tag17({nullptr, edges[1]}));
    EXPECT_EQ(Names(edges[1]).size(), 1u) << "a null first element: nothing";
}

// An application whose sketch-plane order fails with a kernel error: the call's own
// bracket takes back what it made before, and the static answers false.
class RaisingSortHost : public TQxBuilderHost {
public:
    // The base fills the ranks first, then sys_error leaves the function by raising, so no value
    // is returned.
    bool SortEntitiesByLocationOnSketchPlane(const PdGePlane* plane, const std::vector<ENTITY*>& entities,
                                             std::vector<int>& ranks) override {
        TQxBuilderHost::SortEntitiesByLocationOnSketchPlane(plane, entities, ranks);
        sys_error(KRV_ERR_NULL_ARGUMENT);
    }
};

// Built on HostInHistory directly to choose the failing host by template argument; it therefore
// makes and drops its own bench.
class ContourWireFailTest : public bench_test::HostInHistory<RaisingSortHost> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        bench = std::make_unique<TQxSliceBench>();
    }
    void Release() override { bench.reset(); }
    std::unique_ptr<TQxSliceBench> bench;
};

// edges[0] can be named without any sorting, while the two edges of name 9 need the host's order,
// which raises. Finding no name on any edge shows that work done before the error is undone too.
TEST_F(ContourWireFailTest, AFailedInnerCallAnswersFalse) {
    BODY* wire = bench->Wire({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const std::vector<EDGE*> edges = TQxSliceBench::EdgesOf(wire);
    bench->Mark(edges[0], 1, Tag(5, 6, 0x2));
    for (EDGE* e : {edges[1], edges[2]}) bench->Mark(e, 2, {}, 9);
    const KRVTQxFeatureIdentifier feature = tqx_testkit::Id({{7, 1}});
    TQxTagBldrContourMatchWireBodies builder(17, feature, nullptr);
    const PdGePlane plane(PdGePoint3d(0, 0, 0), PdGeVector3d(0, 0, 1));
    EXPECT_FALSE(TQxTagBldrContourMatchWireBodies::s_Tag(&builder, {edges[0], edges[1], edges[2]}, wire, {}, {},
                                                         &plane));
    for (EDGE* e : edges) EXPECT_EQ(TQxGenTagAttrib::FindOn(e), nullptr);
}

} // namespace
