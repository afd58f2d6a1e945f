/*
 * Flange faces are named from the records of a sweep. A recorded side face has a carrier with the
 * profile's numbers and flags, or with a bend id; three builders turn it into a flange name of
 * side, near or far cap, extrude kind, edge cookie and tag, and pick the feature that owns it. The
 * tests fill the records by hand, run the annotated-entity pass and read the names back. Others
 * cover the replacement rule for a face with two names, the carriers made from existing names, and
 * the queries and edits that work on named faces afterwards.
 */
#include "builders/sheetmetal/TagBldrFlange.h"

#include "attributes/BendTagAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/ThreadAttrib.h"
#include "builders/generative/TagBldrSweep.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/sheetmetal/FlangeTestFixture.h"

namespace {

using namespace flange_test;

// The corner and the bend have ids of their own, so that a check on a name's feature shows which
// of the builder's three features was chosen.
const KRVTQxFeatureIdentifier c_corner = Id(8);
const KRVTQxFeatureIdentifier c_bend = Id(9);

// The profile flags of a lateral face and the caps: which feature names what.
TEST_F(FlangeTest, ExtrudeNamesLateralFacesByProfileFlags) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::optional<Flange> lateral;
        KRVTQxFeatureIdentifier feature;
    };
    // The carrier brings 3 and 4, and 77 is the edge's cookie. Bits 0x20 and 0x40 become side 1
    // and 2; 0x80 and 0x100 become near 1 and far 2, with far winning when both are set. The
    // corner bit 0x400 beats the bend bit 0x200: 0x600 ends as 0x404 under the corner feature. The
    // named rows gain 0x4, and without the marker 0x20 has no effect.
    const Case cases[] = {
        {"start side", c_marker | 0x20, Flange{1, 0, 0, 77, {3, 4, c_marker | 0x4}}, feature},
        {"end side", c_marker | 0x40, Flange{2, 0, 0, 77, {3, 4, c_marker | 0x4}}, feature},
        {"far before near", c_marker | 0x180, Flange{0, 2, 0, 77, {3, 4, c_marker | 0x4}}, feature},
        {"near", c_marker | 0x80, Flange{0, 1, 0, 77, {3, 4, c_marker | 0x4}}, feature},
        {"corner over bend", c_marker | 0x600, Flange{0, 0, 0, 77, {3, 4, c_marker | 0x404}}, c_corner},
        {"corner relief", c_marker | 0x800, Flange{0, 0, 0, 77, {3, 4, c_marker | 0x804}}, c_corner},
        {"corner and relief", c_marker | 0xC00, Flange{0, 0, 0, 77, {3, 4, c_marker | 0xC04}}, c_corner},
        {"bend", c_marker | 0x200, Flange{0, 0, 0, 77, {3, 4, c_marker | 0x204}}, c_bend},
        {"plain", c_marker, Flange{0, 0, 0, 77, {3, 4, c_marker | 0x4}}, feature},
        {"no marker", 0x20, std::nullopt, feature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBendBody& b = Make<TQxBendBody>();
        KRV::modelling_step step;
        RecordSweep(step, b, GenCarrier(b.barrel, 3, 4, c.flags));
        Settle();
        KRVTQxEmbeddedName edge(77);
        TQxTagBldrFlangeExtrude builder(2, feature, c_corner, c_bend, &edge);
        ExpectFailedPassesChangeNothing(*host, roots, [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b); });
        EXPECT_EQ(FlangeOn(b.front), c.lateral);
        if (c.lateral) {
            EXPECT_EQ(TQxFlangeTagAttrib::FindLeafOn(b.front)->GetFeatureIdentifier(), c.feature);
        }
        EXPECT_EQ(FlangeOn(b.profile), (Flange{0, 0, 1, 77, {0, 0, c_marker | 0x4}}));
        EXPECT_EQ(FlangeOn(b.back), (Flange{0, 0, 2, 77, {0, 0, c_marker | 0x4}}));
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

// Outside scope 2 the builder leaves every name, the edges' too.
TEST_F(FlangeTest, ExtrudeActsInScopeTwoOnly) {
    // A name is put on the edge because the pass in scope 2 also strips generated names from the
    // boundary of a face it names. Here, in scope 13, both the edge and the face stay as they are,
    // and the call still returns true.
    TQxBendBody& b = Make<TQxBendBody>();
    Give<TQxGenTagAttrib>(b.intcurveEdge, feature, Tag(1, 2, 3));
    KRV::modelling_step step;
    Record(step, &b, b.front, 8, GenCarrier(b.barrel, 3, 4, c_marker));
    TQxTagBldrFlangeExtrude builder(13, feature, c_corner, c_bend, nullptr);
    EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b));
    EXPECT_EQ(FlangeOn(b.front), std::nullopt);
    EXPECT_NE(TQxGenTagAttrib::FindLeafOn(b.intcurveEdge), nullptr);
}

