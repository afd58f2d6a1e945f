/*
 * Checks what the slice builders attach to an entity as its progenitor carrier: an id and up to
 * two curves, chosen by builder version, by the entity's kind and by the body it belongs to. The
 * fixture makes a builder, caches the blank's and the tool's extrusion data in it, and then asks
 * it for carriers, either directly or through a kernel operation that calls it back. Lines made by
 * the extrusion version stay in the builder's own lists, so much of the code here is about who
 * loses them and when. The last test covers the separate step that names the vertex of a closed
 * wire edge.
 */
#include <algorithm>

#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "tests/builders/split/SliceTestFixture.h"

using namespace slice_test;

namespace {

// The helpers hand out bare pointers: a builder from Make must be deleted by the test, or passed
// to the callback registry, whose clearing call deletes it.
class SliceCarrierTest : public SliceTest {
protected:
    enum Version { e00, e01, e02 };
    // The default branch is e02, and tests that need Blank() or Tool() cast its result statically
    // to TQxProgenitorBldrSlice_02, so that branch must keep returning that type.
    TQxProgenitorBldrSlice* Make(Version v, KRVTQxEmbeddedNameBuilder* names) {
        switch (v) {
        case e00: return TQxTagBldrSlice::CreateProgenitorBldr(names, 1);
        case e01: return TQxTagBldrSlice::CreateProgenitorBldr_01(names, 1);
        default: return TQxTagBldrSlice::CreateProgenitorBldr_02(names, 1);
        }
    }
    // The blank gets number 5 and a direction along z, the tool number 9 and a direction along x,
    // so an expected id or line shows which body's data was used. The blank's direction has length
    // 2 while the lines are checked against (0, 0, 1), so its length must not reach the line.
    void Cache(TQxProgenitorBldrSlice* pb) {
        PdGeVector3d up(0, 0, 2), along(1, 0, 0);
        TQxTagBldrSlice::SetBlankCachedDataForExtrude(pb, 5, up, bench->blank);
        TQxTagBldrSlice::SetToolCachedDataForExtrude(pb, 9, along, bench->toolWire);
    }
    // Null stands both for no carrier and for a carrier of another kind, because the cast fails in
    // either case.
    TQxAttribTagSliceProgenitor* CarrierOf(TQxProgenitorBldrSlice* pb, ENTITY* e) {
        ATTRIB_TAG* made = nullptr;
        TQxSliceBench::Made([&] { made = pb->make_progenitor_tag(e); });
        return dynamic_cast<TQxAttribTagSliceProgenitor*>(made);
    }
    // The profile number is the part that reappears in an extrusion id: 33 on a blank edge gives
    // Id(5, 33, eEdge).
    void Generated(ENTITY* e, std::uint32_t profile) {
        TQxSliceBench::Made([&] { new TQxGenTagAttrib(e, feature, tqx_testkit::Tag(profile, 0, 2)); });
    }
    // Compares the line's root point itself, so a line that merely passes through p with another
    // root fails. A null curve fails at the cast and gives false.
    static bool IsLineThrough(const ENTITY* c, const KRV::position& p, const KRV::vector3d& d) {
        const auto* line = dynamic_cast<const STRAIGHT*>(c);
        if (line == nullptr) return false;
        const auto& eq = static_cast<const straight&>(line->equation());
        return KRV::same_point(eq.root(), p) && KRV::same_vector(eq.direction(), d);
    }
};

// What each builder carries: the id, and the curves (none, the edge's own, the face's
// orientation curves, or a made line along the cached body's extrusion).
TEST_F(SliceCarrierTest, IdsAndCurvesByVersionAndEntity) {
    enum Curves { eNone, eOwnCurve, eOrientation, eLine };
    // Makes the tool face the work plane under number 77, an id that needs no name builder, as the
    // second row of the table shows.
    host->SetWorkPlaneFace(bench->toolFace, 77);
    FACE* oriented = bench->faces[3];
    TQxFeatureOrientationAttrib* orientation = nullptr;
    TQxSliceBench::Made([&] { orientation = new TQxFeatureOrientationAttrib(oriented, AlongX(), AlongY()); });
    // Both curves are kept by pointer because the oriented rows check that the carrier refers to
    // these very objects, not to equal ones.
    CURVE* o = orientation->GetOrientationCurve();
    CURVE* p = orientation->GetProfilePositionCurve();
    VERTEX* unnamed = bench->FreeVertex({3, 3, 3});
    EDGE* blankEdge = bench->edges[0];
    VERTEX* blankVertex = bench->vertices[0];
    Generated(blankEdge, 33);
    Generated(bench->toolEdge, 44);
    VERTEX* toolVertex = bench->toolEdge->start();
    BODY* wire = bench->Wire({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}});
    EDGE* wireEdge = TQxSliceBench::EdgesOf(wire)[0];
    EDGE* namedWireEdge = TQxSliceBench::EdgesOf(wire)[1];
    // This edge has both a generated name and, from the next line, a builder name 8. Its row
    // expects Id(N(8), eEdge), so for a wire edge outside the cached bodies the 55 must not show.
    Generated(namedWireEdge, 55);
    bench->names.names[namedWireEdge] = N(8);
    VERTEX* wireVertex = wireEdge->start();
    EDGE* shellWireEdge = TQxSliceBench::EdgesOf(bench->ShellWire({{5, 5, 0}, {6, 5, 0}}))[0];
    EDGE* sheetEdge = TQxSliceBench::EdgesOf(bench->toolSheet)[0];
    bench->names.names[sheetEdge] = N(9);
    const KRV::vector3d z(0, 0, 1), x(1, 0, 0);

