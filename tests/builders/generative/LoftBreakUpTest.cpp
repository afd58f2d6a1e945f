/*
 * Runs the wire break-up pass over small numbered wires and checks which edges and vertices get an
 * order count on their generated name. Each wire is built with chosen numbers, handed to
 * s_ProcessWireBreakUpData with a version 01 builder, and read back through CountOf along the
 * coedge chain. The counts stay on the names, so a progenitor tag made later from an edge has them
 * too. Null arguments, a version 00 builder and passes that fail part way come last.
 */
#include "tests/builders/generative/LoftFixture.h"

#include <cmath>
#include <string>

namespace loft_test {
namespace {

using OC = std::optional<std::pair<std::int32_t, std::int32_t>>;

// The order count on the entity's generated name (none: no name or no count).
OC CountOf(const ENTITY* e) {
    const TQxGenTagAttrib* g = TQxGenTagAttrib::FindOn(e);
    const TQxOrderCountAttrib* leaf = TQxOrderCountAttrib::FindLeafOn(g);
    if (leaf == nullptr) return std::nullopt;
    // A non-void function can't use ASSERT, so a second count fails the test but the first one is
    // still returned.
    EXPECT_EQ(TQxOrderCountAttrib::FindNextOn(leaf), nullptr) << "one count per name";
    return std::pair{leaf->GetOrderCountData().Order(), leaf->GetOrderCountData().Count()};
}

std::vector<KRV::position> Points(std::size_t n) {
    std::vector<KRV::position> p;
    for (std::size_t i = 0; i < n; ++i) p.push_back({static_cast<double>(i), 0, 0});
    return p;
}

class LoftBreakUp : public LoftTest {};

// n points round the unit circle: a wire through them can close.
std::vector<KRV::position> Ring(std::size_t n) {
    std::vector<KRV::position> p;
    for (std::size_t i = 0; i < n; ++i) {
        // i / n stays below 1, so the first point isn't repeated: n = 4 gives (1,0), (0,1),
        // (-1,0), (0,-1) up to rounding.
        const double a = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
        p.push_back({std::cos(a), std::sin(a), 0});
    }
    return p;
}

TEST_F(LoftBreakUp, LookAlikeNamesAreNumberedInWireOrder) {
    const OC none;
    auto oc = [](std::int32_t i, std::int32_t n) { return OC(std::pair{i, n}); };
    struct Case {
        const char* what;
        bool closed;
        std::vector<std::uint32_t> edges, vertices; // 0: no name
        std::vector<OC> edgeCounts, vertexCounts;   // closed: one vertex per edge
    };
    // Edges and vertices are counted apart, and a name borne by one edge alone gets no count. A
    // lone vertex gets 1 of 1 when some edge has its number, as vertex 1 beside edge 1 in the
    // second case. On a closed wire the count starts where the run starts, not at the first
    // coedge: edges 5, 6, 6, 5 give the last edge 1 of 2 and the first 2 of 2. In the last case
    // the unnamed edge leaves the whole wire without counts.
    const std::vector<Case> cases = {
        {"one run", false, {5, 5, 5}, {1, 5, 5, 2}, {oc(1, 3), oc(2, 3), oc(3, 3)}, {none, oc(1, 2), oc(2, 2), none}},
        {"an edge shares the single vertex's number", false, {1, 5, 5}, {1, 5, 5, 2},
         {none, oc(1, 2), oc(2, 2)}, {oc(1, 1), oc(1, 2), oc(2, 2), none}},
        {"the end vertex is filed", false, {5, 5, 2}, {1, 3, 4, 2}, {oc(1, 2), oc(2, 2), none},
         {none, none, none, oc(1, 1)}},
        {"unnamed entities are passed by", false, {5, 0, 5}, {0, 5, 0, 5}, {oc(1, 2), none, oc(2, 2)},
         {none, oc(1, 2), none, oc(2, 2)}},
        {"single names", false, {5, 6, 7}, {1, 2, 3, 4}, {none, none, none}, {none, none, none, none}},
        {"an open wire does not wrap round", false, {5, 6, 5}, {1, 2, 3, 1}, {oc(1, 2), none, oc(2, 2)},
         {oc(1, 2), none, none, oc(2, 2)}},
        {"closed square, one name per edge: each vertex filed once", true, {1, 2, 3, 4}, {1, 2, 3, 4},
         {none, none, none, none}, {oc(1, 1), oc(1, 1), oc(1, 1), oc(1, 1)}},
        {"closed square, a run across the chain's two ends", true, {5, 6, 6, 5}, {7, 5, 6, 5},
         {oc(2, 2), oc(1, 2), oc(2, 2), oc(1, 2)}, {none, oc(2, 2), oc(1, 1), oc(1, 2)}},
        {"closed, the first coedge mid-run", true, {5, 5, 7, 8, 5}, {1, 2, 3, 4, 6},
         {oc(2, 3), oc(3, 3), none, none, oc(1, 3)}, {none, none, none, none, none}},
        {"closed, the walk back meets an unnamed edge", true, {5, 0, 5, 5}, {5, 5, 5, 5},
         {none, none, none, none}, {none, none, none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An open wire of n edges needs n + 1 points; a closed one needs n, as its last edge
        // returns to the first point.
        const std::size_t points = c.edges.size() + (c.closed ? 0 : 1);
        BODY* wire = Keep(TQxNumberedWire(c.closed ? Ring(points) : Points(points), c.edges, c.vertices, c.closed));
        TQxTagBldrLoft_01 builder(1, 0, feature, false, false);
        ASSERT_TRUE(TQxTagBldrLoft::s_ProcessWireBreakUpData(&builder, wire->wire()));
        std::size_t i = 0;
        for (COEDGE* co = wire->wire()->coedge(); co != nullptr; co = co->next(), ++i) {
            // The chain ends in null for closed wires too, so this bound just stops a wire with
            // too many edges from reading past the expectations.
            ASSERT_LT(i, c.edgeCounts.size());
            EXPECT_EQ(CountOf(co->edge()), c.edgeCounts[i]) << "edge " << i;
            EXPECT_EQ(CountOf(co->start()), c.vertexCounts[i]) << "vertex " << i;
            // No coedge starts from the last vertex of an open wire, so it is read from the end of
            // the last one.
            if (co->next() == nullptr && !c.closed) {
                EXPECT_EQ(CountOf(co->end()), c.vertexCounts[i + 1]) << "end vertex";
            }
        }
        EXPECT_EQ(i, c.edges.size());
        EXPECT_EQ(Mismatch(), "");
    }
}

TEST_F(LoftBreakUp, TheCountReachesTheCarrier) {
    BODY* wire = Keep(TQxNumberedWire(Points(4), {5, 5, 5}, {}));
    TQxTagBldrLoft_01 builder(1, 0, feature, false, false);
    ASSERT_TRUE(TQxTagBldrLoft::s_ProcessWireBreakUpData(&builder, wire->wire()));
    // The middle of three edges numbered 5, so its carrier must show 2 of 3.
    EDGE* second = wire->wire()->coedge()->next()->edge();
    TQxProgenitorBldrLoft progenitors;
    ATTRIB_TAG* made = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { made = progenitors.make_progenitor_tag(second); }).ok());
    ASSERT_TRUE(TQxAttribTagEmbeddedOrderedGenTag::is_this(made));
    const KRVTQxOrderedGenTag& t = static_cast<TQxAttribTagEmbeddedOrderedGenTag*>(made)->fields().m_orderedGenTag;
    EXPECT_EQ(t, Ordered(5, 0, KRVTQxGenTag::c_edge, 2, 3));
}

TEST_F(LoftBreakUp, NothingForANullWireOrBuilderAndAFailedPassChangesNothing) {
    BODY* wire = Keep(TQxNumberedWire(Points(4), {5, 5, 5}, {1, 5, 5, 2}));
    TQxTagBldrLoft_01 builder(1, 0, feature, false, false);
    EXPECT_TRUE(TQxTagBldrLoft::s_ProcessWireBreakUpData(&builder, nullptr));
    EXPECT_FALSE(TQxTagBldrLoft::s_ProcessWireBreakUpData(nullptr, wire->wire()));
    TQxTagBldrLoft_00 older(1, 0, feature, nullptr, nullptr, false, false);
    // This comes before a version 01 pass has seen the wire, so a count on the edge could come
    // only from the version 00 builder.
    ASSERT_TRUE(TQxTagBldrLoft::s_ProcessWireBreakUpData(&older, wire->wire()));
    EXPECT_EQ(CountOf(wire->wire()->coedge()->edge()), std::nullopt) << "version 00 numbers nothing";
    ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        return TQxTagBldrLoft::s_ProcessWireBreakUpData(&builder, wire->wire());
    });
}

} // namespace
} // namespace loft_test