// A face that already has a flange name keeps exactly one: the replacement rule decides
// which, and the host hears of the pair only when it differs and sits on a face.
TEST_F(FlangeTest, ExtrudeKeepsOneFlangeNamePerFace) {
    struct Case {
        const char* what;
        KRVTQxFeatureIdentifier existing, builder;
        std::uint32_t existingPrimary;
        bool newWins;
        bool sameName;
    };
    // Select of two plain names: the smaller generated name is kept.
    const Case cases[] = {
        {"same identifier, existing kept", Id(5), Id(5), 1, false, false},
        {"same identifier, new taken", Id(5), Id(5), 9, true, false},
        {"same identifier, same name", Id(5), Id(5), 3, false, true},
        {"smaller first node wins", Id({{5, 0}}), Id({{3, 0}, {9, 0}}), 1, true, false},
        {"larger first node loses", Id({{3, 0}}), Id({{5, 0}, {1, 0}}), 9, false, false},
        {"a proper prefix first", Id({{3, 0}, {9, 0}}), Id({{3, 0}}), 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBendBody& b = Make<TQxBendBody>();
        KRVTQxGenTag old;
        old.SetSMFFaceTag(c.existingPrimary, 4);
        TQxFlangeTagAttrib* existing = Give<TQxFlangeTagAttrib>(b.front, c.existing, FlangeId(0, 0, 0, 0, old));
        // The face's boundary: a name goes, an orientation mark goes, a thread mark stays.
        Give<TQxGenTagAttrib>(b.intcurveEdge, feature, Tag(1, 2, 3));
        Give<TQxFeatureOrientationAttrib>(b.intcurveEdge, nullptr);
        ATTRIB* thread = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
            auto* t = new TQxThreadAttrib;
            t->move(b.intcurveEdge);
            thread = t;
        }).ok());
        KRV::modelling_step step;
        Record(step, &b, b.front, 8, GenCarrier(b.barrel, 3, 4, c_marker));
        host->ClearFaceMerges();
        // Cookie 0 matches the one in the existing name, so that in the row with primary 3 nothing
        // is left to tell the two names apart.
        KRVTQxEmbeddedName edge(0);
        TQxTagBldrFlangeExtrude builder(2, c.builder, c_corner, c_bend, &edge);
        builder.SetNamingVersion(6);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b));
        const std::vector<TQxFlangeTagAttrib*> left = TagsOf<TQxFlangeTagAttrib>(b.front);
        ASSERT_EQ(left.size(), 1u);
        // When the new name wins, the existing one has been removed, so its pointer is compared
        // here and not followed.
        EXPECT_EQ(left.front() != existing, c.newWins);
        EXPECT_EQ(left.front()->GetFeatureIdentifier(), c.newWins ? c.builder : c.existing);
        // Equal names are no conflict, so that row expects no record; the others expect one, with
        // the surviving name first.
        const std::size_t pairs = c.sameName ? 0u : 1u;
        ASSERT_EQ(host->FaceMerges().size(), pairs);
        if (pairs == 1) {
            EXPECT_EQ(host->FaceMerges()[0].kind, TQxFaceMergeCall::eDoubleAttributeOnFace);
            EXPECT_EQ(host->FaceMerges()[0].namingVersion, 6u);
            EXPECT_EQ(host->FaceMerges()[0].first, left.front());
        }
        EXPECT_EQ(TQxGenTagAttrib::FindOn(b.intcurveEdge), nullptr);
        EXPECT_EQ(TQxFeatureOrientationAttrib::FindOn(b.intcurveEdge), nullptr);
        EXPECT_EQ(thread->owner(), b.intcurveEdge);
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