    struct Case {
        const char* what;
        Version version;
        ENTITY* e;
        Id id;
        Curves curves;
        bool names = true;
    };
    // The same entity under two versions shows the rule. The blank edge gives its name 21 and its
    // own curve under e00, but cached number 5, profile 33 and a made line under e02. The tool
    // vertex is the mixed case: its id has the blank's 5 while its line follows the tool's
    // direction x.
    const Case cases[] = {
        {"work plane", e00, bench->toolFace, Id(77), eNone},
        {"work plane, no name builder", e02, bench->toolFace, Id(77), eNone, false},
        {"named face", e00, bench->faces[0], Id(N(11), Id::eFace), eNone},
        {"named edge", e00, blankEdge, Id(N(21), Id::eEdge), eOwnCurve},
        {"named vertex", e01, blankVertex, Id(N(41), Id::eVertex), eNone},
        {"unnamed", e00, unnamed, Id(), eNone},
        {"no name builder", e01, bench->faces[0], Id(), eNone, false},
        {"oriented face, 00", e00, oriented, Id(N(14), Id::eFace), eNone},
        {"oriented face, 01", e01, oriented, Id(N(14), Id::eFace), eOrientation},
        {"oriented face, 02", e02, oriented, Id(N(14), Id::eFace), eOrientation},
        {"blank edge, generated", e02, blankEdge, Id(5, 33, Id::eEdge), eLine},
        {"blank vertex", e02, blankVertex, Id(5, 0, Id::eVertex), eLine},
        {"tool edge, generated", e02, bench->toolEdge, Id(9, 44, Id::eEdge), eLine},
        {"tool vertex: the blank's number", e02, toolVertex, Id(5, 0, Id::eVertex), eLine},
        {"wire edge without a name", e02, wireEdge, Id(0, 0, Id::eEdge), eOwnCurve},
        {"wire vertex without a name", e02, wireVertex, Id(0, 0, Id::eVertex), eNone},
        {"a shell's wire edge without a name", e02, shellWireEdge, Id(0, 0, Id::eEdge), eOwnCurve},
        {"wire edge with a name", e02, namedWireEdge, Id(N(8), Id::eEdge), eOwnCurve},
        {"another body's edge", e02, sheetEdge, Id(N(9), Id::eEdge), eOwnCurve},
        {"a face under 02", e02, bench->faces[0], Id(N(11), Id::eFace), eNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxProgenitorBldrSlice* pb = Make(c.version, c.names ? &bench->names : nullptr);
        // Rows for e00 and e01 receive the extrusion data too, and still expect no made line.
        Cache(pb);
        const TQxAttribTagSliceProgenitor* carrier = CarrierOf(pb, c.e);
        // A carrier is expected even where there is no name to give; such rows compare with the
        // empty id instead of with null.
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->fields().m_id, c.id);
        const ENTITY* first = carrier->fields().m_first;
        const ENTITY* second = carrier->fields().m_second;
        auto* edge = dynamic_cast<EDGE*>(c.e);
        switch (c.curves) {
        case eNone:
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(second, nullptr);
            break;
        case eOwnCurve:
            EXPECT_EQ(first, edge->geometry());
            EXPECT_EQ(second, nullptr);
            break;
        case eOrientation:
            EXPECT_EQ(first, o);
            EXPECT_EQ(second, p);
            break;
        case eLine: {
            ENTITY* owner = nullptr;
            ASSERT_TRUE(api_get_owner(c.e, owner).ok());
            // The expected direction comes from the entity's top owner: z for the blank and x
            // otherwise. This is what tells the tool vertex apart from a blank vertex, since both
            // ids are Id(5, 0, eVertex).
            const KRV::vector3d d = owner == bench->blank ? z : x;
            // The static cast relies on eLine rows holding nothing but edges and vertices. An
            // edge's line is rooted at its middle, a vertex's at its point.
            const KRV::position at = edge != nullptr ? edge->mid_pos() : static_cast<VERTEX*>(c.e)->geometry()->coords();
            EXPECT_TRUE(IsLineThrough(first, at, d));
            EXPECT_EQ(second, edge != nullptr ? edge->geometry() : nullptr);
            break;
        }
        }

        // Entities such as blankEdge return in later rows, so the carrier must not stay on them.
        // It also goes before the builder, because in an eLine row its first curve is a line that
        // the builder loses on deletion.
        TQxSliceBench::Made([&] { const_cast<TQxAttribTagSliceProgenitor*>(carrier)->lose(); });
        delete pb;
    }
}

