/*
 * Checks the split builders' progenitor carriers and the markers that go with them. An entity that
 * belongs to the tool, or is marked as such, gets a split carrier with an id and perhaps a curve
 * or surface, while a plain blank entity gets a carrier with just its name. The tests build
 * carriers through several builder variants and flatten the result into a small record for
 * comparison. They also cover copying a carrier, the topology handler that lives as long as a
 * split builder does, and the factories' answer when allocation fails.
 */
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "platform/kernel/AttribTagCallbacks.h"
#include "platform/kernel/TopologyHook.h"
#include "tests/builders/split/SplitTestFixture.h"

using namespace split_test;

namespace {

// The defaults describe a request that made nothing, so a row for such a case can be compared
// field by field like the others.
struct Carried {
    bool made = false;
    bool split = false;  // a split-progenitor carrier, else a name carrier
    KRVTQxSplitProgenitorId id;
    KRVTQxEmbeddedName name;
    bool curve = false, surface = false, flag = false;
    bool marked = false;
};

// Flattens a carrier to plain values, so it must run before the tag is lost. Curves and surfaces
// are recorded just as present or absent.
Carried Read(ATTRIB_TAG* tag, ENTITY* owner) {
    Carried c;
    // The marker is read from the entity and not from the tag, so it is reported even when no
    // carrier was made.
    c.marked = TQxSplitTopologyAttrib::FindLeafOn(owner) != nullptr;
    if (tag == nullptr) return c;
    c.made = true;
    if (auto* s = dynamic_cast<TQxAttribTagSplitProgenitor*>(tag)) {
        c.split = true;
        c.id = s->fields().m_id;
        c.curve = s->fields().m_curve != nullptr;
        c.surface = s->fields().m_surface != nullptr;
        c.flag = s->fields().m_flag;
    } else if (auto* n = dynamic_cast<TQxAttribTagEmbeddedName*>(tag)) {
        c.name = n->fields().m_name;
    }
    return c;
}

TEST_F(SplitTest, ProgenitorBuildersCarryToolAndBlankEntities) {
    CURVE* profile = imprint->Line({0, 0, 0.5}, {1, 0, 0});
    // Bounds the line to [0, 1] so that the end of the test can see whether the builder lifts the
    // limits, and on which curve.
    Made([&] { profile->limit({0, 1}); });
    FACE* curvedFace = imprint->faces[2];
    FACE* generatedFace = imprint->faces[3];
    VERTEX* toolVertex = imprint->vertices[0];
    // The tool attribute makes these three blank entities count as tool entities. Without it they
    // would get a name carrier, as edge 0 does in the table.
    Made([&] {
        for (ENTITY* e : {static_cast<ENTITY*>(curvedFace), static_cast<ENTITY*>(generatedFace),
                          static_cast<ENTITY*>(toolVertex)})
            new TQxToolBodyEntityAttrib(e);
        new TQxFeatureOrientationAttrib(curvedFace, nullptr, profile);
        new TQxGenTagAttrib(generatedFace, feature, tqx_testkit::Tag(1, 2, 0x4));
        // Edge 1 carries a marker named 77 beforehand, and its row expects that name in the
        // carrier.
        new TQxSplitTopologyAttrib(imprint->edges[1], N(77));
    });
    const KRVTQxSplitProgenitorId face5(N(5), Kind::eFace), generated(tqx_testkit::Tag(1, 2, 0x4));
    struct Case {
        int builder;  // 0: make surfaces; 1: no surfaces; 2: _01 tool kind 4; 3: _01 kind 3; 4: no name builder
        ENTITY* entity;
        Carried expected;
    };
    // The values after the entity are made, split, id, name, curve, surface, flag and marked. Read
    // rows of one entity together: the tool face carries a surface with builders 0 and 3 but not
    // with 1, and the tool edge carries a curve with builder 2 but not with 0. The face with a
    // profile-position curve carries that curve in place of a surface.
    const Case cases[] = {
        {0, imprint->toolFace, {true, true, face5, {}, false, true, false, true}},
        {1, imprint->toolFace, {true, true, face5, {}, false, false, false, true}},
        {3, imprint->toolFace, {true, true, face5, {}, false, true, false, true}},
        {0, generatedFace, {true, true, generated, {}, false, true, false, false}},
        {0, curvedFace, {true, true, KRVTQxSplitProgenitorId(N(13), Kind::eFace), {}, true, false, false, true}},
        {0, imprint->toolEdge, {true, true, KRVTQxSplitProgenitorId(N(6), Kind::eEdge), {}, false, false, false, true}},
        {2, imprint->toolEdge, {true, true, KRVTQxSplitProgenitorId(N(6), Kind::eEdge), {}, true, false, false, true}},
        {0, toolVertex, {false, false, {}, {}, false, false, false, false}},
        {2, toolVertex, {true, true, KRVTQxSplitProgenitorId(N(41), Kind::eNoEntity), {}, false, false, false, true}},
        {0, imprint->edges[0], {true, false, {}, N(21), false, false, false, false}},
        {0, imprint->edges[1], {true, false, {}, N(77), false, false, false, true}},
        {4, imprint->edges[0], {false, false, {}, {}, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        std::unique_ptr<TQxProgenitorBldrSplit> pb;
        // Builders 2 and 3 pass tool kinds 4 and 3 to the _01 factory. Builder 4 differs from 1
        // just by its null name builder, since surfaces are asked for with 0 alone.
        if (c.builder == 2 || c.builder == 3) pb.reset(TQxTagBldrSplit::CreateProgenitorBldrSplit_01(c.builder == 2 ? 4 : 3, &imprint->names));
        else pb.reset(TQxTagBldrSplit::CreateProgenitorBldrSplit(c.builder == 0, c.builder == 4 ? nullptr : &imprint->names));
        ATTRIB_TAG* tag = nullptr;
        Made([&] { tag = pb->make_progenitor_tag(c.entity); });
        const Carried got = Read(tag, c.entity);
        EXPECT_EQ(got.made, c.expected.made);
        EXPECT_EQ(got.split, c.expected.split);
        EXPECT_EQ(got.id, c.expected.id);
        EXPECT_EQ(got.name, c.expected.name);
        EXPECT_EQ(got.curve, c.expected.curve);
        EXPECT_EQ(got.surface, c.expected.surface);
        EXPECT_FALSE(got.flag);
        EXPECT_EQ(got.marked, c.expected.marked);
        // Only the carrier is removed between rows; a marker stays on its entity. The tool vertex
        // row that expects no marker therefore has to come before the one that expects it.
        if (tag != nullptr) Made([&] { tag->lose(); });
    }
    const CURVE* held = TQxFeatureOrientationAttrib::FindLeafOn(curvedFace)->GetProfilePositionCurve();
    // The original keeps its limits while the held curve has none, so the orientation attribute
    // must hold a curve of its own.
    EXPECT_TRUE(profile->equation().limited());
    EXPECT_FALSE(held->equation().limited()) << "the profile-position curve is made unbounded";

    // A failed copy of the tool edge's curve gives no carrier.
    std::unique_ptr<TQxProgenitorBldrSplit> kind4(TQxTagBldrSplit::CreateProgenitorBldrSplit_01(4, &imprint->names));
    // Makes the host report failure for copying this one curve. It takes tool kind 4 to reach that
    // copy, since the table shows the tool edge without a curve under builder 0.
    host->AnswerFor("copy_single_ent", static_cast<ENTITY*>(imprint->toolEdge->geometry()), false);
    ATTRIB_TAG* none = nullptr;
    Made([&] { none = kind4->make_progenitor_tag(imprint->toolEdge); });
    EXPECT_EQ(none, nullptr);
}

// Three cases decide the answer: with both carriers the split one is copied, with a name carrier
// alone the result is null, and with no carrier it is null as well.
TEST_F(SplitTest, CopyRequestsCopyOnlyASplitCarrierBesideANameCarrier) {
    EDGE* withBoth = imprint->edges[0];
    EDGE* nameOnly = imprint->edges[1];
    Made([&] {
        // The carriers are attached by hand because one builder request gives an entity one kind
        // or the other, and this case needs both on the same edge.
        new TQxAttribTagEmbeddedName(withBoth, N(21));
        new TQxAttribTagSplitProgenitor(withBoth, KRVTQxSplitProgenitorId(N(6), Kind::eEdge), nullptr, nullptr, false);
        new TQxAttribTagEmbeddedName(nameOnly, N(22));
    });
    TQxProgenitorBldrSplit* pb = imprint->progenitorBuilder;
    ATTRIB_TAG* copy = nullptr;
    Made([&] { copy = pb->copy_progenitor_tag(withBoth); });
    ASSERT_NE(dynamic_cast<TQxAttribTagSplitProgenitor*>(copy), nullptr);
    Made([&] { copy->lose(); });
    EXPECT_EQ(pb->copy_progenitor_tag(nameOnly), nullptr);
    EXPECT_EQ(pb->copy_progenitor_tag(imprint->edges[2]), nullptr);
}

TEST_F(SplitTest, TheTopologyHandlerMarksOnlyWhileASplitBuilderLives) {
    EDGE* e = imprint->edges[3];
    VERTEX* v = imprint->vertices[3];
    Made([&] { KRV::boolean_created_topology(e); });
    EXPECT_EQ(TQxSplitTopologyAttrib::FindLeafOn(e), nullptr) << "no handler before any split builder";
    {
        // The constructor publishes the name builder in the static member and installs the
        // topology handler; the end of this scope must withdraw both.
        TQxTagBldrSplit builder(1, feature, nullptr, &imprint->names);
        EXPECT_EQ(TQxTagBldrSplit::m_pSNameBldr, &imprint->names);
        Made([&] { KRV::boolean_created_topology(e); });
        const auto* marker = TQxSplitTopologyAttrib::FindLeafOn(e);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetName(), N(24));
        // A second notice for the same edge must find the existing marker and add none.
        Made([&] { KRV::boolean_created_topology(e); });
        EXPECT_EQ(TQxSplitTopologyAttrib::FindNextOn(marker), nullptr) << "one marker";
        TQxTagBldrSplit::m_pSNameBldr = nullptr;
        // Calls the marking function directly, so the missing name builder is the one thing that
        // can stop it.
        Made([&] { TQxTagBldrSplit::SetEntityTopologyAttrib(v); });
        EXPECT_EQ(TQxSplitTopologyAttrib::FindLeafOn(v), nullptr) << "no name builder: nothing";
        // Put back so that the null found after the scope is the destructor's doing and not left
        // over from the line above.
        TQxTagBldrSplit::m_pSNameBldr = &imprint->names;
    }
    EXPECT_EQ(TQxTagBldrSplit::m_pSNameBldr, nullptr);
    EXPECT_EQ(KRV::current_topology_attrib_handler(), nullptr);
}

TEST_F(SplitTest, InsuringACarrierNeedsAProgenitorBuilder) {
    // With a null builder the call must simply return; nothing is made, so it needs no Made around
    // it.
    TQxTagBldrSplit::s_Insure_Attrib_Tag(nullptr, imprint->edges[0]);
    Made([&] { TQxTagBldrSplit::s_Insure_Attrib_Tag(imprint->progenitorBuilder, imprint->edges[0]); });
    // Edge 0 is a plain blank entity, which is why the insured carrier is a name carrier and not a
    // split one.
    EXPECT_NE(TQxAttribTagEmbeddedName::FindLeafOn(imprint->edges[0]), nullptr);
    KRV::test_fail_callback_allocation(true);
    EXPECT_EQ(TQxTagBldrSplit::CreateProgenitorBldrSplit(true, &imprint->names), nullptr);
    EXPECT_EQ(TQxTagBldrSplit::CreateProgenitorBldrSplit_01(4, &imprint->names), nullptr);
    // The switch is global state, so it is turned off before other tests create builders.
    KRV::test_fail_callback_allocation(false);
}

} // namespace