// Two names of which the kept one is not on a face: the host does not hear of them.
TEST_F(FlangeTest, DoubleNameOffAFaceGoesUnreported) {
    TQxBendBody& b = Make<TQxBendBody>();
    auto* kept = Give<TQxGenTagAttrib>(b.intcurveEdge, feature, Tag(1, 2, 3));
    auto* dropped = Give<TQxGenTagAttrib>(b.intcurveEdge, feature, Tag(4, 5, 6));
    host->ClearFaceMerges();
    // Called directly inside a bracket, since dropping a name changes the model. The kept name
    // sits on an edge, which is enough to silence the report although the two tags differ.
    ASSERT_TRUE(KRV::api_bracket([&] { TQxKeepOneName(1, kept, dropped); }).ok());
    EXPECT_TRUE(host->FaceMerges().empty());
    EXPECT_EQ(TagsOf<TQxGenTagAttrib>(b.intcurveEdge), std::vector<TQxGenTagAttrib*>{kept});
    // A null second name is accepted and makes no report either.
    TQxProcessDoubleAttributeOnFace(1, kept, nullptr, false);
    EXPECT_TRUE(host->FaceMerges().empty());
}

// The single-edge builder reads other bits for the side face: 0x8 gives extrude kind 1 and 0x10
// kind 2, and both go before far or near, so 0x8 with 0x100 yields no far cap. The two caps take
// side kinds 1 and 2 here, where the builder tested above gives them extrude kinds.
TEST_F(FlangeTest, SingleEdgeExtrudeNames) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::optional<Flange> lateral;
        bool bendFeature;
    };
    // With the bend bit set, near alone is not enough: 0x208 gives a front face of the bend
    // feature, but 0x280 gives no name at all. A lone 0x20 gives none either, although it names a
    // start side in the other extrude builder.
    const Case cases[] = {
        {"front", c_marker | 0x8 | 0x100, Flange{0, 0, 1, 77, {3, 4, c_marker | 0x4}}, false},
        {"back", c_marker | 0x10 | 0x80, Flange{0, 0, 2, 77, {3, 4, c_marker | 0x4}}, false},
        {"far", c_marker | 0x180, Flange{0, 2, 0, 77, {3, 4, c_marker | 0x4}}, false},
        {"near", c_marker | 0x80, Flange{0, 1, 0, 77, {3, 4, c_marker | 0x4}}, false},
        {"none", c_marker | 0x20, std::nullopt, false},
        {"bend front", c_marker | 0x208, Flange{0, 0, 1, 77, {3, 4, c_marker | 0x204}}, true},
        {"bend back", c_marker | 0x210, Flange{0, 0, 2, 77, {3, 4, c_marker | 0x204}}, true},
        {"bend near only", c_marker | 0x280, std::nullopt, true},
        {"no marker", 0x8, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxBendBody& b = Make<TQxBendBody>();
        KRV::modelling_step step;
        RecordSweep(step, b, GenCarrier(b.barrel, 3, 4, c.flags));
        KRVTQxEmbeddedName edge(77);
        Settle();
        TQxTagBldrSingleEdgeFlangeExtrude builder(0, feature, c_bend, b.intcurveEdge, edge, nullptr);
        ExpectFailedPassesChangeNothing(*host, roots, [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b); });
        EXPECT_EQ(FlangeOn(b.front), c.lateral);
        if (c.lateral) {
            EXPECT_EQ(TQxFlangeTagAttrib::FindLeafOn(b.front)->GetFeatureIdentifier(), c.bendFeature ? c_bend : feature);
        }
        EXPECT_EQ(FlangeOn(b.profile), (Flange{1, 0, 0, 77, {0, 0, c_marker | 0x4}}));
        EXPECT_EQ(FlangeOn(b.back), (Flange{2, 0, 0, 77, {0, 0, c_marker | 0x4}}));
    }
}