TEST_F(SliceCarrierTest, TheExtrusionBuilderLosesItsLinesUnlessTheyWereForgotten) {
    auto* pb = static_cast<TQxProgenitorBldrSlice_02*>(Make(e02, &bench->names));
    Cache(pb);
    const auto* a = CarrierOf(pb, bench->vertices[0]);
    const auto* b = CarrierOf(pb, bench->toolEdge);
    ASSERT_TRUE(a && b);
    // The lines are noted while the carriers are at hand, to show that each sits in the list of
    // the body it was made for.
    ENTITY* blankLine = a->fields().m_first;
    ENTITY* toolLine = b->fields().m_first;
    EXPECT_TRUE(pb->Blank().lines.contains(blankLine));
    EXPECT_TRUE(pb->Tool().lines.contains(toolLine));
    // No history holds the lines: deleting the builder frees them (a leak under the
    // sanitizers otherwise).
    delete pb;

    pb = static_cast<TQxProgenitorBldrSlice_02*>(Make(e02, &bench->names));
    Cache(pb);
    // Keep hands the line to the bench before the builder forgets it. After ClearDataContainers
    // the builder no longer loses the line, so it needs another owner.
    ENTITY* kept = bench->Keep(CarrierOf(pb, bench->vertices[1])->fields().m_first);
    TQxTagBldrSlice::ClearDataContainers(pb);
    EXPECT_EQ(pb->Blank().lines.iteration_count(), 0);
    delete pb;
    EXPECT_FALSE(kept->is_lost());

    // The statics leave other builders alone.
    TQxProgenitorBldrSlice* base = Make(e01, &bench->names);
    Cache(base);
    TQxTagBldrSlice::ClearDataContainers(base);
    EXPECT_TRUE(TQxTagBldrSlice::SetVertexTagInClosedEdge(base, bench->toolWire));
    delete base;
}

// The line is made in a kernel call inside the operation's, whose board it joins.
TEST_F(SliceCarrierTest, TheOperationAsksForCarriersAndCopies) {
    TQxProgenitorBldrSlice* pb = Make(e02, &bench->names);
    Cache(pb);
    // From here the registry holds the builder, and ClearAndDeleteAttribTagCallbacks at the end
    // deletes it; a delete in the test would be a second one.
    KRVTQxTagBuilder::SetAttribTagCallbacks(pb);
    std::vector<ATTRIB_TAG*> made;
    TQxSliceBench::Made([&] { made = bench->step.consume(bench->edges[2]); });
    // The operation returns a list of tags, so the slice carrier is searched for by type and not
    // by position.
    const auto it = std::find_if(made.begin(), made.end(),
                                 [](ATTRIB_TAG* t) { return dynamic_cast<TQxAttribTagSliceProgenitor*>(t) != nullptr; });
    ASSERT_NE(it, made.end());
    const auto* carrier = static_cast<TQxAttribTagSliceProgenitor*>(*it);
    EXPECT_TRUE(IsLineThrough(carrier->fields().m_first, bench->edges[2]->mid_pos(), {0, 0, 1}));
    EXPECT_FALSE(carrier->fields().m_first->is_lost());

    ATTRIB_TAG* copy = nullptr;
    // The copy has a source because the operation above left a carrier on edge 2. Edge 3 has none,
    // so the same request there gives null.
    TQxSliceBench::Made([&] { copy = pb->copy_progenitor_tag(bench->edges[2]); });
    ASSERT_NE(dynamic_cast<TQxAttribTagSliceProgenitor*>(copy), nullptr);
    EXPECT_EQ(static_cast<TQxAttribTagSliceProgenitor*>(copy)->fields().m_id, carrier->fields().m_id);
    TQxSliceBench::Made([&] { copy->lose(); });
    EXPECT_EQ(pb->copy_progenitor_tag(bench->edges[3]), nullptr);
    KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(pb);
}

