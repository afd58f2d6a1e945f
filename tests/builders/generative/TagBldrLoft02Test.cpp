/*
 * Runs the loft tag builder over hand-made input and checks the names and (order, count) pairs it
 * leaves behind. A test makes section bodies, files records on the faces, edges and vertices of a
 * small quad grid with the section names as data, hands the sections to a builder and runs it over
 * the filed records. The order matters: a section is renamed before a tag or carrier is taken from
 * it, and records are filed before the run. The fixture holds the host, records, grid and bodies,
 * and loops that reuse one grid undo the pass between cases so that old names don't reach the
 * next. Smaller tests call the builder's inner steps directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "builders/generative/TagBldrLoft02.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"
#include "testkit/LoftBench.h"
#include "testkit/OrientBench.h"
#include "tests/builders/BenchTest.h"

namespace loft02_test {
namespace {

using namespace bench_test;
using KRV::position;
using Count = KRVTQxOrderCountData;
using Sections = TQxLoftSections;

// The builder's inner pieces, reachable from the tests.
class Probe : public TQxTagBldrLoft_02 {
public:
    using TQxTagBldrLoft_02::TQxTagBldrLoft_02;
    using TQxTagBldrLoft_02::BothEndsPoints;
    using TQxTagBldrLoft_02::ContainsDegenerateLatEdge;
    using TQxTagBldrLoft_02::CreateOrderedGenTagAttrib;
    using TQxTagBldrLoft_02::FindNextFaceForSortedChain;
    using TQxTagBldrLoft_02::FindNextFaceForSortedChain_Degenerate;
    using TQxTagBldrLoft_02::GetFirstAndSecondEdges;
    using TQxTagBldrLoft_02::LateralEdges;
    using TQxTagBldrLoft_02::m_endEdgePairs;
    using TQxTagBldrLoft_02::m_endVertexPairs;
    using TQxTagBldrLoft_02::m_latEdgePairs;
    using TQxTagBldrLoft_02::m_lateralEdges;
    using TQxTagBldrLoft_02::m_latFaceByEdgePairs;
    using TQxTagBldrLoft_02::m_latFaceByVertexPairs;
    using TQxTagBldrLoft_02::m_startEdgePairs;
    using TQxTagBldrLoft_02::m_startVertexPairs;
    using TQxTagBldrLoft_02::NeedsPostProcess;
    using TQxTagBldrLoft_02::s_AreEqualEdges_BackwardOrForward;
    using TQxTagBldrLoft_02::s_FindCommonVertex;
    using TQxTagBldrLoft_02::s_GetAllEdgesFromOrigWire;
    using TQxTagBldrLoft_02::s_GetEdgeFromOrigWire;
    using TQxTagBldrLoft_02::Sections;
    using TQxTagBldrLoft_02::SortLateralFaces_Open;
};

// Corner k sits on the unit circle at angle 2πk/n, so n = 4 gives (1,0), (0,1), (-1,0), (0,-1) up
// to rounding. The first corner is not repeated at the end; closing the shape is left to the flag
// the callers pass along with the points. With n = 0 the loop doesn't run, so nothing is divided
// by zero.
std::vector<position> Polygon(std::size_t n) {
    std::vector<position> points;
    for (std::size_t k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * static_cast<double>(k) / static_cast<double>(n);
        points.push_back({std::cos(a), std::sin(a), 0.0});
    }
    return points;
}

// The argument counts points, not spans: Line(4) gives x = 0, 1, 2, 3 and therefore three spans.
// Section edges from (0,0,0) to (3,0,0) in the tests below cover exactly that row.
std::vector<position> Line(std::size_t points) {
    std::vector<position> out;
    for (std::size_t k = 0; k < points; ++k) out.push_back({static_cast<double>(k), 0.0, 0.0});
    return out;
}

WIRE* WireOf(BODY* section) { return TagUtil::get_wire(section); }
// The body needs a wire with at least one coedge, as nothing is checked on the way. "First" means
// the coedge the wire itself points to, which matters to the middle-section tests.
EDGE* FirstEdge(BODY* section) { return WireOf(section)->coedge()->edge(); }

// The host, a history, the sections and the topology a test makes, and records filed by hand.
class Loft02Test : public HostInHistory<> {
protected:
    // The base set-up runs first because the records are built on its host.
    void SetUp() override {
        HostInHistory::SetUp();
        records = std::make_unique<TQxSkinRecords>(*host);
        host->SetAnswer("less_than_loft_tagging_version_2", false);
    }
    // Records and grid go before the section bodies, and each body is lost in a bracket of its
    // own. Every entry of the list is lost, so a body must pass through Section once only; a
    // second call would lose it twice here.
    void Release() override {
        records.reset();
        spent.clear();
        grid.reset();
        for (BODY* b : bodies)
            KRV::api_bracket([&] { b->lose(); });
    }

    // A new operation's records; the host keeps the old ones' contexts, so they stay.
    void FreshRecords() {
        spent.push_back(std::move(records));
        records = std::make_unique<TQxSkinRecords>(*host);
    }
    // The section renamed with its profile number.
    BODY* Section(BODY* b, std::uint32_t profile) {
        // The body joins the list before it is renamed, so Release disposes of it even if the
        // renaming fails. The check is an EXPECT because an ASSERT can't be used in a function
        // that returns a value.
        bodies.push_back(b);
        std::vector<KRVTQxGenTag> tags;
        EXPECT_TRUE(TQxTagBldrLoft::SetLoftWireTag(b, profile, 3, tags));
        return b;
    }
    // Vertex numbers are derived from the edge number: edge 11 gets vertices 61 and 62, edge 21
    // gets 71 and 72. Callers space their edge numbers by ten, which keeps the names of different
    // sections apart.
    BODY* OpenSection(position a, position b, std::uint32_t profile, std::uint32_t number) {
        return Section(TQxNumberedWire({a, b}, {number}, {number + 50, number + 51}), profile);
    }
    // The ASSERT leaves just this helper, not the test that called it. A caller that mustn't go on
    // without a grid has to look at HasFatalFailure itself, as the failure sweep does.
    void Grid(const std::vector<position>& points, bool closed, int storeys = 1) {
        KRV::api_bracket([&] { grid = std::make_unique<TQxQuadGrid>(points, closed, storeys, false); });
        ASSERT_NE(grid->body, nullptr);
    }
    // The entity must already carry a tag attribute, since the result of the lookup is used at
    // once.
    KRVTQxGenTag TagOf(ENTITY* named) const { return TQxGenTagAttrib::FindOn(named)->GetGenTag(); }
    // The count travels with the name in the datum. Left out, it is the default, which compares
    // equal to (0, 0) and means "not numbered yet"; given, as in Count(2, 4), it plays a place
    // that was settled earlier.
    ENTITY* CarrierOf(ENTITY* named, Count count = Count()) { return records->CarrierOfName(named, count); }
    // A carrier of a tag no section has: a datum that only tells entities apart.
    ENTITY* Marker(std::uint32_t n) { return records->Carrier(grid->body, KRVTQxOrderedGenTag(Tag(n, 0, 257), Count())); }
    // Makes one record and files it alone. A test that needs several records on one entity builds
    // them itself and passes the whole list to records->File.
    void File(ENTITY* e, std::int32_t type, std::vector<TQxSkinRecords::Datum> data) {
        records->File(e, {records->Record(type, data)});
    }
    // The position in the list sets a section's role: the front is the start, the back is the end
    // and those between are middle sections. An empty list is allowed and leaves both ends null.
    std::unique_ptr<Probe> Builder(std::vector<BODY*> sections) {
        return std::make_unique<Probe>(1, 0, feature, sections, false, false);
    }
    // The builder works on the context of the current records, so whatever is filed after this
    // call, or was filed before the last FreshRecords, is not part of the run.
    bool Run(TQxTagBldrLoft_02& b) { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, records->Context()); }

    TQxOrderedGenTagAttrib* Ordered(const ENTITY* e) const { return TQxOrderedGenTagAttrib::FindOn(e); }
    // An entity without an ordered name answers (-1, -1), which keeps it apart from one that is
    // named but unnumbered and answers (0, 0). Tests rely on this difference to tell "never named"
    // from "numbering held back".
    Count CountOf(const ENTITY* e, const KRVTQxGenTag& tag) const {
        const TQxOrderedGenTagAttrib* o = Ordered(e);
        return o != nullptr ? o->GetOrderCountData(tag) : Count(-1, -1);
    }
    template <class E>
    void ExpectCounts(const std::vector<E*>& entities, const KRVTQxGenTag& tag, const std::vector<Count>& counts) {
        // The sizes are asserted first because the loop runs over the counts and indexes the
        // entities with the same number. Inside it EXPECT is used, so one run reports every entity
        // that is off.
        ASSERT_EQ(entities.size(), counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const Count c = CountOf(entities[i], tag);
            EXPECT_TRUE(c == counts[i]) << "entity " << i << ": (" << c.Order() << ", " << c.Count() << ") not ("
                                        << counts[i].Order() << ", " << counts[i].Count() << ")";
        }
    }
    // These are the bodies that the table check and the failure sweep look through. A body made
    // outside Section and Grid has to be added by the test, as the two-point test does with its
    // own.
    std::vector<ENTITY*> Roots() const {
        std::vector<ENTITY*> roots(bodies.begin(), bodies.end());
        if (grid) roots.push_back(grid->body);
        return roots;
    }
    // Takes the start of edge k, so k runs over the edges of a row. On an open row the far end
    // can't be reached this way: Line(4) has three edges and gives vertices 0 to 2, and the fourth
    // is rows[level][2]->end().
    VERTEX* GridVertex(std::size_t level, std::size_t k) const { return grid->rows[level][k]->start(); }
    // The faces of storey 0 filed in the order given, by the middle section edge; the
    // columns as lateral edges, each told apart by a marker datum.
    void FileStorey(EDGE* sectionEdge, const std::vector<std::size_t>& order, std::size_t columns) {
        // Faces share one datum and so fall under one tag, which makes the builder sort them. The
        // columns need the extra marker: lateral edges with equal ordered names count as one
        // group, so without it the two sides of a face would merge and leave no second group. A
        // closed storey of three faces has three columns, an open one has four.
        ENTITY* datum = CarrierOf(sectionEdge);
        for (std::size_t k : order) File(grid->quads[0][k], 8, {{datum, 0, 0}});
        for (std::size_t k = 0; k < columns; ++k)
            File(grid->columns[0][k], 9, {{datum, 0, 0}, {Marker(static_cast<std::uint32_t>(900 + k)), 1, 0}});
    }
    // Three open sections over the open grid's storey, its faces listed middle, first,
    // last: the sections in loft order.
    std::vector<BODY*> OpenMiddleLoft(bool reversed) {
        // The grid must exist already, because the faces filed here are its own. Only the middle
        // section can be turned round; the outer two keep running from x = 0 to x = 3, so a change
        // in the numbering comes from the middle edge alone.
        const position a{0, 0, 0}, z{3, 0, 0};
        BODY* first = OpenSection(a, z, 1, 11);
        BODY* middle = OpenSection(reversed ? z : a, reversed ? a : z, 2, 21);
        BODY* last = OpenSection(a, z, 3, 31);
        FileStorey(FirstEdge(middle), {1, 0, 2}, 4);
        return {first, middle, last};
    }
    // Three circles over the closed grid's storey.
    std::vector<BODY*> ClosedMiddleLoft() {
        // The faces are listed 1, 2, 0, so a numbering that followed the filing order would give
        // face 1 the first place and show up in the checks.
        BODY* first = Section(TQxCircleSection(sketch, 41), 1);
        BODY* middle = Section(TQxCircleSection(sketch, 42), 2);
        BODY* last = Section(TQxCircleSection(sketch, 43), 3);
        FileStorey(FirstEdge(middle), {1, 2, 0}, 3);
        return {first, middle, last};
    }

    const KRVTQxFeatureIdentifier sketch = Id(7);
    const KRVTQxFeatureIdentifier feature = Id(9);
    std::unique_ptr<TQxSkinRecords> records;
    // Records retired by FreshRecords wait here until Release.
    std::vector<std::unique_ptr<TQxSkinRecords>> spent;
    std::unique_ptr<TQxQuadGrid> grid;
    std::vector<BODY*> bodies;
};

// ---- sections

TEST_F(Loft02Test, SectionsFileEveryNameOnceWithTheTypeItWasFirstEnteredWith) {
    // One body listed twice: its names keep the start type.
    BODY* open = Section(TQxNumberedWire({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {11, 12}, {61, 62, 63}), 1);
    // A triangle with three named edges and three named vertices, which is where the count of six
    // further down comes from.
    BODY* closed = Section(TQxNumberedWire(Polygon(3), {21, 22, 23}, {71, 72, 73}, true), 2);
    // A point section whose zero-length edge has a name of its own.
    BODY* zero = TQxPointSection(sketch, {0, 0, 5}, 81);
    ASSERT_TRUE(KRV::api_bracket([&] {
        KRVTQxGenTag t;
        t.SetProfileEdgeTag(31);
        new TQxGenTagAttrib(FirstEdge(zero), sketch, t);
    }).ok());
    Section(zero, 3);
    auto b = Builder({open, closed, zero, open});
    const Sections& s = b->Sections();
    EXPECT_EQ(s.first, open);
    EXPECT_EQ(s.last, open);
    EXPECT_EQ(s.middle, (std::vector<BODY*>{closed, zero}));
    std::vector<COEDGE*> openCoedges;
    // This walk needs an open wire, whose last coedge has no next. The closed body is gathered
    // with get_all_entities instead.
    for (COEDGE* c = WireOf(open)->coedge(); c != nullptr; c = c->next()) openCoedges.push_back(c);
    // The open wire's end vertex too; every edge and vertex of the closed one.
    EXPECT_EQ(s.TypeOf(TagOf(openCoedges[1]->end())), Sections::eStartSection);
    EXPECT_EQ(s.TypeOf(TagOf(openCoedges[0]->edge())), Sections::eStartSection);
    std::vector<ENTITY*> closedEntities;
    TagUtil::get_all_entities(closed, closedEntities);
    int named = 0;
    for (ENTITY* e : closedEntities)
        if (TQxGenTagAttrib::FindOn(e) != nullptr) {
            EXPECT_EQ(s.TypeOf(TagOf(e)), Sections::eMiddleSection);
            ++named;
        }
    // The count guards the loop above: had no name been found, its checks would have passed
    // without testing anything.
    EXPECT_EQ(named, 6);
    // A zero-length edge is not entered; its vertex is.
    EXPECT_EQ(s.TypeOf(TagOf(FirstEdge(zero))), Sections::eNoSection);
    EXPECT_EQ(s.TypeOf(TagOf(FirstEdge(zero)->start())), Sections::eMiddleSection);
    // A tag that belongs to none of the sections gives the same answer as an edge that was left
    // out, with no error.
    EXPECT_EQ(s.TypeOf(Tag(999, 9, 258)), Sections::eNoSection);
}

TEST_F(Loft02Test, BothEndsArePointsOnlyWhenTheFirstAndLastSectionsAre) {
    BODY* p0 = Section(TQxPointSection(sketch, {0, 0, -1}, 41), 1);
    BODY* circle = Section(TQxCircleSection(sketch, 42), 2);
    BODY* p1 = Section(TQxPointSection(sketch, {0, 0, 1}, 43), 3);
    // With three sections the circle is the middle one and both ends are points. Dropping either
    // point makes the circle an end, and one end that isn't a point is enough to turn the answer
    // to false.
    EXPECT_TRUE(Builder({p0, circle, p1})->BothEndsPoints());
    EXPECT_FALSE(Builder({p0, circle})->BothEndsPoints());
    EXPECT_FALSE(Builder({circle, p1})->BothEndsPoints());
    // The closed circle's vertex is entered with the flags of a closed profile vertex.
    auto b = Builder({p0, circle, p1});
    EXPECT_EQ(b->Sections().TypeOf(TagOf(FirstEdge(circle)->start())), Sections::eMiddleSection);
}

TEST_F(Loft02Test, WithoutSectionsTheBuilderNamesNothing) {
    Grid(Polygon(3), true);
    BODY* circle = Section(TQxCircleSection(sketch, 42), 1);
    // The data name a real section edge and use the lateral-face and cap codes, so it is the empty
    // section list alone that keeps the builder from naming these faces. The run still reports
    // success.
    File(grid->quads[0][0], 8, {{CarrierOf(FirstEdge(circle)), 0, 0}});
    File(grid->quads[0][1], 6, {{CarrierOf(FirstEdge(circle))}});
    auto b = Builder({});
    EXPECT_EQ(b->Sections().first, nullptr);
    EXPECT_EQ(b->Sections().last, nullptr);
    EXPECT_TRUE(b->Sections().sectionOfTag.empty());
    EXPECT_TRUE(Run(*b));
    EXPECT_EQ(Ordered(grid->quads[0][0]), nullptr);
    EXPECT_EQ(TQxGenTagAttrib::FindOn(grid->quads[0][1]), nullptr);
    EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
}

// ---- records

// Two square sections; the grid's first storey is the loft.
class Loft02Records : public Loft02Test {
protected:
    void SetUp() override {
        Loft02Test::SetUp();
        // Four columns and five storeys give twenty slots of each kind, and the case table below
        // takes one slot per case by its index. It has nineteen cases, so a table grown past
        // twenty needs another storey here.
        Grid(Polygon(4), true, 5);
        start = Section(TQxNumberedWire(Polygon(4), {11, 12, 13, 14}, {61, 62, 63, 64}, true), 1);
        end = Section(TQxNumberedWire(Polygon(4), {21, 22, 23, 24}, {71, 72, 73, 74}, true), 2);
        startEdge = FirstEdge(start);
        endEdge = FirstEdge(end);
        startVertex = WireOf(start)->coedge()->start();
        endVertex = WireOf(end)->coedge()->start();
    }
    BODY* start = nullptr;
    BODY* end = nullptr;
    EDGE* startEdge = nullptr;
    EDGE* endEdge = nullptr;
    VERTEX* startVertex = nullptr;
    VERTEX* endVertex = nullptr;
};

TEST_F(Loft02Records, EachRecordGoesToItsRoleOnce) {
    // These carriers belong to the records made in SetUp. The loop calls FreshRecords for every
    // case, which moves that object aside rather than destroying it, so the same carriers can
    // still be filed.
    ENTITY* se = CarrierOf(startEdge);
    ENTITY* ee = CarrierOf(endEdge);
    ENTITY* sv = CarrierOf(startVertex);
    ENTITY* ev = CarrierOf(endVertex);
    ENTITY* seCounted = CarrierOf(startEdge, Count(1, 2));
    using P = TQxTagBldrLoft_02::Pairs Probe::*;
    using E = std::vector<KRVTQxOrderedGenTag>;
    struct Case {
        const char* what;
        char kind; // face, edge or vertex: each case names one of its own
        std::vector<std::pair<std::int32_t, std::vector<TQxSkinRecords::Datum>>> records;
        bool noNumbers;
        std::optional<E> entries; // of the ordered name; none: no ordered name
        P filedIn;                // null: filed nowhere
        std::size_t filed;        // names under the first datum's tag
        bool named = false;       // carries this feature's ordered name of the entries before
    };
    const KRVTQxGenTag seTag = TagOf(startEdge);
    const KRVTQxGenTag eeTag = TagOf(endEdge);
    const KRVTQxGenTag svTag = TagOf(startVertex);
    const KRVTQxGenTag evTag = TagOf(endVertex);
    const KRVTQxOrderedGenTag seO(seTag, Count()), eeO(eeTag, Count());
    // For a face, the two numbers after the carrier decide the filing: (0, 0) files it by edge,
    // (0, 1) by vertex, and a leading 1 marks it whole and files it nowhere. A start role needs a
    // datum from the start section: the end section's edge alone gives no name, but beside a start
    // edge it is accepted. That name has two entries, and they stay at the default count instead
    // of becoming (1, 1).
    const std::vector<Case> cases = {
        {"lateral face, partial by edge", 'f', {{8, {{se, 0, 0}}}}, false, E{seO}, &Probe::m_latFaceByEdgePairs, 1},
        {"lateral face, partial by vertex", 'f', {{8, {{se, 0, 1}}}}, false, E{seO}, &Probe::m_latFaceByVertexPairs, 1},
        {"lateral face, whole", 'f', {{8, {{se, 1, 0}, {ee, 1, 0}}}}, false, E{seO, eeO}, nullptr, 0},
        {"lateral edge", 'e', {{9, {{se, 0, 0}}}}, false, E{seO}, &Probe::m_latEdgePairs, 1},
        {"lateral edge without a profile datum", 'e', {{9, {{nullptr, 0, 0}}}}, false, E{}, nullptr, 0},
        // Its ordered name stays (none is made): listed, never filed.
        {"lateral edge joins the list without an attribute", 'e', {{9, {{se, 0, 0}}}}, false, E{seO}, nullptr, 0, true},
        // Alone in its pairs, a start or end piece is numbered (1, 1).
        {"start edge", 'e', {{10, {{se, 0, 0}}}}, false, E{{seTag, Count(1, 1)}}, &Probe::m_startEdgePairs, 1},
        {"start edge from the end section", 'e', {{10, {{ee, 0, 0}}}}, false, {}, nullptr, 0},
        {"start edge with two data", 'e', {{10, {{ee, 0, 0}, {se, 1, 0}}}}, false, E{eeO, seO}, &Probe::m_startEdgePairs, 1},
        {"end edge", 'e', {{11, {{ee, 0, 0}}}}, false, E{{eeTag, Count(1, 1)}}, &Probe::m_endEdgePairs, 1},
        {"end edge from the start section", 'e', {{11, {{se, 0, 0}}}}, false, {}, nullptr, 0},
        {"start vertex", 'v', {{12, {{sv, 0, 0}}}}, false, E{{svTag, Count(1, 1)}}, &Probe::m_startVertexPairs, 1},
        {"end vertex", 'v', {{13, {{ev, 0, 0}}}}, false, E{{evTag, Count(1, 1)}}, &Probe::m_endVertexPairs, 1},
        {"end vertex from the start section", 'v', {{13, {{sv, 0, 0}}}}, false, {}, nullptr, 0},
        {"a vertex role on an edge", 'e', {{12, {{sv, 0, 0}}}}, false, {}, nullptr, 0},
        {"another code", 'e', {{14, {{se, 0, 0}}}}, false, {}, nullptr, 0},
        {"no numbers: whole", 'e', {{9, {{se, 0, 0}}}}, true, E{seO}, nullptr, 0},
        // A lateral edge handled twice would be listed twice.
        {"identical records once", 'e', {{9, {{se, 0, 0}}}, {9, {{se, 0, 0}}}}, false, E{seO}, &Probe::m_latEdgePairs, 1},
        // The second record's ordered name replaces the first's (an ordered name of the
        // feature goes): both are handled and both filed.
        {"records differing in a datum's order count", 'f', {{8, {{se, 0, 0}}}, {8, {{seCounted, 0, 0}}}}, false,
         E{KRVTQxOrderedGenTag(seTag, Count(1, 2))}, &Probe::m_latFaceByEdgePairs, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRecords();
        std::vector<void*> made;
        for (const auto& [type, data] : c.records) made.push_back(records->Record(type, data, !c.noNumbers));
        // The index comes from the element's address, so the loop must bind by reference; a copy
        // would give a meaningless difference. Nothing is undone between cases, which is why each
        // gets an entity of its own: case 13 takes storey 3, place 1.
        const std::size_t i = static_cast<std::size_t>(&c - cases.data());
        ENTITY* entity = c.kind == 'f'   ? static_cast<ENTITY*>(grid->quads[i / 4][i % 4])
                         : c.kind == 'e' ? static_cast<ENTITY*>(grid->rows[i / 4][i % 4])
                                         : static_cast<ENTITY*>(GridVertex(i / 4, i % 4));
        records->File(entity, made);
        auto b = Builder({start, end});
        // The name has to be there before the run, since this case is about an entity that already
        // carries exactly the name its record would give.
        if (c.named) {
            ASSERT_TRUE(KRV::api_bracket([&] { b->CreateOrderedGenTagAttrib(entity, *c.entries); }).ok());
        }
        ASSERT_TRUE(Run(*b));
        const TQxOrderedGenTagAttrib* o = Ordered(entity);
        if (!c.entries) {
            EXPECT_EQ(o, nullptr);
        } else {
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->GetEntries(), *c.entries);
        }
        const ENTITY* firstDatum = c.records.front().second.front().carrier;
        // Falls back to the start edge's tag for two other carriers: the null datum, where the
        // lookup is expected to be empty anyway, and the counted start edge, whose tag is the same
        // and differs only in its count.
        const KRVTQxGenTag key = firstDatum == ee ? eeTag : firstDatum == sv ? svTag : firstDatum == ev ? evTag : seTag;
        // All seven maps are looked at, so a piece filed in the wrong one is caught as well as a
        // missing one. A null filedIn equals none of the member pointers, and then every map must
        // be empty under this tag.
        for (P p : {&Probe::m_latFaceByEdgePairs, &Probe::m_latFaceByVertexPairs, &Probe::m_latEdgePairs,
                    &Probe::m_startEdgePairs, &Probe::m_endEdgePairs, &Probe::m_startVertexPairs,
                    &Probe::m_endVertexPairs})
            EXPECT_EQ((*b.*p).Get(key).size(), p == c.filedIn ? c.filed : 0u);
        // Later work is needed exactly when something was filed; being named is not enough. A
        // whole lateral edge, for example, gets its name and joins the lateral list, yet asks for
        // no post-processing.
        EXPECT_EQ(b->NeedsPostProcess(), c.filedIn != nullptr);
        // The list takes an edge for its lateral role even if it was filed nowhere, and takes it
        // once when two identical records are handled.
        EXPECT_EQ(b->LateralEdges().size(), c.records.front().first == 9 ? 1u : 0u);
        EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
    }
}

TEST_F(Loft02Records, ClosedProfileVertexDataStandForTheirEdgeAndCapsTakeTheSectionsProfileFace) {
    BODY* circle = Section(TQxCircleSection(sketch, 42), 1);
    BODY* last = Section(TQxCircleSection(sketch, 43), 5);
    ENTITY* cv = CarrierOf(FirstEdge(circle)->start());
    // Checks the set-up: a closed profile vertex must come as an embedded ordered tag for the rest
    // of this test to mean anything.
    ASSERT_EQ(TQxAttribTagEmbeddedOrderedGenTag::is_this(cv), true);
    File(GridVertex(0, 1), 12, {{cv, 1, 0}});
    File(grid->quads[0][0], 6, {{CarrierOf(FirstEdge(circle))}});
    File(grid->quads[0][1], 7, {{CarrierOf(FirstEdge(circle))}});
    // A record of another class is never read as a skin record.
    void* foreign = static_cast<ProgenitorRecord*>(records->step.record<SweepProgenitor>({8, {cv, cv}, {cv}, {0, 0}}));
    records->File(grid->quads[0][2], {foreign});
    auto b = Builder({circle, last});
    ASSERT_TRUE(Run(*b));
    KRVTQxGenTag asEdge = TagOf(FirstEdge(circle)->start());
    // The expected entry is the vertex's own name with just the flags changed. The pairs are keyed
    // by the changed tag too, so the lookup below uses it.
    asEdge.SetFlags(258);
    ASSERT_NE(Ordered(GridVertex(0, 1)), nullptr);
    EXPECT_EQ(Ordered(GridVertex(0, 1))->GetEntries(), (std::vector<KRVTQxOrderedGenTag>{{asEdge, Count(1, 1)}}));
    EXPECT_EQ(b->m_startVertexPairs.Get(asEdge).size(), 1u);
    // The path holds the profile number given to Section. The last section has number 5 although
    // it is second in the list, so a cap that took the list position instead would be caught.
    EXPECT_EQ(NameOf(TQxGenTagAttrib::FindOn(grid->quads[0][0])->GetGenTag()).path, 1u);
    EXPECT_EQ(NameOf(TQxGenTagAttrib::FindOn(grid->quads[0][1])->GetGenTag()).path, 5u);
    EXPECT_EQ(TQxGenTagAttrib::FindOn(grid->quads[0][2]), nullptr);
    EXPECT_EQ(Ordered(grid->quads[0][2]), nullptr);
}

// ---- start and end edges in pieces

struct Side {
    // The record codes for one end of the loft, so that the same test body can run at both ends;
    // atStart picks the section whose edge the pieces lie on.
    const char* what;
    std::int32_t edgeCode, vertexCode;
    bool atStart;
};
const Side c_sides[] = {{"start", 10, 12, true}, {"end", 11, 13, false}};

TEST_F(Loft02Test, AClosedSectionEdgeInThreePiecesIsNumberedFromItsStartJunction) {
    Grid(Polygon(3), true);
    struct Case {
        const char* what;
        bool oneParameter;      // every junction answered at one parameter
        std::size_t unnamed;    // the vertex filed with no record (3: none)
        std::vector<Count> pieces, vertices;
    };
    const Count none, noName(-1, -1);
    // In the last case vertex 1, between pieces 0 and 1, has no name. Piece 1 still gets (2, 3),
    // but the walk stops there, so piece 2 and vertex 2 keep (0, 0). The total stays 3 because it
    // counts the pieces filed, not those reached.
    const std::vector<Case> cases = {
        {"junctions apart", false, 3, {{1, 3}, {2, 3}, {3, 3}}, {{1, 3}, {2, 3}, {3, 3}}},
        {"all junctions at one parameter", true, 3, {none, none, none}, {none, none, none}},
        {"a vertex between pieces without a name ends the numbering", false, 1, {{1, 3}, {2, 3}, none},
         {{1, 3}, noName, none}},
    };
    for (const Side& side : c_sides)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(side.what) + ", " + c.what);
            FreshRecords();
            BODY* first = Section(TQxCircleSection(sketch, 42), 1);
            BODY* last = Section(TQxCircleSection(sketch, 43), 2);
            EDGE* sectionEdge = FirstEdge(side.atStart ? first : last);
            ENTITY* edgeDatum = CarrierOf(sectionEdge);
            // The vertices are filed with the closed section's vertex as datum, yet their counts
            // are read below under the edge's tag, because a closed profile vertex stands for its
            // edge.
            ENTITY* vertexDatum = CarrierOf(sectionEdge->start());
            // Listed out of order: the sort decides.
            for (std::size_t k : {1u, 2u, 0u}) {
                File(grid->rows[0][k], side.edgeCode, {{edgeDatum, 0, 0}});
                if (k != c.unnamed) File(GridVertex(0, k), side.vertexCode, {{vertexDatum, 1, 0}});
            }
            // With one fixed parameter for every point of the section edge the junctions can't be
            // put in order, and the expected outcome is no numbers at all rather than arbitrary
            // ones. The answer is cleared at the end of the case.
            if (c.oneParameter) host->AnswerFor("edge_rel_param", sectionEdge, 0.5);
            auto b = Builder({first, last});
            // Marks the state after sections and records are made, so the undo at the end removes
            // just the pass's own names from the grid, which the next case uses again.
            api_note_state(stream);
            ASSERT_TRUE(Run(*b));
            const KRVTQxGenTag tag = TagOf(sectionEdge);
            ExpectCounts(grid->rows[0], tag, c.pieces);
            ExpectCounts(std::vector<VERTEX*>{GridVertex(0, 0), GridVertex(0, 1), GridVertex(0, 2)}, tag, c.vertices);
            EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
            host->ClearAnswerFor("edge_rel_param", sectionEdge);
            ASSERT_TRUE(api_undo(1, stream).ok());
        }
}

TEST_F(Loft02Test, AnOpenSectionEdgeInThreePiecesIsNumberedFromTheEndNearerItsStart) {
    Grid(Line(4), false);
    for (const Side& side : c_sides)
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(side.what) + (reversed ? ", section reversed" : ""));
            FreshRecords();
            const position a{0, 0, 0}, z{3, 0, 0};
            BODY* first = OpenSection(reversed ? z : a, reversed ? a : z, 1, 11);
            BODY* last = OpenSection(reversed ? z : a, reversed ? a : z, 2, 21);
            EDGE* sectionEdge = FirstEdge(side.atStart ? first : last);
            ENTITY* edgeDatum = CarrierOf(sectionEdge);
            for (std::size_t k : {2u, 0u, 1u}) File(grid->rows[0][k], side.edgeCode, {{edgeDatum, 0, 0}});
            // Only the two inner vertices are filed. The row's outer ends are ends of the section
            // edge too, not junctions between pieces.
            for (std::size_t k : {1u, 2u}) File(GridVertex(0, k), side.vertexCode, {{edgeDatum, 0, 0}});
            auto b = Builder({first, last});
            api_note_state(stream);
            ASSERT_TRUE(Run(*b));
            const KRVTQxGenTag tag = TagOf(sectionEdge);
            // Three pieces of an open edge meet at two junctions, so pieces are numbered out of 3
            // and vertices out of 2. On the closed edge of the test before, both totals are 3.
            std::vector<Count> pieces{{1, 3}, {2, 3}, {3, 3}}, inner{{1, 2}, {2, 2}};
            // A reversed section starts at x = 3, so row edge 2 becomes (1, 3) and row edge 0
            // becomes (3, 3), while vertex 2 becomes (1, 2). The grid stays the same, which shows
            // that the section's direction sets the order, not the grid's.
            if (reversed) {
                std::reverse(pieces.begin(), pieces.end());
                std::reverse(inner.begin(), inner.end());
            }
            ExpectCounts(grid->rows[0], tag, pieces);
            ExpectCounts(std::vector<VERTEX*>{GridVertex(0, 1), GridVertex(0, 2)}, tag, inner);
            ASSERT_TRUE(api_undo(1, stream).ok());
        }
}

TEST_F(Loft02Test, ASingleFiledStartVertexWithoutStartEdgesIsTheOnlyOne) {
    Grid(Line(4), false);
    BODY* first = OpenSection({0, 0, 0}, {3, 0, 0}, 1, 11);
    BODY* last = OpenSection({0, 0, 0}, {3, 0, 0}, 2, 21);
    // No start edge is filed, so there are no pieces to order this vertex by; alone under its tag
    // it is numbered (1, 1).
    File(GridVertex(0, 1), 12, {{CarrierOf(FirstEdge(first)), 0, 0}});
    auto b = Builder({first, last});
    ASSERT_TRUE(Run(*b));
    EXPECT_TRUE(CountOf(GridVertex(0, 1), TagOf(FirstEdge(first))) == Count(1, 1));
}

// A start circle in three pieces round the foot of a triangular storey, its vertices (and
// the storey's faces) filed by the circle edge.
class Loft02Ring : public Loft02Test {
protected:
    // Faces are optional because the undo test looks at edges alone, while the sweep also needs
    // faces to be numbered. Vertices use the closed vertex as datum and so end up under the edge's
    // tag.
    void Make(bool faces) {
        Grid(Polygon(3), true);
        first = Section(TQxCircleSection(sketch, 42), 1);
        last = Section(TQxCircleSection(sketch, 43), 2);
        sectionEdge = FirstEdge(first);
        for (std::size_t k = 0; k < 3; ++k) {
            File(grid->rows[0][k], 10, {{CarrierOf(sectionEdge), 0, 0}});
            File(GridVertex(0, k), 12, {{CarrierOf(sectionEdge->start()), 1, 0}});
            if (faces) File(grid->quads[0][k], 8, {{CarrierOf(sectionEdge), 0, 0}});
        }
    }
    BODY* first = nullptr;
    BODY* last = nullptr;
    EDGE* sectionEdge = nullptr;
};

TEST_F(Loft02Ring, UndoOfThePassTakesBackEveryOrderCount) {
    Make(false);
    api_note_state(stream);
    auto b = Builder({first, last});
    ASSERT_TRUE(Run(*b));
    // Closes the pass as one undo step of its own. Without this mark the edit of the counts below
    // would join the same step, and the first undo would take back the names along with it.
    api_note_state(stream);
    const KRVTQxGenTag tag = TagOf(sectionEdge);
    ExpectCounts(grid->rows[0], tag, {{1, 3}, {2, 3}, {3, 3}});
    ASSERT_TRUE(KRV::api_bracket([&] {
        for (EDGE* e : grid->rows[0]) Ordered(e)->SetOrderCountData(tag, Count());
    }).ok());
    // Ends the second step, the reset of the counts. The first undo below must therefore bring the
    // numbers back without touching the names.
    api_note_state(stream);
    ExpectCounts(grid->rows[0], tag, {{0, 0}, {0, 0}, {0, 0}});
    ASSERT_TRUE(api_undo(1, stream).ok());
    ExpectCounts(grid->rows[0], tag, {{1, 3}, {2, 3}, {3, 3}});
    // The whole pass undone: no name is left, and the table agrees.
    ASSERT_TRUE(api_undo(1, stream).ok());
    for (EDGE* e : grid->rows[0]) EXPECT_EQ(Ordered(e), nullptr);
    EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
    // Redo brings back the pass alone, not the later reset, so the counts must read 1 to 3 again
    // and the name table must agree with the entities once more.
    ASSERT_TRUE(api_redo(1, stream).ok());
    ExpectCounts(grid->rows[0], tag, {{1, 3}, {2, 3}, {3, 3}});
    EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
}

// Each loft whose pass numbers its faces, under the k-th-failure check.
class Loft02Sweep : public Loft02Ring, public ::testing::WithParamInterface<std::size_t> {
public:
    // The sections, with the faces of storey 0 filed by the returned section's edge.
    std::pair<std::vector<BODY*>, BODY*> TheRing() {
        // The second member tells the test whose edge names the faces. Here it is the start
        // section; the two lofts below return the middle one.
        Make(true);
        return {{first, last}, first};
    }
    std::pair<std::vector<BODY*>, BODY*> ClosedMiddle() {
        Grid(Polygon(3), true);
        const std::vector<BODY*> sections = ClosedMiddleLoft();
        return {sections, sections[1]};
    }
    std::pair<std::vector<BODY*>, BODY*> OpenMiddle() {
        Grid(Line(4), false);
        const std::vector<BODY*> sections = OpenMiddleLoft(false);
        return {sections, sections[1]};
    }
};

// A failed intersection query is taken as no meeting point: the closed face sort gives up,
// the pass goes on and that tag stays unnumbered.
const struct {
    const char* what;
    // A pointer to a fixture method, because grid and bodies must be built inside the running test
    // and not when this table is initialised.
    std::pair<std::vector<BODY*>, BODY*> (Loft02Sweep::*make)();
    bool absorbed;
} c_sweeps[] = {
    {"ring", &Loft02Sweep::TheRing, false},
    {"closed middle section", &Loft02Sweep::ClosedMiddle, true},
    {"open middle section", &Loft02Sweep::OpenMiddle, false},
};

TEST_P(Loft02Sweep, AFailedKernelCallFailsThePassAndChangesNothing) {
    const auto& c = c_sweeps[GetParam()];
    SCOPED_TRACE(c.what);
    const auto made = (this->*c.make)();
    const std::vector<BODY*>& sections = made.first;
    // The ASSERT in Grid ends only the helper it stands in, so a failed set-up has to be caught
    // here.
    if (HasFatalFailure()) return;
    api_note_state(stream);
    // Every attempt gets a new builder. A builder keeps its filed pairs and its list of lateral
    // edges, so one reused after a failed pass would start with leftovers.
    const TQxFailureSweep sweep = ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
        auto b = Builder(sections);
        return Run(*b);
    });
    ASSERT_TRUE(sweep.succeeded);
    EXPECT_EQ(sweep.absorbed, c.absorbed);
    const Count none;
    // In the absorbed case the pass that succeeds is one whose failed query was swallowed, so the
    // faces are named but keep (0, 0). Run without failures, the same loft numbers them 1 to 3, as
    // the closed middle-section test shows.
    ExpectCounts(grid->quads[0], TagOf(FirstEdge(made.second)),
                 c.absorbed ? std::vector<Count>{none, none, none} : std::vector<Count>{{1, 3}, {2, 3}, {3, 3}});
}

// The range follows the table's size, so a new row is run without a change here.
INSTANTIATE_TEST_SUITE_P(Fixtures, Loft02Sweep, ::testing::Range<std::size_t>(0, std::size(c_sweeps)));

// ---- shared steps

TEST_F(Loft02Test, CommonVertexAndSectionEdgeLookups) {
    BODY* wire = Section(TQxNumberedWire(Line(4), {11, 0, 13}, {61, 62, 63, 64}), 1);
    std::vector<EDGE*> e;
    for (COEDGE* c = WireOf(wire)->coedge(); c != nullptr; c = c->next()) e.push_back(c->edge());
    ASSERT_EQ(e.size(), 3u);
    EDGE* straight = nullptr;
    VERTEX* v[4] = {e[0]->start(), e[1]->start(), e[2]->start(), e[2]->end()};
    // Runs from v[2] to v[1], against the wire's own middle edge. That supplies the two pairings
    // the wire can't: it shares its end with the end of e[0], and its start with the start of
    // e[2].
    ASSERT_TRUE(KRV::api_bracket([&] { straight = KRV::make_straight_edge(v[2], v[1]); }).ok());
    // End-start, start-end, end-end, start-start.
    EXPECT_EQ(Probe::s_FindCommonVertex(e[0], e[1]), v[1]);
    EXPECT_EQ(Probe::s_FindCommonVertex(e[1], e[0]), v[1]);
    EXPECT_EQ(Probe::s_FindCommonVertex(e[0], straight), v[1]);
    EXPECT_EQ(Probe::s_FindCommonVertex(straight, e[2]), v[2]);
    EXPECT_EQ(Probe::s_FindCommonVertex(e[0], e[2]), nullptr);
    EDGE* found = nullptr;
    EXPECT_TRUE(Probe::s_GetEdgeFromOrigWire(WireOf(wire), TagOf(e[0]), found));
    EXPECT_EQ(found, e[0]);
    // The unnamed middle edge ends the search.
    EXPECT_FALSE(Probe::s_GetEdgeFromOrigWire(WireOf(wire), TagOf(e[2]), found));
    EXPECT_EQ(found, nullptr);
    std::vector<EDGE*> all;
    // The tag names the edge to begin with, not a filter: all three edges come back, including the
    // unnamed one.
    EXPECT_TRUE(Probe::s_GetAllEdgesFromOrigWire(WireOf(wire), TagOf(e[0]), all));
    EXPECT_EQ(all.front(), e[0]);
    EXPECT_EQ(all.size(), 3u);
    BODY* reversed = Section(TQxNumberedWire(Line(3), {21, 22}, {71, 72, 73}), 2);
    std::vector<EDGE*> r;
    for (COEDGE* c = WireOf(reversed)->coedge(); c != nullptr; c = c->next()) r.push_back(c->edge());
    all.clear();
    EXPECT_TRUE(Probe::s_GetAllEdgesFromOrigWire(WireOf(reversed), TagOf(r[1]), all));
    // Begun at the last edge, the list runs backwards along the wire, so the named edge is in
    // front whichever end it is at.
    EXPECT_EQ(all, (std::vector<EDGE*>{r[1], r[0]}));
    // This edge belongs to no body in the fixture's list, so Release wouldn't reach it.
    KRV::api_bracket([&] { straight->lose(); });
}

TEST_F(Loft02Test, JunctionsAreEqualForwardsOrBackwards) {
    Grid(Line(4), false);
    const std::vector<EDGE*>& c = grid->columns[0];
    struct Case {
        std::vector<EDGE*> a, b;
        bool equal;
    };
    // Equal means the same sequence read one way or the other, not the same set: the last case
    // holds the same three edges in an order that is neither, and is refused. Two empty junctions
    // are equal.
    const std::vector<Case> cases = {
        {{c[0], c[1]}, {c[0], c[1]}, true}, {{c[0], c[1]}, {c[1], c[0]}, true},
        {{c[0], c[1]}, {c[0]}, false},       {{}, {}, true},
        {{c[0], c[1], c[2]}, {c[1], c[0], c[2]}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(Probe::s_AreEqualEdges_BackwardOrForward(k.a, k.b), k.equal);
}

// ---- lateral edges and faces from start vertices and edges

TEST_F(Loft02Test, LateralPiecesInheritTheirStartNeighboursPlace) {
    Grid(Line(4), false, 3);
    BODY* first = OpenSection({0, 0, 0}, {3, 0, 0}, 1, 11);
    BODY* last = OpenSection({0, 0, 3}, {3, 0, 3}, 2, 21);
    VERTEX* sectionVertex = WireOf(first)->coedge()->start();
    const KRVTQxGenTag vtag = TagOf(sectionVertex);
    // Two start vertices filed under the vertex tag, one at the chain's foot with (2, 4).
    File(GridVertex(0, 0), 12, {{CarrierOf(sectionVertex, Count(2, 4)), 0, 0}});
    // The second vertex is there to keep the first one's count. A start vertex alone under its tag
    // would be renumbered (1, 1), and the (2, 4) to be passed on would be lost.
    File(grid->rows[0][2]->end(), 12, {{CarrierOf(sectionVertex, Count(4, 4)), 0, 0}});
    // The chain up column 0; the middle piece listed first with a count of its own.
    const std::vector<EDGE*> chain{grid->columns[0][0], grid->columns[1][0], grid->columns[2][0]};
    File(chain[1], 9, {{CarrierOf(sectionVertex, Count(3, 4)), 0, 0}});
    File(chain[0], 9, {{CarrierOf(sectionVertex), 0, 0}});
    File(chain[2], 9, {{CarrierOf(sectionVertex), 0, 0}});
    // Faces: from the start edge's piece (by edge) and from the start vertex (by vertex).
    EDGE* sectionEdge = FirstEdge(first);
    const KRVTQxGenTag etag = TagOf(sectionEdge);
    File(grid->rows[0][1], 10, {{CarrierOf(sectionEdge, Count(2, 3)), 0, 0}});
    File(grid->quads[0][1], 8, {{CarrierOf(sectionEdge), 0, 0}});
    File(grid->quads[0][0], 8, {{CarrierOf(sectionVertex), 0, 1}});
    auto b = Builder({first, last});
    ASSERT_TRUE(Run(*b));
    // The lowest piece takes (2, 4) from the start vertex at its foot, and the pieces above it end
    // with the same count. The middle piece's own (3, 4) is replaced, although that piece was
    // filed first.
    ExpectCounts(chain, vtag, {{2, 4}, {2, 4}, {2, 4}});
    // Filed by vertex, this face takes its place from the start vertex it touches, the same one
    // the chain stands on.
    EXPECT_TRUE(CountOf(grid->quads[0][0], vtag) == Count(2, 4));
    // The start edge alone in its pairs is numbered (1, 1) first; the face takes that.
    EXPECT_TRUE(CountOf(grid->rows[0][1], etag) == Count(1, 1));
    EXPECT_TRUE(CountOf(grid->quads[0][1], etag) == Count(1, 1));
}

// ---- side groups and the next face

TEST_F(Loft02Test, SideGroupsRunAlongTheFacesLoop) {
    Grid(Polygon(3), true);
    FACE* q = grid->quads[0][0]; // column 0, row 0, column 1, row 1
    EDGE* c0 = grid->columns[0][0];
    EDGE* c1 = grid->columns[0][1];
    EDGE* r0 = grid->rows[0][0];
    EDGE* r1 = grid->rows[1][0];
    const KRVTQxOrderedGenTag x(Tag(1, 1, 258), Count()), y(Tag(2, 1, 258), Count()), z(Tag(3, 1, 258), Count());
    struct Case {
        const char* what;
        std::vector<std::pair<EDGE*, KRVTQxOrderedGenTag>> lateral;
        FACE* face;
        bool found;
        std::vector<EDGE*> first, second;
        bool degenerate;
    };
    // The groups follow the loop from column 0. In the third case c0 is x and r0 is y, then c1
    // with z stops the walk, so r1 is not added to the first group although its name is x again.
    // The degenerate answer is a separate matter: a face without lateral edges has no groups yet
    // answers true, while a null face or an empty list answers false to both.
    const std::vector<Case> cases = {
        {"two runs", {{c0, x}, {c1, y}}, q, true, {c0}, {c1}, false},
        {"one kind on both sides", {{c0, x}, {c1, x}}, q, true, {c0, c1}, {}, false},
        {"a third kind ends the walk", {{c0, x}, {r0, y}, {c1, z}, {r1, x}}, q, true, {c0}, {r0}, true},
        {"edges outside the list skipped", {{c0, x}}, q, true, {c0}, {}, true},
        {"no lateral edge on the face", {{grid->columns[0][2], x}}, q, false, {}, {}, true},
        {"no face", {{c0, x}}, nullptr, false, {}, {}, false},
        {"an empty list", {}, q, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = Builder({});
        api_note_state(stream);
        for (const std::pair<EDGE*, KRVTQxOrderedGenTag>& lateral : c.lateral) {
            b->m_lateralEdges.push_back(lateral.first);
            ASSERT_TRUE(
                KRV::api_bracket([&] { b->CreateOrderedGenTagAttrib(lateral.first, {lateral.second}); }).ok());
        }
        // Both outputs start with an edge in them, so the cases that expect empty groups also show
        // that old contents are dropped, even when the call returns false.
        std::vector<EDGE*> first{r0}, second{r0};
        EXPECT_EQ(b->GetFirstAndSecondEdges(c.face, first, second), c.found);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(b->ContainsDegenerateLatEdge(c.face), c.degenerate);
        // Takes the names off the grid's edges again; the next case gives the same edges other
        // names, and its new builder begins with an empty list.
        ASSERT_TRUE(api_undo(1, stream).ok());
    }
}

TEST_F(Loft02Test, TheNextFaceIsAcrossTheJunctionsFirstEdge) {
    Grid(Line(4), false);
    const std::vector<EDGE*>& c = grid->columns[0];
    auto b = Builder({});
    const KRVTQxOrderedGenTag x(Tag(1, 1, 258), Count()), y(Tag(2, 1, 258), Count()), z(Tag(3, 1, 258), Count()),
        w(Tag(4, 1, 258), Count());
    const KRVTQxOrderedGenTag tags[] = {x, y, z, w};
    // Column k lies between quads k - 1 and k. Four different names keep the two sides of each
    // quad in separate groups; the list and the names have to be filled together, as grouping uses
    // both.
    ASSERT_TRUE(KRV::api_bracket([&] {
        for (std::size_t k = 0; k < 4; ++k) {
            b->m_lateralEdges.push_back(c[k]);
            b->CreateOrderedGenTagAttrib(c[k], {tags[k]});
        }
    }).ok());
    std::vector<EDGE*> next{c[3]};
    // Into quad 1 across its first group: on to its second; back into quad 0 across its
    // second: on to its first; across an edge that is no group of the next face: none.
    EXPECT_EQ(b->FindNextFaceForSortedChain(grid->quads[0][0], {c[1]}, next), grid->quads[0][1]);
    EXPECT_EQ(next, (std::vector<EDGE*>{c[2]}));
    EXPECT_EQ(b->FindNextFaceForSortedChain(grid->quads[0][1], {c[1]}, next), grid->quads[0][0]);
    EXPECT_EQ(next, (std::vector<EDGE*>{c[0]}));
    // Column 1 is crossed as before, so quad 1 is still returned. The junction {c1, c0} as a whole
    // matches neither of quad 1's groups, though, so there is no junction to go on with.
    EXPECT_EQ(b->FindNextFaceForSortedChain(grid->quads[0][0], {c[1], c[0]}, next), grid->quads[0][1]);
    EXPECT_TRUE(next.empty());
    // Column 0 is the open grid's border and has no quad beyond it. In the next call the junction
    // is empty, so there is no first edge to cross. Both end the chain with null.
    EXPECT_EQ(b->FindNextFaceForSortedChain(grid->quads[0][0], {c[0]}, next), nullptr);
    EXPECT_EQ(b->FindNextFaceForSortedChain(grid->quads[0][0], {}, next), nullptr);
}

TEST_F(Loft02Test, TheNextFaceAcrossAVertexIsTheOnlyRemainingOneTouchingItThere) {
    Grid(Polygon(3), true, 2);
    auto b = Builder({});
    ASSERT_TRUE(KRV::api_bracket([&] {
        for (std::size_t k = 0; k < 3; ++k) {
            b->m_lateralEdges.push_back(grid->columns[1][k]);
            b->CreateOrderedGenTagAttrib(grid->columns[1][k], {KRVTQxOrderedGenTag(Tag(static_cast<std::uint32_t>(k + 1), 1, 258), Count())});
        }
    }).ok());
    FACE* q = grid->quads[0][0];
    // Above it, one face across a vertex only, one across an edge, one across the other vertex.
    VERTEX* vertex = nullptr;
    std::vector<EDGE*> next;
    // Quad (1, 0) shares a whole edge with q and so doesn't count, which leaves quad (1, 1) as the
    // one candidate touching q at a vertex alone. The onward junction is that face's lateral edge
    // at the shared vertex, column 1 of the upper storey.
    EXPECT_EQ(b->FindNextFaceForSortedChain_Degenerate(q, {grid->quads[1][1], grid->quads[1][0]}, vertex, next),
              grid->quads[1][1]);
    EXPECT_EQ(vertex, GridVertex(1, 1));
    EXPECT_EQ(next, (std::vector<EDGE*>{grid->columns[1][1]}));
    // Now two candidates touch q at a vertex alone: quad (1, 1) at vertex 1 and quad (1, 2) at
    // vertex 0. With no single answer the result is null, and the vertex and junction left by the
    // call before are cleared.
    EXPECT_EQ(b->FindNextFaceForSortedChain_Degenerate(q, {grid->quads[1][1], grid->quads[1][2]}, vertex, next),
              nullptr);
    EXPECT_EQ(vertex, nullptr);
    EXPECT_TRUE(next.empty());
    EXPECT_EQ(b->FindNextFaceForSortedChain_Degenerate(q, {}, vertex, next), nullptr);
}

// ---- middle sections

// A middle section's lateral faces split in three, with the lateral edges between them.
using Loft02Middle = Loft02Test;

TEST_F(Loft02Middle, OpenMiddleSectionFacesRunAlongTheSectionEdge) {
    Grid(Line(4), false);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "section edge reversed" : "section edge along the grid");
        FreshRecords();
        const std::vector<BODY*> sections = OpenMiddleLoft(reversed);
        auto b = Builder(sections);
        api_note_state(stream);
        ASSERT_TRUE(Run(*b));
        const KRVTQxGenTag tag = TagOf(FirstEdge(sections[1]));
        // Three faces have two junctions between them, so the inner columns are numbered out of 2.
        // The outer columns border one face each and stay at (0, 0). Reversed, face 2 comes first
        // and column 2 becomes (1, 2).
        std::vector<Count> faces{{1, 3}, {2, 3}, {3, 3}}, junctions{{0, 0}, {1, 2}, {2, 2}, {0, 0}};
        if (reversed) {
            std::reverse(faces.begin(), faces.end());
            junctions = {{0, 0}, {2, 2}, {1, 2}, {0, 0}};
        }
        ExpectCounts(grid->quads[0], tag, faces);
        ExpectCounts(grid->columns[0], tag, junctions);
        ASSERT_TRUE(api_undo(1, stream).ok());
    }
}

TEST_F(Loft02Middle, ClosedMiddleSectionFacesRunByTheirJunctions) {
    Grid(Polygon(3), true);
    const std::vector<BODY*> sections = ClosedMiddleLoft();
    auto b = Builder(sections);
    ASSERT_TRUE(Run(*b));
    const KRVTQxGenTag tag = TagOf(FirstEdge(sections[1]));
    // On a closed storey each face has a junction on both sides and there are as many junctions as
    // faces, so both are numbered out of 3 and no column is left at (0, 0).
    ExpectCounts(grid->quads[0], tag, {{1, 3}, {2, 3}, {3, 3}});
    ExpectCounts(grid->columns[0], tag, {{1, 3}, {2, 3}, {3, 3}});
}

TEST_F(Loft02Middle, AMiddleTagOffItsWiresFirstEdgeStaysUnnumbered) {
    Grid(Line(4), false);
    BODY* first = OpenSection({0, 0, 0}, {3, 0, 0}, 1, 11);
    BODY* middle = Section(TQxNumberedWire({{-1, 0, 0}, {0, 0, 0}, {3, 0, 0}}, {21, 22}, {71, 72, 73}), 2);
    BODY* last = OpenSection({0, 0, 0}, {3, 0, 0}, 3, 31);
    // The faces lie along this second edge, from x = 0 to x = 3, so their geometry would allow an
    // order. What holds the numbering back is that the wire's first edge is another one.
    EDGE* second = WireOf(middle)->coedge()->next()->edge();
    FileStorey(second, {1, 0, 2}, 4);
    auto b = Builder({first, middle, last});
    ASSERT_TRUE(Run(*b));
    // (0, 0) and not (-1, -1): the faces still get their ordered names, and just the numbering is
    // left out.
    ExpectCounts(grid->quads[0], TagOf(second), {{0, 0}, {0, 0}, {0, 0}});
}

TEST_F(Loft02Middle, AnOpenSortOverAChainThatCyclesEndsAndNumbersNothing) {
    // A closed ring of faces under an open section edge, and a fourth face off the ring:
    // each side comes round to faces already taken.
    Grid(Polygon(3), true, 2);
    BODY* first = OpenSection({1, 0, 0}, {0, 1, 0}, 1, 11);
    BODY* middle = OpenSection({1, 0, 0}, {0, 1, 0}, 2, 21);
    BODY* last = OpenSection({1, 0, 0}, {0, 1, 0}, 3, 31);
    FileStorey(FirstEdge(middle), {1, 0, 2}, 3);
    ENTITY* datum = CarrierOf(FirstEdge(middle));
    File(grid->quads[1][0], 8, {{datum, 0, 0}});
    // The fourth face gets two lateral edges with markers of their own, 950 and 951, so its sides
    // don't merge with each other or with those of the ring below, which use 900 to 902.
    for (std::size_t k = 0; k < 2; ++k)
        File(grid->columns[1][k], 9, {{datum, 0, 0}, {Marker(static_cast<std::uint32_t>(950 + k)), 1, 0}});
    auto b = Builder({first, middle, last});
    ASSERT_TRUE(Run(*b));
    const KRVTQxGenTag tag = TagOf(FirstEdge(middle));
    ExpectCounts(grid->quads[0], tag, {{0, 0}, {0, 0}, {0, 0}});
    ExpectCounts(std::vector<FACE*>{grid->quads[1][0]}, tag, {{0, 0}});
    // The sort itself: faces left over.
    std::list<FACE*> faces{grid->quads[0][1], grid->quads[0][0], grid->quads[0][2], grid->quads[1][0]};
    // One slot is made beforehand for each face in the list.
    std::vector<FACE*> sorted(4, nullptr);
    EXPECT_FALSE(b->SortLateralFaces_Open(faces, FirstEdge(middle), {FirstEdge(middle)}, {}, sorted));
}

TEST_F(Loft02Middle, BetweenTwoPointsEachFaceNumbersItsOwnSide) {
    TQxTwoPointLoft lens;
    ASSERT_NE(lens.body, nullptr);
    BODY* low = Section(TQxPointSection(sketch, {0, 0, -1}, 41), 1);
    BODY* circle = Section(TQxCircleSection(sketch, 42), 2);
    BODY* high = Section(TQxPointSection(sketch, {0, 0, 1}, 43), 3);
    EDGE* sectionEdge = FirstEdge(circle);
    ENTITY* datum = CarrierOf(sectionEdge);
    File(lens.low, 12, {{CarrierOf(FirstEdge(low)->start())}});
    File(lens.high, 13, {{CarrierOf(FirstEdge(high)->start())}});
    // Every lateral edge says the same: only the points tell the sides apart.
    ENTITY* lowDatum = CarrierOf(FirstEdge(low)->start());
    ENTITY* highDatum = CarrierOf(FirstEdge(high)->start());
    for (EDGE* e : {lens.first[0], lens.first[1], lens.second[0], lens.second[1]})
        File(e, 9, {{datum, 0, 0}, {lowDatum}, {highDatum}});
    for (FACE* f : lens.faces) File(f, 8, {{datum, 0, 0}});
    auto b = Builder({low, circle, high});
    // The side-by-side numbering checked below is for lofts between two points, so the set-up has
    // to qualify as one first.
    ASSERT_TRUE(b->BothEndsPoints());
    ASSERT_TRUE(Run(*b));
    const KRVTQxGenTag tag = TagOf(sectionEdge);
    // Each face takes the place of one side and passes it to the edges of that side: face 0 and
    // both second edges get (1, 2), face 1 and both first edges get (2, 2). The total is 2 for the
    // two faces, not 4 for the edges.
    ExpectCounts(std::vector<FACE*>{lens.faces[0], lens.faces[1]}, tag, {{1, 2}, {2, 2}});
    ExpectCounts(std::vector<EDGE*>{lens.second[0], lens.second[1], lens.first[0], lens.first[1]}, tag,
                 {{1, 2}, {1, 2}, {2, 2}, {2, 2}});
    // The side groups of the first face: up the first side to a point, then the other.
    std::vector<EDGE*> first, second;
    ASSERT_TRUE(b->GetFirstAndSecondEdges(lens.faces[0], first, second));
    EXPECT_EQ(first, (std::vector<EDGE*>{lens.first[0], lens.first[1]}));
    // The second group comes back from the high end to the low one, so its edges are in the
    // reverse of the order in which `lens` lists them.
    EXPECT_EQ(second, (std::vector<EDGE*>{lens.second[1], lens.second[0]}));
    std::vector<ENTITY*> roots = Roots();
    // The lens body was made outside the fixture's helpers, so it is added by hand; otherwise the
    // table check would not look at the names on it.
    roots.push_back(lens.body);
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    KRV::api_bracket([&] { lens.body->lose(); });
    // Cleared so that `lens` doesn't go on pointing to a body that has been lost.
    lens.body = nullptr;
}

} // namespace
} // namespace loft02_test