// The kinds of the bend carrier are translated: side 1 stays 1, 3 becomes 2 and 2 becomes 0, while
// lateral kinds 1, 2 and 0 become the extrude kinds of the same number. The constructor's 5 ends
// up as the tag's first number, and the second is 0.
TEST_F(FlangeTest, SingleEdgeBendNamesFromTheBendCarrier) {
    using BendId = KRVTQxBendProgenitorId;
    struct Case {
        std::uint32_t side, lateral;
        std::uint32_t flangeSide, extrude;
    };
    const Case cases[] = {{1, 1, 1, 1}, {3, 2, 2, 2}, {2, 0, 0, 0}};
    const KRVTQxFeatureIdentifier lateralFeature = Id(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side * 10 + c.lateral);
        TQxBendBody& b = Make<TQxBendBody>();
        BendId bend;
        bend.SetSideType(static_cast<BendId::ESideType>(c.side));
        bend.SetLateralType(static_cast<BendId::ELateralType>(c.lateral));
        KRV::modelling_step step;
        RecordSweep(step, b, Give<TQxAttribTagBendProgenitor>(b.barrel, bend));
        // This carrier has the marker and 0x8, which the single-edge extrude would name as a front
        // face; the bend builder passes over it because it needs a bend carrier.
        Record(step, &b, b.right, 8, GenCarrier(b.barrel, 3, 4, c_marker | 0x8));
        KRVTQxEmbeddedName edge(77);
        Settle();
        TQxTagBldrSingleEdgeFlangeBend builder(0, feature, lateralFeature, 5, b.intcurveEdge, edge, nullptr);
        ExpectFailedPassesChangeNothing(*host, roots, [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, &b); });
        EXPECT_EQ(FlangeOn(b.front), (Flange{c.flangeSide, 0, c.extrude, 77, {5, 0, c_marker | 0x204}}));
        EXPECT_EQ(TQxFlangeTagAttrib::FindLeafOn(b.front)->GetFeatureIdentifier(), lateralFeature);
        EXPECT_EQ(FlangeOn(b.right), std::nullopt) << "a generated-name carrier is not a bend";
        // The caps of the bend are told apart as near 1 and far 2, so the three builders use three
        // different kinds for the same two faces.
        EXPECT_EQ(FlangeOn(b.profile), (Flange{0, 1, 0, 77, {0, 0, c_marker | 0x4}}));
        EXPECT_EQ(FlangeOn(b.back), (Flange{0, 2, 0, 77, {0, 0, c_marker | 0x4}}));
    }
}

// The generated-name carrier: the tag's words and the owner's kind; nothing without a tag.
TEST_F(FlangeTest, ProgenitorBuildersCarryTheProfileNames) {
    TQxBendBody& b = Make<TQxBendBody>();
    TQxMapNameBuilder names;
    TQxProgenitorBldrFlangeExtrude* extrude = TQxTagBldrFlangeExtrude::CreateProgenitorBldr(&names);
    TQxProgenitorBldrSingleEdgeFlangeExtrude* single = TQxTagBldrSingleEdgeFlangeExtrude::CreateProgenitorBldr(&names);
    TQxProgenitorBldrSingleEdgeFlangeBend* bend = TQxTagBldrSingleEdgeFlangeBend::CreateProgenitorBldr(&names);
    ASSERT_TRUE(extrude && single && bend);
    EXPECT_EQ(extrude->NameBuilder(), &names);
    VERTEX* vertex = b.intcurveEdge->start();
    struct Case {
        ENTITY* entity;
        std::uint32_t kind;
    };
    // The second column is the kind the carrier has to report, 0 being for the body, which is none
    // of vertex, edge, coedge or face. The null checks in the loop come before the name is given,
    // so no entity may appear twice.
    const Case cases[] = {{vertex, 1}, {b.intcurveEdge, 2}, {b.intcurveEdge->coedge(), 3}, {b.front, 4}, {b.body, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (TQxProgenitorBldrGenTagFlange* p : {static_cast<TQxProgenitorBldrGenTagFlange*>(extrude),
                                                 static_cast<TQxProgenitorBldrGenTagFlange*>(single)}) {
            EXPECT_EQ(p->make_progenitor_tag(c.entity), nullptr);
            EXPECT_EQ(p->copy_progenitor_tag(c.entity), nullptr);
        }
        Give<TQxGenTagAttrib>(c.entity, feature, Tag(3, 4, c_marker | 0x20));
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] { made = extrude->make_progenitor_tag(c.entity); }).ok());
        const TQxSweepCarrierWords w = TQxSweepCarrierRead(TQxSweepGenTagCarrier(made));
        EXPECT_EQ(w.primary, 3u);
        EXPECT_EQ(w.secondary, 4u);
        EXPECT_EQ(w.kind, c.kind);
        // The flags go through as they are; 0x4 is added later, when a face is named from the
        // carrier.
        EXPECT_EQ(w.flags, c_marker | 0x20);
        EXPECT_EQ(w.side, 0u);
        // Every copy is the generated-name carrier's, the bend builder's too.
        for (TQxProgenitorBldr* p : {static_cast<TQxProgenitorBldr*>(extrude), static_cast<TQxProgenitorBldr*>(single),
                                     static_cast<TQxProgenitorBldr*>(bend)}) {
            ATTRIB_TAG* copy = nullptr;
            ASSERT_TRUE(KRV::api_bracket([&] { copy = p->copy_progenitor_tag(c.entity); }).ok());
            ASSERT_TRUE(TQxAttribTagEmbeddedGenTag::is_this(copy));
            EXPECT_EQ(TQxSweepCarrierRead(TQxSweepGenTagCarrier(copy)).primary, 3u);
            KRV::api_bracket([&] { copy->lose(); });
        }
    }
    // The single-edge bend makes the bend carrier of a bend name.
    KRVTQxBendProgenitorId bendId;
    bendId.SetSideType(static_cast<KRVTQxBendProgenitorId::ESideType>(3));
    Give<TQxBendTagAttrib>(b.right, feature, bendId);
    ATTRIB_TAG* carrier = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { carrier = bend->make_progenitor_tag(b.right); }).ok());
    ASSERT_TRUE(TQxAttribTagBendProgenitor::is_this(carrier));
    EXPECT_EQ(static_cast<TQxAttribTagBendProgenitor*>(carrier)->fields().m_id, bendId);
    // The callbacks were not installed, so the test deletes them itself, through their common base
    // type.
    for (attrib_tag_callbacks* p : std::vector<attrib_tag_callbacks*>{extrude, single, bend}) delete p;
}