// The builder alone owns its lines: an operation that fails after making one (its k-th
// kernel call failing, for each k until it succeeds), or is undone and pruned, leaves the
// line to the builder, which loses it when deleted.
TEST_F(SliceCarrierTest, TheLinesOutliveAFailedOrUndoneOperation) {
    // Guards against an empty proof: at least one round must fail after its line was made, or the
    // ownership claim was not exercised.
    bool failedWithALine = false;
    for (int k = 0;; ++k) {
        SCOPED_TRACE(k);
        auto* pb = static_cast<TQxProgenitorBldrSlice_02*>(Make(e02, &bench->names));
        Cache(pb);
        KRVTQxTagBuilder::SetAttribTagCallbacks(pb);
        // Closes the history so far, so that api_undo(1) takes back the operation alone and not
        // the bench's setup.
        ASSERT_TRUE(api_note_state().ok());
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, k);
        const bool made = KRV::api_bracket([&] { bench->step.consume(bench->edges[2]); }).ok();
        // In the round that succeeds the failure has not been met yet, and left armed it would
        // strike the undo below.
        KRV::test_clear_hooks();
        if (made) {
            ASSERT_TRUE(api_undo(1).ok());
            // Pruning discards the undone states, so a line that belonged to the history would be
            // gone by the time the list is read.
            ASSERT_TRUE(api_prune_history(nullptr, 0).ok());
        }
        ENTITY_LIST& lines = pb->Blank().lines;
        failedWithALine |= !made && lines.iteration_count() > 0;
        // Restarts the list's iteration, which next() then advances until it returns null.
        lines.init();
        for (ENTITY* line = lines.next(); line != nullptr; line = lines.next()) EXPECT_FALSE(line->is_lost());
        if (made) {
            // The undo took the operation back, yet its one line must still be listed.
            EXPECT_EQ(lines.iteration_count(), 1);
        }
        KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(pb);
        if (made) break;
    }
    EXPECT_TRUE(failedWithALine);
}

TEST_F(SliceCarrierTest, ClosedWireEdgesGiveTheirVertexTheEdgesGeneratedName) {
    BODY* closed = bench->ClosedWire({0, 0, 5});
    EDGE* ring = TQxSliceBench::EdgesOf(closed).front();
    Generated(ring, 61);
    BODY* named = bench->ClosedWire({0, 0, 8});
    EDGE* namedRing = TQxSliceBench::EdgesOf(named).front();
    Generated(namedRing, 62);
    // This vertex has its own name 63 before the pass, and must keep it instead of taking 62 from
    // its edge.
    Generated(namedRing->start(), 63);
    TQxProgenitorBldrSlice* pb = Make(e02, &bench->names);
    // The call answers true also for a body where it names nothing, such as the blank.
    for (BODY* b : {closed, named, bench->blank}) EXPECT_TRUE(TQxTagBldrSlice::SetVertexTagInClosedEdge(pb, b));
    const auto names = tqx_testkit::NamesOf<TQxGenTagAttrib>(ring->start(), feature);
    // The edge's generated name is (61, 0, 2); the vertex takes its first two numbers but has 1 as
    // the third.
    EXPECT_EQ(names, (std::vector<tqx_testkit::Name>{{61, 0, 1}}));
    EXPECT_EQ(tqx_testkit::NamesOf<TQxGenTagAttrib>(namedRing->start()), (std::vector<tqx_testkit::Name>{{63, 0, 2}}));
    for (VERTEX* v : bench->vertices) EXPECT_EQ(TQxGenTagAttrib::FindOn(v), nullptr);
    delete pb;
}

} // namespace
