/*
 * Exercises the bend tag builders from the wire edges they name to the swept faces that take those
 * names over. The first tests call the static edge-ordering and edge-splitting helpers alone; the
 * next run the wire step of a scope and compare the names found on the edges. The later ones pass
 * annotated faces to the same builder, whose side found in the scope-25 wire step carries over to
 * the start cap, so there the wire step has to come first. The fixture scripts the host's answers
 * about edge classes, while its pass helper repeats a step with failing kernel calls and compares
 * the bodies with their state before.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/BendTestFixture.h"

namespace {

using namespace bend_test;
using KRV::position;
using BendId = KRVTQxBendProgenitorId;

// A bend name as the tables write it: region, side, lateral, relief, order, count.
struct Bend {
    // These four have no default, so a table row has to spell them out in this order.
    std::uint32_t region, side, lateral, relief;
    // Left out of a row they stay 0/0, which stands for a name without numbering: Bend{2, 3, 0, 0}
    // equals a tag whose order and count are both zero.
    std::int32_t order = 0, count = 0;
    bool operator==(const Bend& o) const {
        return region == o.region && side == o.side && lateral == o.lateral && relief == o.relief &&
               order == o.order && count == o.count;
    }
};
// gtest finds this by argument-dependent lookup when a comparison fails; Bend{3, 1, 0, 2, 1, 2}
// prints as (3 1 0 2 1/2).
std::ostream& operator<<(std::ostream& os, const Bend& b) {
    return os << "(" << b.region << " " << b.side << " " << b.lateral << " " << b.relief << " " << b.order << "/"
              << b.count << ")";
}

// Reads back the name on an entity. The group, the progenitor name and the feature are not part of
// the result, so tests that care about them look at the attribute itself.
std::optional<Bend> BendOf(const ENTITY* e) {
    const TQxBendTagAttrib* t = TQxBendTagAttrib::FindLeafOn(e);
    // An unnamed entity gives an empty optional, which keeps it apart from a name whose numbers
    // are all zero.
    if (t == nullptr) return std::nullopt;
    const BendId& id = t->GetProgenitor();
    return Bend{id.GetRegionType(), id.GetSideType(),   id.GetLateralType(),
                id.GetReliefType(), id.GetOrderCountData().Order(), id.GetOrderCountData().Count()};
}

// The rectangle (0,0)-(2,0)-(2,1)-(0,1): edge 0 along y = 0, 1 at x = 2, 2 at y = 1, 3 at x = 0.
const std::vector<position> c_rectangle = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
// Three edges along y = 0, one end (3), three along y = 1 and the other end (7).
const std::vector<position> c_long = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                      {3, 1, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
// Two edges along y = 0, an end (2), one along y = 1 and the other end (4).
const std::vector<position> c_five = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};

// The edge two faces share; null when they share none.
EDGE* EdgeBetween(FACE* a, FACE* b) {
    // The edges of both faces are collected first; the answer is the first edge in a's list that
    // is the same object in b's, so the compare is by pointer and not by geometry.
    std::vector<EDGE*> of[2];
    for (int i = 0; i < 2; ++i) {
        ENTITY_LIST list;
        api_get_edges(i == 0 ? a : b, list);
        for (int k = 0; k < list.count(); ++k) of[i].push_back(static_cast<EDGE*>(list[k]));
    }
    for (EDGE* e : of[0])
        if (std::find(of[1].begin(), of[1].end(), e) != of[1].end()) return e;
    return nullptr;
}

// The tables use three kinds of value: N answers the non-side question with true, a positive
// number is a relief edge type, and 0 scripts no answer at all for that edge.
constexpr int N = -1; // a non-side edge in the tables' host classes

// Adds to the bend fixture a wire whose edge classes the host answers for, and a baseline of
// tagging data that fits the rectangle.
class BendWireTest : public BendTest {
protected:
    void SetUp() override {
        BendTest::SetUp();
        data.m_groupId = 5;
        // With the side direction along x, the rectangle's edges 3 and 1 are the side pair; the
        // lateral directions along y then order edges 0 and 2.
        data.m_sideDirection = {1, 0, 0};
        data.m_lateralDirection = {0, 1, 0};
        data.m_secondLateralDirection = {0, -1, 0};
        data.m_regionSelector = 2;
    }
    // The host's classes of the wire's edges: N non-side, 1 to 6 a bend-relief edge type.
    TQxBendWire& Wire(const std::vector<position>& points, const std::vector<int>& classes, bool closed = true) {
        // The reference stays valid while further fixtures are made, because the object is held by
        // a shared pointer and does not move when the owning vector grows.
        TQxBendWire& w = Make<TQxBendWire>(points, closed);
        // Both bounds are needed: an empty class list leaves the whole wire unscripted, and an
        // open wire has one edge fewer than points.
        for (std::size_t i = 0; i < classes.size() && i < w.edges.size(); ++i) {
            if (classes[i] == N) host->AnswerFor("is_ESMWireEdgeType_NonSide", w.edges[i], true);
            if (classes[i] > 0)
                host->AnswerFor("get_bendreliefedge_attrib_data", w.edges[i],
                                static_cast<KRVTQ::EBendReliefEdgeType>(classes[i]));
        }
        return w;
    }
    // One element per edge in walk order, empty where the edge has no name, so comparing with an
    // expected list also checks the number of edges.
    static std::vector<std::optional<Bend>> Bends(const TQxBendWire& w) {
        std::vector<std::optional<Bend>> out;
        for (EDGE* e : w.edges) out.push_back(BendOf(e));
        return out;
    }

    // Tests change a copy of this, so one case's settings do not reach the next.
    KRVTQxBendTaggingData data;
};

TEST_F(BendWireTest, OrderEdgePairAlong) {
    const TQxBendWire& w = Wire(c_rectangle, {});
    EDGE* right = w.edges[1];
    EDGE* left = w.edges[3];
    struct Case {
        const char* what;
        PdGeVector3d direction;
        std::vector<EDGE*> edges;
        bool ordered;
        EDGE* first;
    };
    // The edge further back along the direction comes first, whatever the order of the input. Left
    // lies at x = 0 and right at x = 2, so direction (1, 0, 0) puts left first and (-2, 0, 0) puts
    // right first. With (1e-11, 1, 0) the difference is about 2e-11 and still counts as an order:
    // just an exact tie is refused here, as are a zero direction and a list that is not a pair.
    const Case cases[] = {
        {"t > 0", {1, 0, 0}, {left, right}, true, left},
        {"t < 0", {1, 0, 0}, {right, left}, true, left},
        {"t < 0, the other way", {-2, 0, 0}, {left, right}, true, right},
        {"t = 0", {0, 1, 0}, {left, right}, false, nullptr},
        {"t just above 0", {1e-11, 1, 0}, {left, right}, true, left},
        {"zero direction", {}, {left, right}, false, nullptr},
        {"three edges", {1, 0, 0}, {left, right, w.edges[0]}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EDGE* first = nullptr;
        EDGE* second = nullptr;
        EXPECT_EQ(TQxTagBldrBend_01::OrderEdgePairAlong(c.direction, c.edges, first, second), c.ordered);
        // Without an order there is no promise about the two outputs, so they are left unchecked.
        if (!c.ordered) continue;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.first == left ? right : left);
    }
}

TEST_F(BendWireTest, SplitSideEdgesAtNonSide) {
    const TQxBendWire& split = Wire(c_long, {0, 0, 0, N, 0, 0, 0, N});
    const auto& e = split.edges;
    // Both lists start with an edge in them, to show that the call replaces their contents and
    // does not append.
    std::vector<EDGE*> first{e[0]}, second{e[0]};
    // The first list is the run after the first non-side edge, here 4 to 6 behind edge 3. The
    // closed walk then passes edge 7 and comes round to 0 to 2, which become the second list.
    EXPECT_TRUE(TQxTagBldrBend_01::SplitSideEdgesAtNonSide(split.body, first, second));
    EXPECT_EQ(first, (std::vector<EDGE*>{e[4], e[5], e[6]}));
    EXPECT_EQ(second, (std::vector<EDGE*>{e[0], e[1], e[2]}));

    // An open wire ends at its last coedge: the walk does not come round to the first.
    const TQxBendWire& open = Wire(c_long, {0, 0, 0, N, 0, 0, 0}, false);
    // Eight points without the closing edge give seven edges, so edge 3 is the one non-side edge
    // left. Edges 0 to 2 lie before it and end up in neither list.
    ASSERT_EQ(open.edges.size(), 7u);
    EXPECT_TRUE(TQxTagBldrBend_01::SplitSideEdgesAtNonSide(open.body, first, second));
    EXPECT_EQ(first, (std::vector<EDGE*>{open.edges[4], open.edges[5], open.edges[6]}));
    EXPECT_TRUE(second.empty());

    // With no non-side edge to split at, the whole wire is one run in walk order and the second
    // list is empty.
    const TQxBendWire& all = Wire(c_rectangle, {});
    EXPECT_TRUE(TQxTagBldrBend_01::SplitSideEdgesAtNonSide(all.body, first, second));
    EXPECT_EQ(first, all.edges);
    EXPECT_TRUE(second.empty());

    // This helper sorts by class alone: the two ends go to one list and the six remaining edges to
    // the other, with no split into runs.
    std::vector<EDGE*> side, nonSide;
    EXPECT_TRUE(TQxTagBldrBend_01::SplitSideAndNonSideEdges(split.body, side, nonSide));
    EXPECT_EQ(nonSide, (std::vector<EDGE*>{e[3], e[7]}));
    EXPECT_EQ(side.size(), 6u);
    // A null body answers false and still empties both lists, which held the edges of the call
    // before.
    EXPECT_FALSE(TQxTagBldrBend_01::SplitSideEdgesAtNonSide(nullptr, first, second));
    EXPECT_TRUE(first.empty() && second.empty());
}

// The wire steps by scope: the host's edge classes in walk order, what each edge is named,
// what the step answers, and the relief side kept for the start caps.
TEST_F(BendWireTest, WireStepsByScope) {
    using E = std::optional<Bend>;
    const E none;
    struct Case {
        const char* what;
        std::uint32_t scope;
        int version;
        std::vector<position> points;
        std::vector<int> classes;
        // A plain function pointer, so the rows can use lambdas as long as these capture nothing.
        void (*tweak)(KRVTQxBendTaggingData&);
        bool answer;
        std::vector<E> expected;
        // True unless a row says otherwise. The scope-22 row named with side 3 keeps it true as
        // well, since that step does not store its side in the builder; the scope-25 step does.
        bool sideOne = true;
    };
    auto same = [](KRVTQxBendTaggingData&) {};
    // Four empty names, one for each edge of the rectangle; rows with other wires write out their
    // own length.
    const std::vector<E> nothing(4);
    // Bend numbers read region, side, lateral, relief, then order and count. In the first scope-22
    // row, class 1 gives relief 1; the two class-3 edges give relief 2, numbered 1/2 and 2/2; the
    // last edge is alone in its group and keeps the 2/2 left before it. In the side-3 row the
    // single class-3 edge comes before any numbering and so has 0/0. A false answer does not imply
    // an unnamed wire: the row without groups keeps its four names.
    const Case cases[] = {
        // Scope 18: side 1 further back along the side direction, lateral 2 along the lateral one.
        {"18", 18, 1, c_rectangle, {N, 0, N, 0}, same, true,
         {Bend{2, 2, 2, 0}, Bend{2, 3, 0, 0}, Bend{2, 2, 1, 0}, Bend{2, 1, 0, 0}}},
        {"18, version 02", 18, 2, c_rectangle, {N, 0, N, 0}, same, true,
         {Bend{2, 2, 1, 0}, Bend{2, 3, 0, 0}, Bend{2, 2, 2, 0}, Bend{2, 1, 0, 0}}},
        {"18, version 02 without a lateral direction", 18, 2, c_rectangle, {N, 0, N, 0},
         [](KRVTQxBendTaggingData& d) { d.m_lateralDirection = {}; }, false, nothing},
        {"18 without a wire", 18, 1, c_rectangle, {N, 0, N, 0}, [](KRVTQxBendTaggingData& d) { d.m_wireBody = nullptr; },
         false, nothing},
        {"18 with a zero side direction", 18, 1, c_rectangle, {N, 0, N, 0},
         [](KRVTQxBendTaggingData& d) { d.m_sideDirection = {}; }, false, nothing},
        {"18 with too few edges", 18, 1, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {N, 0, 0}, same, false, {none, none, none}},
        {"18 with three non-side edges", 18, 1, c_five, {N, 0, N, 0, N}, same, false, std::vector<E>(5)},
        {"18 with a zero dot product", 18, 1, c_rectangle, {N, 0, N, 0},
         [](KRVTQxBendTaggingData& d) { d.m_sideDirection = {0, 0, 1}; }, false, nothing},
        // Scope 22: 1 and 2 at once; group A of 3s, then group B.
        {"22", 22, 1, c_rectangle, {1, 3, 3, 0}, [](KRVTQxBendTaggingData& d) { d.m_referencePoint = {1, 0, 0}; }, true,
         {Bend{3, 1, 0, 1}, Bend{3, 1, 0, 2, 1, 2}, Bend{3, 1, 0, 2, 2, 2}, Bend{3, 1, 0, 0, 2, 2}}},
        {"22, side 3", 22, 1, c_rectangle, {2, 3, 0, 0}, [](KRVTQxBendTaggingData& d) { d.m_referencePoint = {-1, 0, 0}; },
         true, {Bend{3, 3, 0, 3}, Bend{3, 3, 0, 2}, Bend{3, 3, 0, 0, 1, 2}, Bend{3, 3, 0, 0, 2, 2}}},
        {"22 without groups", 22, 1, c_rectangle, {1, 1, 2, 2}, same, false,
         {Bend{3, 1, 0, 1}, Bend{3, 1, 0, 1}, Bend{3, 1, 0, 3}, Bend{3, 1, 0, 3}}},
        {"22 without a wire", 22, 1, c_rectangle, {1, 3, 3, 0}, [](KRVTQxBendTaggingData& d) { d.m_wireBody = nullptr; },
         false, nothing},
        {"22 with a zero side direction", 22, 1, c_rectangle, {1, 3, 3, 0},
         [](KRVTQxBendTaggingData& d) { d.m_sideDirection = {}; }, false, nothing},
        // Scope 25: 5 and 6 at once, the rest numbered, a single one (1, 1).
        {"25", 25, 1, c_rectangle, {5, 6, 0, 0}, [](KRVTQxBendTaggingData& d) { d.m_referencePoint = {1, 0, 0}; }, true,
         {Bend{3, 1, 0, 4}, Bend{3, 1, 0, 5}, Bend{3, 1, 0, 0, 1, 2}, Bend{3, 1, 0, 0, 2, 2}}},
        {"25, one other edge", 25, 1, c_rectangle, {5, 6, 5, 0},
         [](KRVTQxBendTaggingData& d) {
             // A reference point at x = -1 lies behind the rectangle along the side direction and
             // gives side 3, where (1, 0, 0) gives side 1. Selector 1 makes the region 1.
             d.m_referencePoint = {-1, 0, 0};
             d.m_regionSelector = 1;
         },
         false, {Bend{1, 3, 0, 4}, Bend{1, 3, 0, 5}, Bend{1, 3, 0, 4}, Bend{1, 3, 0, 0, 1, 1}}, false},
        {"25 with a zero side direction", 25, 1, c_rectangle, {5, 6, 0, 0},
         [](KRVTQxBendTaggingData& d) { d.m_sideDirection = {}; }, false, nothing},
        // Scope 23 by trim-extension kind.
        {"23, kind 1", 23, 1, c_rectangle, {N, 0, N, 0}, same, true,
         {Bend{3, 2, 2, 0}, Bend{3, 3, 0, 0}, Bend{3, 2, 1, 0}, Bend{3, 1, 0, 0}}},
        {"23, kind 2", 23, 1, c_rectangle, {N, 0, N, 0}, [](KRVTQxBendTaggingData& d) { d.m_trimExtensionKind = 2; }, true,
         {Bend{3, 2, 3, 0}, Bend{3, 3, 0, 0}, Bend{3, 2, 3, 0}, Bend{3, 1, 0, 0}}},
        {"23, kind 3", 23, 1, c_rectangle, {N, 0, N, 0}, [](KRVTQxBendTaggingData& d) { d.m_trimExtensionKind = 3; }, true,
         {Bend{3, 2, 4, 0}, Bend{3, 3, 0, 0}, Bend{3, 2, 4, 0}, Bend{3, 1, 0, 0}}},
        {"23, kind 2 without a lateral direction", 23, 1, c_rectangle, {N, 0, N, 0},
         [](KRVTQxBendTaggingData& d) {
             // Kind 2 gives both non-side edges the same lateral, 3, yet the step still refuses a
             // zero lateral direction and names nothing.
             d.m_trimExtensionKind = 2;
             d.m_lateralDirection = {};
         },
         false, nothing},
        {"23, kind 4", 23, 1, c_rectangle, {N, 0, N, 0}, [](KRVTQxBendTaggingData& d) { d.m_trimExtensionKind = 4; },
         false, nothing},
        {"23, another kind", 23, 1, c_rectangle, {N, 0, N, 0}, [](KRVTQxBendTaggingData& d) { d.m_trimExtensionKind = 7; },
         true, {none, Bend{3, 3, 0, 0}, none, Bend{3, 1, 0, 0}}},
        // The side names made stay when the non-side ordering fails.
        {"23, kind 1 with a zero dot product", 23, 1, c_rectangle, {N, 0, N, 0},
         [](KRVTQxBendTaggingData& d) {
             // The rectangle lies in the plane z = 0, so a direction along z cannot order edges 0
             // and 2. Kind 1 needs that order to tell lateral 1 from 2.
             d.m_trimExtensionKind = 1;
             d.m_lateralDirection = {0, 0, 1};
         },
         false, {none, Bend{3, 3, 0, 0}, none, Bend{3, 1, 0, 0}}},
        {"23 with three non-side edges", 23, 1, c_five, {N, 0, N, 0, N}, same, false, std::vector<E>(5)},
        {"23 with more side edges", 23, 1, c_long, {0, 0, 0, N, 0, 0, 0, N},
         [](KRVTQxBendTaggingData& d) {
             // The runs of the long wire lie at y = 0 and y = 1 and its ends at x = 3 and x = 0,
             // so the two directions trade axes against the baseline. Each run is numbered 1/3 to
             // 3/3, and the ends named afterwards still carry the last 3/3.
             d.m_sideDirection = {0, 1, 0};
             d.m_lateralDirection = {1, 0, 0};
         },
         true,
         {Bend{3, 1, 0, 0, 1, 3}, Bend{3, 1, 0, 0, 2, 3}, Bend{3, 1, 0, 0, 3, 3}, Bend{3, 2, 1, 0, 3, 3},
          Bend{3, 3, 0, 0, 1, 3}, Bend{3, 3, 0, 0, 2, 3}, Bend{3, 3, 0, 0, 3, 3}, Bend{3, 2, 2, 0, 3, 3}}},
        // A single edge on one side keeps the order count the other side left.
        {"23 with a single edge on one side", 23, 1, c_five, {0, 0, N, 0, N},
         [](KRVTQxBendTaggingData& d) {
             // The runs are edges 0 and 1 at y = 0 and edge 3 alone at y = 1. The pair is numbered
             // 1/2 and 2/2; edge 3 and both ends then keep 2/2.
             d.m_sideDirection = {0, 1, 0};
             d.m_trimExtensionKind = 2;
         },
         true, {Bend{3, 1, 0, 0, 1, 2}, Bend{3, 1, 0, 0, 2, 2}, Bend{3, 2, 3, 0, 2, 2}, Bend{3, 3, 0, 0, 2, 2},
                Bend{3, 2, 3, 0, 2, 2}}},
        // Version 01 names a wire in its four scopes only.
        {"19", 19, 1, c_rectangle, {N, 0, N, 0}, same, true, nothing},
        {"24", 24, 1, c_rectangle, {5, 6, 0, 0}, same, true, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBendWire& w = Wire(c.points, c.classes);
        KRVTQxBendTaggingData d = data;
        // The kind and the wire are set before the tweak runs, so that a row can override them,
        // for instance with a null wire.
        d.m_trimExtensionKind = 1;
        d.m_wireBody = w.body;
        c.tweak(d);
        std::unique_ptr<TQxTagBldrBend_01> b =
            c.version == 2 ? std::make_unique<TQxTagBldrBend_02>(c.scope, feature, d, nullptr)
                           : std::make_unique<TQxTagBldrBend_01>(c.scope, feature, d, nullptr);
        // The step is called directly, not through the entry point, because its own answer is what
        // the table checks.
        const bool answer = TQxRunStep(b.get(), [&](TQxTagBldrBend_01& s) {
            switch (c.scope) {
            case 18: return s.TagWireForBendBody();
            case 22: return s.TagWireForBendRelief();
            case 23: return s.TagWireForBendTrimExtensionBody();
            case 25: return s.TagWireForBendCornerRelief();
            // The default branch supplies the true answer itself; for scopes 19 and 24 the check
            // that counts is that no edge was named.
            default: s.TagWireBody(); return true;
            }
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Bends(w), c.expected);
        EXPECT_EQ(b->IsSideOne(), c.sideOne);
        for (EDGE* e : w.edges)
            if (const TQxBendTagAttrib* t = TQxBendTagAttrib::FindLeafOn(e)) {
                // The group comes from the tagging data. The progenitor name is null because no
                // embedded name was given to the builder, and the wire step does not make one up.
                EXPECT_EQ(t->GetProgenitor().GetGroupID(), 5);
                EXPECT_TRUE(t->GetProgenitor().GetProgenitorName().IsNull());
                EXPECT_EQ(t->GetFeatureIdentifier(), feature);
            }
        // The roots include the wires of the earlier rows, so the table is compared with their
        // names too.
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

// The wire step through its entry point, with the k-th kernel call failing: no name stays.
TEST_F(BendWireTest, FailedWireStepsLeaveNothing) {
    struct Case {
        std::uint32_t scope;
        const std::vector<position>& points;
        std::vector<int> classes;
    };
    const Case cases[] = {
        {18, c_rectangle, {N, 0, N, 0}},
        {22, c_rectangle, {1, 3, 3, 0}},
        {23, c_long, {0, 0, 0, N, 0, 0, 0, N}},
        {25, c_rectangle, {5, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        TQxBendWire& w = Wire(c.points, c.classes);
        // Pruning the history here puts the making of the wire outside what a failed pass can roll
        // back.
        Settle();
        KRVTQxBendTaggingData d = data;
        d.m_wireBody = w.body;
        d.m_trimExtensionKind = 1;
        d.m_sideDirection = {0, 1, 0};
        d.m_lateralDirection = {1, 0, 0};
        // On the rectangle the side edges of scope 18 are 1 and 3, which a direction along y
        // cannot order, so this row goes back to the axes of the baseline.
        if (c.scope == 18) d.m_sideDirection = {1, 0, 0}, d.m_lateralDirection = {0, 1, 0};
        TQxTagBldrBend_02 builder(c.scope, feature, d, nullptr);
        ExpectFailedPassesChangeNothing(*host, roots, [&] { return TQxTagBldrBend::s_TagWireBody(&builder); });
        // Each class list in the table leads to a name on every edge. Finding them here shows that
        // the repeated passes ended with one that succeeded, so the failures were not compared
        // with a step that does nothing.
        for (EDGE* e : w.edges) EXPECT_TRUE(BendOf(e).has_value());
    }
}

// A wire body whose wire has no coedge: the relief steps answer false without asking the
// host where a start vertex lies.
TEST_F(BendWireTest, ReliefStepsOnAWireWithoutCoedges) {
    // Has the body member that Make needs to register it as a root.
    struct EmptyWire {
        EmptyWire() { body->add_wire(new WIRE); }
        // Runs when the fixture drops its owned objects. Kernel entities are given up through
        // lose, not deleted directly.
        ~EmptyWire() { body->lose(); }
        BODY* body = new BODY;
    };
    const EmptyWire& w = Make<EmptyWire>();
    for (const std::uint32_t scope : {22u, 25u}) {
        SCOPED_TRACE(scope);
        KRVTQxBendTaggingData d = data;
        d.m_wireBody = w.body;
        TQxTagBldrBend_01 builder(scope, feature, d, nullptr);
        // The host's count is reset for each scope, so the zero expected below speaks for this run
        // alone.
        host->ClearCalls();
        EXPECT_FALSE(TQxRunStep(&builder, [&](TQxTagBldrBend_01& s) {
            return scope == 22 ? s.TagWireForBendRelief() : s.TagWireForBendCornerRelief();
        }));
        EXPECT_EQ(host->CallCount("get_position"), 0u);
        // A step that stops this early leaves the side at its initial value.
        EXPECT_TRUE(builder.IsSideOne());
    }
}

// A corner relief's start cap: its region by the cap's own rule (1 for selector 1, 3 for
// any other, where the wire's edges take 0 for selector 0), its side from the scope-25
// wire step of the same builder, and side 1 without one.
TEST_F(BendWireTest, StartCapNames) {
    struct Case {
        const char* what;
        std::uint32_t selector;
        bool tagWire;
        PdGePoint3d reference;
        std::uint32_t region, side;
    };
    // The first row has the same reference point as the second but runs no wire step, so the cap
    // takes side 1 instead of 3: the side comes from the builder's state and is not worked out
    // again for the cap.
    const Case cases[] = {
        {"selector 0, no wire step", 0, false, {-1, 0, 0}, 3, 1},
        {"selector 0, side 3", 0, true, {-1, 0, 0}, 3, 3},
        {"selector 1, side 3", 1, true, {-1, 0, 0}, 1, 3},
        {"selector 1, side 1", 1, true, {1, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBendWire& w = Wire(c_rectangle, {5, 6, 0, 0});
        TQxBendBody& b = Make<TQxBendBody>();
        KRV::modelling_step step;
        // The body's address is the context under which the face and its record are filed; the
        // pass below has to be given the same address to find them.
        host->AddAnnotatedEntity(&b, b.profile);
        host->AddProgenitor(&b, b.profile, step.record<SweepProgenitor>({6, {nullptr, nullptr}, {}, {}}));
        KRVTQxBendTaggingData d = data;
        d.m_wireBody = w.body;
        d.m_regionSelector = c.selector;
        d.m_referencePoint = c.reference;
        TQxTagBldrBend_01 builder(25, feature, d, nullptr);
        if (c.tagWire) {
            ASSERT_TRUE(TQxTagBldrBend::s_TagWireBody(&builder));
            ASSERT_TRUE(BendOf(w.edges[0]).has_value());
            // For selector 0 the edge has region 0, while the cap of the same builder is expected
            // to have region 3.
            EXPECT_EQ(BendOf(w.edges[0])->region, c.selector) << "the wire's region rule";
        }
        TQxTagBldrBend::s_SetEmbeddedName(&builder, KRVTQxEmbeddedName(99));
        EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b));
        // The cap has relief 6 and order 0/0. The numbering 1/2 and 2/2 that the wire step gave to
        // edges 2 and 3 does not leak into it.
        EXPECT_EQ(BendOf(b.profile), (Bend{c.region, c.side, 0, 6}));
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

// Through the kernel's sweep: the wire's bend names ride the bend carriers to the lateral
// faces; the start cap is named in scope 25 only; no bend name stays on the faces' edges.
TEST_F(BendWireTest, SweptFacesTakeTheBendNames) {
    for (const std::uint32_t scope : {18u, 19u, 22u, 23u, 25u}) {
        SCOPED_TRACE(scope);
        // A relief wire, so that the carriers hold order counts as well.
        TQxBendWire& w = Wire(c_rectangle, {1, 3, 3, 0});
        // A second wire for the builder under test, with no scripted classes, so that its scope-25
        // step leaves the names on the first wire alone.
        TQxBendWire& relief = Make<TQxBendWire>(c_rectangle);
        TQxBendBody& b = Make<TQxBendBody>();
        KRVTQxBendTaggingData d = data;
        d.m_wireBody = w.body;
        TQxTagBldrBend_01 wireBuilder(22, feature, d, nullptr);
        ASSERT_TRUE(TQxTagBldrBend::s_TagWireBody(&wireBuilder));
        ASSERT_EQ(BendOf(w.edges[1]), (Bend{3, 1, 0, 2, 1, 2}));

        TQxMapNameBuilder names;
        TQxProgenitorBldrBend* progenitors = TQxTagBldrBend::CreateProgenitorBldr(&names);
        ASSERT_NE(progenitors, nullptr);
        EXPECT_EQ(progenitors->NameBuilder(), &names);
        // The callbacks are in place while the edges are consumed below, where each named edge has
        // to yield exactly one carrier.
        TQxTagBldrBend::SetAttribTagCallbacks(progenitors);
        KRV::modelling_step step;
        std::vector<ATTRIB_TAG*> carriers;
        for (EDGE* e : w.edges) {
            const std::vector<ATTRIB_TAG*> made = step.consume(e);
            ASSERT_EQ(made.size(), 1u);
            carriers.push_back(made.front());
        }
        EXPECT_TRUE(step.consume(b.intcurveEdge).empty()) << "an edge without a bend name has nothing to carry";
        // Calls the copy callback directly, to check that the carrier holds the complete id of the
        // edge's name and not just its type.
        ATTRIB_TAG* copy = progenitors->copy_progenitor_tag(w.edges[1]);
        ASSERT_TRUE(TQxAttribTagBendProgenitor::is_this(copy));
        EXPECT_EQ(static_cast<TQxAttribTagBendProgenitor*>(copy)->fields().m_id,
                  TQxBendTagAttrib::FindLeafOn(w.edges[1])->GetProgenitor());
        // This copy belongs to no face record, so it is given up again inside a bracket of its
        // own.
        KRV::api_bracket([&] { copy->lose(); });
        EXPECT_EQ(progenitors->copy_progenitor_tag(b.intcurveEdge), nullptr);
        // The pointer is not used after this call.
        TQxTagBldrBend::ClearAndDeleteAttribTagCallbacks(progenitors);

        // Left (a foreign carrier) and back (an end cap) get no name; the edge between them
        // touches no named face and still loses its bend names.
        EDGE* unnamedOnly = EdgeBetween(b.left, b.back);
        ASSERT_NE(unnamedOnly, nullptr);
        ATTRIB_TAG* foreign = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
            foreign = new TQxAttribTagGeneric(b.barrel);
            // The curved edge is listed twice and so gets two bend names; a pass that removed just
            // the first one found would still leave a name behind.
            for (EDGE* e : {b.intcurveEdge, b.intcurveEdge, unnamedOnly})
                new TQxBendTagAttrib(e, feature, TQxBendTagAttrib::FindLeafOn(w.edges[1])->GetProgenitor());
        }).ok());
        const std::vector<FACE*> laterals = {b.front, b.right, b.rear};
        auto record = [&](FACE* f, int type, ATTRIB_TAG* profile) {
            host->AddAnnotatedEntity(&b, f);
            host->AddProgenitor(&b, f, step.record<SweepProgenitor>({type, {profile, nullptr}, {}, {}}));
        };
        // Face i gets the carrier of wire edge i. The fourth carrier goes unused, as the left face
        // takes the foreign one.
        for (std::size_t i = 0; i < laterals.size(); ++i) record(laterals[i], 8, carriers[i]);
        record(b.profile, 6, nullptr);
        record(b.back, 7, nullptr);
        record(b.left, 8, foreign);
        record(b.barrel, 8, foreign);
        // The extra edge names and the carriers must be settled before the passes, or undoing a
        // failed pass could not be told from undoing the setup.
        Settle();

        KRVTQxBendTaggingData reliefData = data;
        reliefData.m_wireBody = relief.body;
        reliefData.m_referencePoint = {-1, 0, 0};
        TQxTagBldrBend_01 builder(scope, feature, reliefData, nullptr);
        if (scope == 25) {
            // Run for its effect on the builder: the reference point at x = -1 sets side 3, which
            // the start cap reads later.
            ASSERT_TRUE(TQxTagBldrBend::s_TagWireBody(&builder));
        }
        EXPECT_EQ(builder.IsSideOne(), scope != 25);
        TQxTagBldrBend::s_SetEmbeddedName(&builder, KRVTQxEmbeddedName(99));
        auto pass = [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b); };
        // Scope 19 names no face and leaves the edge names alone, as checked below, so there is no
        // half-made change to look for and one plain pass is enough.
        if (scope == 19) EXPECT_TRUE(pass());
        else ExpectFailedPassesChangeNothing(*host, roots, pass);

        for (std::size_t i = 0; i < laterals.size(); ++i) {
            const TQxBendTagAttrib* t = TQxBendTagAttrib::FindLeafOn(laterals[i]);
            ASSERT_EQ(t != nullptr, scope != 19);
            if (t == nullptr) continue;
            BendId expected = TQxBendTagAttrib::FindLeafOn(w.edges[i])->GetProgenitor();
            // The names on the wire have no progenitor name; the pass fills in the builder's
            // embedded name, and the rest of the id must arrive unchanged, order counts included.
            expected.SetProgenitorName(KRVTQxEmbeddedName(99));
            EXPECT_EQ(t->GetProgenitor(), expected);
        }
        const TQxBendTagAttrib* cap = TQxBendTagAttrib::FindLeafOn(b.profile);
        ASSERT_EQ(cap != nullptr, scope == 25);
        if (cap != nullptr) {
            // Group 5 comes from the data, region 3 from selector 2 by the cap's rule, and side 3
            // from the wire step above.
            EXPECT_EQ(cap->GetProgenitor(), BendId(5, static_cast<BendId::ERegionType>(3), static_cast<BendId::ESideType>(3),
                                                   BendId::eNoLateral, static_cast<BendId::EReliefType>(6), {0, 0},
                                                   KRVTQxEmbeddedName(99)));
        }
        EXPECT_EQ(BendOf(b.back), std::nullopt);
        EXPECT_EQ(BendOf(b.barrel), std::nullopt) << "a carrier of another class names nothing";
        EXPECT_EQ(BendOf(b.left), std::nullopt);
        // In scope 19 the pass does not touch the edges, so the names put there by the setup must
        // still be present.
        EXPECT_EQ(BendOf(b.intcurveEdge).has_value(), scope == 19) << "the faces' edges keep no bend name";
        EXPECT_EQ(BendOf(unnamedOnly).has_value(), scope == 19) << "also where no face got a name";
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

} // namespace