// Five faces get names that stand for different mixes of flange kinds; b.profile has none and the
// last row is a null face, for which every query has to answer false instead of failing.
TEST_F(FlangeTest, FlangeFacePredicates) {
    TQxBendBody& b = Make<TQxBendBody>();
    auto name = [&](FACE* f, std::uint32_t side, std::uint32_t nearFar, std::uint32_t extrude, std::uint32_t primary,
                    std::uint32_t flags) {
        KRVTQxGenTag g;
        g.SetProfilePathDumTag(primary, 0, flags);
        Give<TQxFlangeTagAttrib>(f, feature, FlangeId(side, nearFar, extrude, 5, g));
    };
    name(b.front, 1, 0, 1, 4, c_marker | 0x4);
    name(b.rear, 0, 0, 2, 4, c_marker | 0x204);
    name(b.right, 0, 1, 0, 4, c_marker | 0x804);
    name(b.left, 0, 0, 0, 0, c_marker | 0x204);
    // Has bit 0x200 without the marker, so the face does not count as a bend and passes as a
    // plate.
    name(b.back, 2, 0, 0, 4, 0x204);
    using X = TQxTagBldrFlangeExtrude;
    using S = TQxTagBldrSingleEdgeFlangeExtrude;
    struct Case {
        FACE* face;
        bool flange, front, back, bend, relief;
        bool plate;
        int side;
    };
    const Case cases[] = {
        {b.front, true, true, false, false, false, true, 1}, {b.rear, true, false, true, true, false, false, 0},
        {b.right, true, false, false, false, true, false, 0}, {b.left, true, false, false, true, false, false, 0},
        {b.back, true, false, false, false, false, true, 2},  {b.profile, false, false, false, false, false, false, -1},
        {nullptr, false, false, false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face == nullptr ? -1 : int(&c - cases));
        EXPECT_EQ(X::IsFlangeFace(c.face), c.flange);
        EXPECT_EQ(X::IsFrontFace(c.face), c.front);
        EXPECT_EQ(X::IsBackFace(c.face), c.back);
        EXPECT_EQ(X::IsFlangeBendFace(c.face), c.bend);
        EXPECT_EQ(X::IsCornerReliefFace(c.face), c.relief);
        // Preset to a value that no plate row expects, which shows that the side is left untouched
        // when the answer is false.
        int side = -1;
        EXPECT_EQ(S::GetFlangePlateFaceSideType(c.face, side), c.plate);
        EXPECT_EQ(side, c.plate ? c.side : -1);
    }
    // Near bend: a bend of primary 0, or a neighbour of a near face.
    host->AnswerFor("get_manifold_adjacent_faces", b.front, std::vector<FACE*>{b.right});
    host->AnswerFor("get_manifold_adjacent_faces", b.rear, std::vector<FACE*>{b.front});
    // b.left is a bend with primary 0. b.front qualifies through its neighbour b.right, a near
    // face; b.rear is a bend with primary 4 whose neighbour is not near, and b.profile has no
    // flange name.
    EXPECT_TRUE(X::IsFlangeNearBendFace(b.left));
    EXPECT_TRUE(X::IsFlangeNearBendFace(b.front));
    EXPECT_FALSE(X::IsFlangeNearBendFace(b.rear));
    EXPECT_FALSE(X::IsFlangeNearBendFace(b.profile));

    // The list starts with a face already in it, to show that the search appends and does not
    // clear.
    std::vector<FACE*> fronts{b.barrel}, nears;
    S::GetFrontFaces(b.body, fronts);
    S::GetNearFaces(b.body, nears);
    EXPECT_EQ(fronts, (std::vector<FACE*>{b.barrel, b.front}));
    EXPECT_EQ(nears, std::vector<FACE*>{b.right});
}

// The number comes from a generated name on an edge with both the marker and 0x80, here 9. The
// answer is 0 when there is no such edge as well as for a null body, so a caller cannot tell
// either from a profile number of 0.
TEST_F(FlangeTest, NearEdgeProfileNumber) {
    TQxBendBody& b = Make<TQxBendBody>();
    EXPECT_EQ(TQxTagBldrSingleEdgeFlangeExtrude::GetNearEdgeProfileNumber(b.body), 0u);
    EXPECT_EQ(TQxTagBldrSingleEdgeFlangeExtrude::GetNearEdgeProfileNumber(nullptr), 0u);
    Give<TQxGenTagAttrib>(b.intcurveEdge, feature, Tag(8, 1, 0x80)) ;
    EXPECT_EQ(TQxTagBldrSingleEdgeFlangeExtrude::GetNearEdgeProfileNumber(b.body), 0u) << "no marker";
    Give<TQxGenTagAttrib>(b.intcurveEdge, feature, Tag(9, 1, c_marker | 0x80));
    EXPECT_EQ(TQxTagBldrSingleEdgeFlangeExtrude::GetNearEdgeProfileNumber(b.body), 9u);
}

// The source face must have a flange name without the bend bit; the bent b.rear and the unnamed
// b.left are refused and the target stays unchanged. On success the target takes the source's
// cookie 55, the numbers 7 and 8 from the call, the bend bit, and side 1 for the start or 2 for
// the end.
TEST_F(FlangeTest, SideFaceNameFromAPlainPlate) {
    TQxBendBody& b = Make<TQxBendBody>();
    KRVTQxGenTag plain, bend;
    plain.SetSMFFaceTag(1, 2);
    bend.SetSMFFaceTag(1, 2);
    bend.SetSMFBend();
    Give<TQxFlangeTagAttrib>(b.front, feature, FlangeId(0, 0, 1, 55, plain));
    Give<TQxFlangeTagAttrib>(b.rear, feature, FlangeId(0, 0, 1, 56, bend));
    Give<TQxGenTagAttrib>(b.right, feature, Tag(1, 2, 3));
    using S = TQxTagBldrSingleEdgeFlangeExtrude;
    const KRVTQxFeatureIdentifier side = Id(12);
    EXPECT_FALSE(S::MakeFlangeTagAttribOnSideFace(b.right, true, 7, 8, b.rear, side));
    EXPECT_FALSE(S::MakeFlangeTagAttribOnSideFace(b.right, true, 7, 8, b.left, side));
    EXPECT_EQ(NamesOf<TQxGenTagAttrib>(b.right), (std::vector<Name>{Name{1, 2, 3}})) << "nothing changed";
    EXPECT_EQ(FlangeOn(b.right), std::nullopt);
    for (const bool start : {true, false}) {
        SCOPED_TRACE(start);
        Settle();
        ExpectFailedPassesChangeNothing(
            *host, roots, [&] { return S::MakeFlangeTagAttribOnSideFace(b.right, start, 7, 8, b.front, side); });
        EXPECT_EQ(FlangeOn(b.right), (Flange{start ? 1u : 2u, 0, 0, 55, {7, 8, c_marker | 0x204}}));
        EXPECT_TRUE(NamesOf<TQxGenTagAttrib>(b.right).empty());
        EXPECT_EQ(TagsOf<TQxFlangeTagAttrib>(b.right).size(), 1u) << "the earlier name went";
    }
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

// The flange name is preferred; a bend name serves without one.
TEST_F(FlangeTest, CopyBendTagAttrib) {
    TQxBendBody& b = Make<TQxBendBody>();
    using B = TQxTagBldrSingleEdgeFlangeBend;
    KRVTQxBendProgenitorId bendId;
    bendId.SetSideType(static_cast<KRVTQxBendProgenitorId::ESideType>(1));
    Give<TQxBendTagAttrib>(b.front, feature, bendId);
    Give<TQxBendTagAttrib>(b.rear, feature, bendId);
    // b.front now has both names, so copying it shows which is preferred; b.rear has just the bend
    // name. b.left, unnamed at first, serves as a failing source and later as a target.
    Give<TQxFlangeTagAttrib>(b.front, feature, FlangeId(1, 0, 0, 5, Tag(1, 2, 3)));
    EXPECT_FALSE(B::CopyBendTagAttrib(b.front, nullptr));
    EXPECT_FALSE(B::CopyBendTagAttrib(nullptr, b.right));
    EXPECT_FALSE(B::CopyBendTagAttrib(b.left, b.right));
    Settle();
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return B::CopyBendTagAttrib(b.front, b.right); });
    EXPECT_EQ(FlangeOn(b.right), (Flange{1, 0, 0, 5, {1, 2, 3}}));
    EXPECT_EQ(TQxBendTagAttrib::FindOn(b.right), nullptr);
    Settle();
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return B::CopyBendTagAttrib(b.rear, b.left); });
    ASSERT_NE(TQxBendTagAttrib::FindLeafOn(b.left), nullptr);
    EXPECT_EQ(TQxBendTagAttrib::FindLeafOn(b.left)->GetProgenitor(), bendId);
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

// The edge context carries the current name; the reset clears every kind, undoably.
TEST_F(FlangeTest, EmbeddedNameAndKindReset) {
    TQxBendBody& b = Make<TQxBendBody>();
    TQxMapNameBuilder names;
    names.names[b.intcurveEdge] = KRVTQxEmbeddedName(42);
    // The builder is given the address of this name, and s_SetEmbeddedName writes through it, so
    // the result can be read here. The name has to outlive the builder.
    KRVTQxEmbeddedName edge(1);
    TQxTagBldrFlangeExtrude builder(2, feature, c_corner, c_bend, &edge);
    TQxTagBldrFlangeExtrude::s_SetEmbeddedName(&builder, &names, b.intcurveEdge);
    EXPECT_EQ(edge, KRVTQxEmbeddedName(42));
    // Without a name builder the current name becomes the null name and does not stay at 42.
    TQxTagBldrFlangeExtrude::s_SetEmbeddedName(&builder, nullptr, b.intcurveEdge);
    EXPECT_EQ(edge, KRVTQxEmbeddedName());
    TQxTagBldrFlangeExtrude::s_SetEmbeddedName(nullptr, &names, b.intcurveEdge);

    Give<TQxFlangeTagAttrib>(b.front, feature, FlangeId(1, 2, 1, 5, Tag(1, 2, 3)));
    Give<TQxFlangeTagAttrib>(b.rear, feature, FlangeId(2, 1, 2, 6, Tag(4, 5, 6)));
    Settle();
    const TQxNameSnapshot before = TQxTakeNameSnapshot(*host, roots);
    // Clears the side, the near or far cap and the extrude kind; the cookie and the tag stay, as 5
    // and (1, 2, 3) on b.front show.
    ExpectFailedPassesChangeNothing(*host, roots, [&] { return TQxTagBldrFlangeExtrude::ResetSheetMetalEnumFlags(b.body); });
    // A null body counts as success and adds no undo step, as the single undo below still has to
    // revert the reset.
    EXPECT_TRUE(TQxTagBldrFlangeExtrude::ResetSheetMetalEnumFlags(nullptr));
    EXPECT_EQ(FlangeOn(b.front), (Flange{0, 0, 0, 5, {1, 2, 3}}));
    EXPECT_EQ(FlangeOn(b.rear), (Flange{0, 0, 0, 6, {4, 5, 6}}));
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, roots)), "");
    EXPECT_EQ(TQxTableMismatch(*host, roots), "");
}

} // namespace
