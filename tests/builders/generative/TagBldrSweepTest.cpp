/*
 * Checks how a sweep builder names the faces, edges and vertices of an extruded square from the
 * annotations of the sweep step. The first tests run the whole pass through s_ProcessAnnotations;
 * the later ones take its stages alone: making carriers from the input's tags, picking an input
 * tag from profile and path carriers, composing the flag word for a row, and putting the result on
 * an entity. The flag composition tests need no model, while the others work on the square and
 * host of the SweepTest fixture. Table rows of one test often share entities, so attributes made
 * by hand are created, and stripped between rows, inside an api_bracket.
 */
#include "tests/builders/generative/SweepFixture.h"

#include <cmath>
#include <functional>
#include <string>

#include "attributes/OrderedGenTagAttrib.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"

namespace sweep_test {
namespace {

using G = KRVTQxGenTag;

// ---- the annotation pass over the extruded square

class SweepAnnotationPass : public SweepTest, public ::testing::WithParamInterface<std::uint32_t> {};

// Runs the full pass once per scope and compares all names with the expected rows, then follows
// the name table through undo and redo. The scope decides both which entities get names and
// whether older names on them survive.
TEST_P(SweepAnnotationPass, NamesTheExtrudedSquare) {
    const std::uint32_t scope = GetParam();
    // Names the operation carried over from the profile onto the top edges and a back
    // vertex (two on it), which a scope-2 pass must not leave.
    ASSERT_TRUE(KRV::api_bracket([&] {
        // Four top edges with one tag each and two tags on one vertex make the six sketch tags
        // counted after the pass. The vertex has two so that a pass which removed just the first
        // tag it found would be noticed.
        for (EDGE* e : square->topEdges) new TQxGenTagAttrib(e, sketch, Tag(1, 0, G::c_edge));
        for (int i = 0; i < 2; ++i) new TQxGenTagAttrib(square->backVertices[0], sketch, Tag(2, 0, G::c_vertex));
    }).ok());
    Extrude();
    TQxTagBldrSweep builder(scope, feature, c_cap, false, 0, &square->names);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, square->annotations));

    // Scope 2 differs from 1 and 13 in the second switch only. That agrees with the RunsIn table
    // further down, where scope 2 runs the lateral face row but neither the lateral edge row nor
    // the back vertex row.
    const std::vector<SquareRow> rows = SquareNames(scope != 0, scope == 1 || scope == 13, c_cap, 0);
    ExpectNames<TQxGenTagAttrib>(rows, true);
    // The count looks at the sketch's identifier, so the names the pass has just made for the
    // feature do not enter it. Scope 2 must leave 0 of the six carried tags, every other tested
    // scope all 6.
    EXPECT_EQ(TagsOnEdgesAndVertices<TQxGenTagAttrib>(square->body, sketch), scope == 2 ? 0u : 6u);
    // Bodies are collected in scope 2 alone; the end cap test below checks which body that is.
    EXPECT_EQ(builder.ToolBodies().empty(), scope != 2);
    ExpectTableThroughUndoAndRedo<TQxGenTagAttrib>(rows);
}

// A failed pass leaves nothing; in scope 2 the carried names of the top edges stay too.
TEST_F(SweepTest, AFailedAnnotationPassChangesNothing) {
    // The carried tags go on before the passes start, so that a scope 2 pass has something to
    // remove. Without them the test could not show that a failure also takes back removals, and
    // not just newly made names.
    ASSERT_TRUE(KRV::api_bracket([&] {
        for (EDGE* e : square->topEdges) new TQxGenTagAttrib(e, sketch, Tag(1, 0, G::c_edge));
    }).ok());
    Extrude();
    ExpectFailedPassesChangeNothing<TQxGenTagAttrib>({{1, 18, false}, {2, 6, false}}, [&](std::uint32_t scope) {
        // A new builder is made for each attempt, so nothing that a failed pass gathered in its
        // builder can reach the next one.
        TQxTagBldrSweep builder(scope, feature, c_cap, false, 0, &square->names);
        return KRVTQxTagBuilder::s_ProcessAnnotations(&builder, square->annotations);
    });
}

INSTANTIATE_TEST_SUITE_P(Scopes, SweepAnnotationPass, ::testing::Values(0u, 1u, 2u, 13u));

// ---- the flag composition

TEST(SweepFlagComposition, EveryRowComposesItsBits) {
    namespace R = TQxSweepRows;
    // Both numbers need more than 16 bits, so a cut shows at once: 0x12345 becomes 0x2345 and
    // 0x23456 becomes 0x3456. Smaller values would pass the 16-bit rows whether or not the setter
    // cut them.
    constexpr std::uint32_t big1 = 0x12345, big2 = 0x23456;
    constexpr std::uint32_t propagated = 0x1F00000;
    struct Case {
        const TQxSweepRow* row;
        std::uint32_t ribMask;
        bool extra;
        std::uint32_t selectedFlags;
        bool fromVertex;
        bool mode16;
        Name expected;
    };
    // The expected word is the row's own bits plus what is let through. For the first row, 0x14
    // takes 0x2000 from the selected 0x2002 and 0x200 for the vertex, giving 0x2214; the selected
    // 0x2 is dropped. With rib mask 0xFF00 and selected 0x0302, the mask keeps 0x0300 and the
    // result is 0x0314. The right lateral face has 0x54, and the vertex and extra flags make it
    // 0x1254, its selected 0x2000 being dropped. A lateral edge stays 0x12 even from a vertex.
    const std::vector<Case> cases = {
        // The 0x2000 rows pass the bit on; from-vertex rows add 0x200.
        {&R::c_lateralFace, 0, false, 0x2002, true, false, {big1, big2, 0x2214}},
        {&R::c_lateralFace, 0, false, 0x2002, false, false, {big1, big2, 0x2014}},
        {&R::c_topEdge, 0, false, 0x2002, true, false, {big1, big2, 0x220A}},
        // Only the rib mask carries bits of the selected tag into the others.
        {&R::c_lateralFace, 0xFF00, false, 0x0302, false, false, {big1, big2, 0x0314}},
        {&R::c_rightLateralFace, 0, true, 0x2000, true, false, {big1, big2, 0x1254}},
        {&R::c_leftLateralFace, 0, false, 0x2000, false, false, {big1, big2, 0x34}},
        {&R::c_lateralEdge, 0, false, 0x2000, true, false, {big1, big2, 0x12}},
        {&R::c_rightLateralEdge, 0, true, 0, true, false, {big1, big2, 0x1052}},
        {&R::c_leftLateralEdge, 0, false, 0, false, false, {big1, big2, 0x32}},
        {&R::c_rightBackEdge, 0, false, 0x2000, true, false, {big1, big2, 0x24A}},
        {&R::c_leftBackEdge, 0, false, 0, false, false, {big1, big2, 0x2A}},
        {&R::c_backVertex, 0, false, 0, true, false, {big1, big2, 0x09}},
        {&R::c_backVertex, 0x2000, false, 0x2000, false, false, {big1, big2, 0x2009}},
        // The contour and shape-match bits always pass; the closed-periodic bit does not.
        {&R::c_rightBackVertex, 0, false, propagated | 0x2000000, false, false, {big1, big2, 0x49 | propagated}},
        {&R::c_leftBackVertex, 0, true, 0x500000, false, false, {big1, big2, 0x1029 | 0x500000}},
        // 16-bit numbers: the setters that cut them cut them.
        {&R::c_lateralFace, 0, false, 0, false, true, {0x2345, 0x3456, 0x14}},
        {&R::c_backVertex, 0, false, 0, false, true, {0x2345, 0x3456, 0x09}},
        {&R::c_topEdge, 0, false, 0, false, true, {big1, big2, 0x0A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row->role) + (c.mode16 ? " 16" : ""));
        TQxTagBldrSweep builder(1, Id(9), 0, c.extra, c.ribMask, nullptr);
        // The width is a static switch, not a property of the builder, so it must go back to 32
        // bits right after the call or the rows that follow would have their numbers cut too. The
        // input tag is built while the switch is on; the top edge row shows that this alone cuts
        // nothing, since its big numbers come through whole.
        if (c.mode16) KRVTQxGenTag16Control::GenTag16();
        const KRVTQxGenTag made = builder.ComposeTag(*c.row, Tag(big1, big2, c.selectedFlags), c.fromVertex);
        if (c.mode16) KRVTQxGenTag16Control::GenTag32();
        EXPECT_EQ(NameOf(made), c.expected);
        // The rib filter is a plain AND with the mask given to the constructor, so a builder with
        // mask 0 lets no selected bit through by this route. Bits that still arrive with mask 0,
        // such as 0x2000 on a lateral face, come from the row's own rules.
        EXPECT_EQ(builder.ProcessFlagForRibFeature(c.selectedFlags), c.selectedFlags & c.ribMask);
    }
}

// A row takes part only if its scope test passes, and face rows and edge or vertex rows differ:
// scopes 2 and 6 run the faces alone, scope 0 runs none of the three rows asked here. The merge
// scheme depends on the scope as well, and of these five only 13 puts lateral over back.
TEST(SweepFlagComposition, RowsKeepTheirScopesAndTheFamilyScheme) {
    struct Case {
        std::uint32_t scope;
        bool faces, edges;
        KRVTQxMergeSelector::EScheme scheme;
    };
    const std::vector<Case> cases = {
        {0, false, false, KRVTQxMergeSelector::eSchemeDefault},
        {1, true, true, KRVTQxMergeSelector::eSchemeDefault},
        {2, true, false, KRVTQxMergeSelector::eSchemeDefault},
        {13, true, true, KRVTQxMergeSelector::eSchemeLateralOverBack},
        {6, true, false, KRVTQxMergeSelector::eSchemeDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        TQxTagBldrSweep builder(c.scope, Id(9), 0, false, 0, nullptr);
        EXPECT_EQ(builder.RunsIn(TQxSweepRows::c_rightLateralFace), c.faces);
        EXPECT_EQ(builder.RunsIn(TQxSweepRows::c_rightLateralEdge), c.edges);
        EXPECT_EQ(builder.RunsIn(TQxSweepRows::c_backVertex), c.edges);
        EXPECT_EQ(builder.MergeScheme(), c.scheme);
    }
}

// A cap tag has the cap number as its primary and 0 as its second number. The start cap's word is
// 0x4, the end cap adds 0x8 to give 0xC, and the extra flag adds 0x1000 to either, as in 0x100C.
TEST(SweepFlagComposition, CapTags) {
    TQxTagBldrSweep plain(1, Id(9), 0, false, 0, nullptr);
    TQxTagBldrSweep extra(1, Id(9), 0, true, 0, nullptr);
    EXPECT_EQ(NameOf(plain.CapTag(true, 5)), (Name{5, 0, 0x4}));
    EXPECT_EQ(NameOf(plain.CapTag(false, 5)), (Name{5, 0, 0xC}));
    EXPECT_EQ(NameOf(extra.CapTag(true, 5)), (Name{5, 0, 0x1004}));
    EXPECT_EQ(NameOf(extra.CapTag(false, 5)), (Name{5, 0, 0x100C}));
}

// ---- selection of the input tag

// Carriers and annotations made by hand on the square's entities.
class SweepSelection : public SweepTest {
protected:
    // Makes a carrier as an attribute on the given entity. The kind is taken as passed and is not
    // derived from the entity: 1 stands for a vertex and 2 for an edge, and the tests below put
    // both on the same profile edge. Selection therefore has to go by the carrier's kind, not by
    // what it is attached to.
    TQxAttribTagEmbeddedGenTag* Carrier(ENTITY* on, std::uint32_t primary, std::uint32_t secondary,
                                        std::uint32_t kind, std::uint32_t flags = 0, std::uint32_t side = 0,
                                        KRVTQxOrderCountData oc = {}) {
        TQxAttribTagEmbeddedGenTag* c = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] {
            c = new TQxAttribTagEmbeddedGenTag(on, primary, secondary, kind, flags, side, oc);
        }).ok());
        return c;
    }
    ENTITY* List(std::vector<ENTITY*> members) { return square->step.list(std::move(members)); }
    // The generated entity may stay null when a test calls a selection method directly, because
    // those read the inputs only. A test that runs the whole pass must give one, or there is
    // nothing to look for a name on.
    SWEEP_ANNO_EDGE_LAT* Annotation(ENTITY* profile, ENTITY* path, ENTITY* generated = nullptr) {
        SWEEP_ANNO_EDGE_LAT* a = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { a = square->step.annotate<SWEEP_ANNO_EDGE_LAT>(profile, path, generated); })
                        .ok());
        return a;
    }
};

// The profile carrier supplies the first number, flags, side and order count, and the path
// supplies the second number. With k as the profile and path carriers 42 (edge) and 41 (vertex),
// the smaller 41 wins, unless edges are preferred, which drops the vertices first and leaves 42. A
// path that is no carrier leaves k's own 6 in place, while a list without a numbered carrier gives
// 0. No path at all, or a profile without a number, selects nothing and leaves the tag empty.
TEST_F(SweepSelection, PathCarriersGiveTheSecondNumber) {
    ENTITY* on = square->profileEdges[1];
    TQxAttribTagEmbeddedGenTag* k = Carrier(on, 11, 6, 2, 0x2, 2, {1, 3});
    ENTITY* vertexPath = Carrier(on, 41, 0, 1);
    ENTITY* edgePath = Carrier(on, 42, 0, 2);
    ENTITY* zeroPath = Carrier(on, 0, 9, 2);
    struct Case {
        const char* what;
        TQxAttribTagEmbeddedGenTag* profile;
        ENTITY* path;
        TQxEmbeddedGenTagData::eMergeOptions option;
        bool result;
        Name tag;
    };
    const std::vector<Case> cases = {
        {"one path carrier", k, edgePath, TQxEmbeddedGenTagData::eNoMergeOption, true, {11, 42, 0x2}},
        {"a path that is no carrier", k, square->pathEdge, TQxEmbeddedGenTagData::eNoMergeOption, true, {11, 6, 0x2}},
        {"the smaller path wins", k, List({edgePath, vertexPath}), TQxEmbeddedGenTagData::eNoMergeOption, true,
         {11, 41, 0x2}},
        {"edges before vertices", k, List({edgePath, vertexPath}), TQxEmbeddedGenTagData::ePreferEdgePath, true,
         {11, 42, 0x2}},
        {"vertices alone stay", k, List({vertexPath}), TQxEmbeddedGenTagData::ePreferEdgePath, true, {11, 41, 0x2}},
        // An edge carrier without a number still puts the vertices out.
        {"a zero edge hides the vertices", k, List({vertexPath, zeroPath}), TQxEmbeddedGenTagData::ePreferEdgePath,
         true, {11, 0, 0x2}},
        {"no numbered path carrier", k, List({zeroPath, square->pathEdge}), TQxEmbeddedGenTagData::eNoMergeOption,
         true, {11, 0, 0x2}},
        {"no path", k, nullptr, TQxEmbeddedGenTagData::eNoMergeOption, false, {}},
        {"no profile carrier", nullptr, edgePath, TQxEmbeddedGenTagData::eNoMergeOption, false, {}},
        {"profile number 0", TQxSweepGenTagCarrier(zeroPath), edgePath, TQxEmbeddedGenTagData::eNoMergeOption, false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SWEEP_ANNO_EDGE_LAT* a = Annotation(c.profile, c.path);
        TQxEmbeddedGenTagData data(c.option);
        // Here the caller hands in the profile carrier. The test of profile lists below leaves
        // this field alone, since GetNewGenTagFromAnno finds the carrier in the annotation itself.
        data.carrier = c.profile;
        EXPECT_EQ(TQxTagBldrSweep::GetNewGenTagPathFromAnno(a, data, KRVTQxMergeSelector::eSchemeDefault), c.result);
        EXPECT_EQ(NameOf(data.tag), c.tag);
        // The side follows the result: 2 from k when a tag was selected, otherwise still 0.
        EXPECT_EQ(std::uint32_t(data.disambiguation), c.result ? 2u : 0u);
        // This also covers the row without a path, which answers false: the order count 1, 3 is
        // expected there all the same. A caller must not take a filled order count as a sign that
        // a tag was selected.
        if (c.profile != nullptr && c.profile->fields().m_w1 != 0) {
            EXPECT_EQ(data.orderCount, KRVTQxOrderCountData(1, 3));
        }
    }
}

// In the list of 12, a plain edge and 11, the edge is passed over because it is no carrier, and 11
// wins as the smaller number; the path carrier then adds 31. When nothing in the profile is a
// carrier, the method answers false and the tag stays empty, although the path alone would have
// offered a number.
TEST_F(SweepSelection, ProfileListsSelectAmongTheirCarriers) {
    ENTITY* on = square->profileEdges[1];
    ENTITY* path = Carrier(on, 31, 0, 2);
    ENTITY* twelve = Carrier(on, 12, 0, 2);
    ENTITY* eleven = Carrier(on, 11, 0, 2, 0, 1);
    struct Case {
        const char* what;
        ENTITY* profile;
        bool result;
        Name tag;
    };
    const std::vector<Case> cases = {
        {"a list", List({twelve, square->profileEdges[0], eleven}), true, {11, 31, 0}},
        {"one carrier", twelve, true, {12, 31, 0}},
        {"a list without carriers", List({square->profileEdges[0]}), false, {}},
        {"no carrier", square->profileEdges[0], false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxEmbeddedGenTagData data;
        EXPECT_EQ(TQxTagBldrSweep::GetNewGenTagFromAnno(Annotation(c.profile, path), data,
                                                        KRVTQxMergeSelector::eSchemeDefault),
                  c.result);
        EXPECT_EQ(NameOf(data.tag), c.tag);
    }
}

// In a list, one carrier of another kind than vertex is enough for false. Plain entities in it do
// not count against it, and an empty list gives true because nothing contradicts it. Outside a
// list the input itself must be a vertex carrier, so a plain vertex gives false although the same
// vertex does no harm inside a list.
TEST_F(SweepSelection, FromVertex) {
    ENTITY* on = square->profileEdges[1];
    ENTITY* vertexCarrier = Carrier(on, 21, 0, 1);
    ENTITY* edgeCarrier = Carrier(on, 11, 0, 2);
    ENTITY* vertex = square->profileVertices[0];
    struct Case {
        const char* what;
        ENTITY* input;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"a vertex carrier", vertexCarrier, true},
        {"an edge carrier", edgeCarrier, false},
        {"vertex carriers and vertices", List({vertexCarrier, vertex}), true},
        {"a list with an edge carrier", List({vertexCarrier, edgeCarrier}), false},
        {"an empty list", List({}), true},
        {"a plain vertex", vertex, false},
        {"null", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TQxTagBldrSweep::GetFromVertexFlag(c.input), c.expected);
    }
}

// A face swept from a vertex carrier has 0x200; one swept from an edge carrier does not.
TEST_F(SweepSelection, FacesSweptFromVerticesAreMarked) {
    // All carriers sit on one profile edge, so the 0x200 can only come from the carrier's kind:
    // 0x14 becomes 0x214 for the face from the vertex carrier. Both annotations go through one
    // pass, which shows that the mark is worked out for each annotation and does not carry over
    // from the first to the second.
    ENTITY* on = square->profileEdges[1];
    ENTITY* path = Carrier(on, 31, 0, 2);
    SWEEP_ANNO_EDGE_LAT* fromVertex = Annotation(List({Carrier(on, 21, 0, 1)}), path, square->lateralFaces[0]);
    SWEEP_ANNO_EDGE_LAT* fromEdge = Annotation(Carrier(on, 11, 0, 2), path, square->lateralFaces[1]);
    TQxTagBldrSweep builder(1, feature, 0, false, 0, nullptr);
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {fromVertex, fromEdge}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(square->lateralFaces[0], feature), (Name{21, 31, 0x214}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(square->lateralFaces[1], feature), (Name{11, 31, 0x14}));
}

// ---- making the names

TEST_F(SweepSelection, AddGenTagAttribKeepsTheWinner) {
    // Each row starts from a bare face, puts on what was there before, adds one tag and looks at
    // what is left. Among plain tags of the same feature just one remains, chosen by the scope's
    // scheme: in scope 1 the old 10 with 0x0A beats 11 with 0x14, while in scope 13 the lateral
    // 0x14 wins despite its larger number. A losing tag does not pass its side to the winner. An
    // order count switches to the ordered form, and then the feature's plain tag goes, even with
    // the smaller number 10.
    ENTITY* e = square->lateralFaces[2];
    struct Case {
        const char* what;
        std::uint32_t scope;
        std::function<void()> before;
        KRVTQxGenTag tag;
        std::uint32_t side;
        KRVTQxOrderCountData order;
        std::optional<Name> generated; // the feature's generated tag afterwards
        std::uint32_t sideLeaf;
        std::size_t ordered;  // the feature's ordered tags afterwards
        std::size_t others;   // the sketch's generated tags afterwards
    };
    // The identifier and tag are captured by value because the returned function runs later, in
    // the loop, when the parameters of this call are gone. The face is captured by reference, as
    // it outlives every row.
    auto existing = [&](const KRVTQxFeatureIdentifier& id, KRVTQxGenTag t) {
        return [&, id, t] { new TQxGenTagAttrib(e, id, t); };
    };
    const std::vector<Case> cases = {
        {"a new name with its side", 1, [] {}, Tag(11, 31, 0x14), 2, {}, Name{11, 31, 0x14}, 2, 0, 0},
        {"the existing name wins", 1, existing(feature, Tag(10, 31, 0x14)), Tag(11, 31, 0x14), 1, {},
         Name{10, 31, 0x14}, 0, 0, 0},
        {"the new name wins", 1, existing(feature, Tag(12, 31, 0x14)), Tag(11, 31, 0x14), 0, {},
         Name{11, 31, 0x14}, 0, 0, 0},
        {"scheme 1: the smaller back name stays", 1, existing(feature, Tag(10, 31, 0x0A)), Tag(11, 31, 0x14), 0, {},
         Name{10, 31, 0x0A}, 0, 0, 0},
        {"scheme 2: lateral over back", 13, existing(feature, Tag(10, 31, 0x0A)), Tag(11, 31, 0x14), 0, {},
         Name{11, 31, 0x14}, 0, 0, 0},
        {"another feature's name stays beside", 1, existing(sketch, Tag(10, 31, 0x14)), Tag(11, 31, 0x14), 0, {},
         Name{11, 31, 0x14}, 0, 0, 1},
        {"an order makes the ordered form", 1, existing(feature, Tag(10, 31, 0x14)), Tag(11, 31, 0x14), 1, {1, 2},
         std::nullopt, 0, 1, 0},
        {"an equal ordered name is made again", 1,
         [&] {
             new TQxOrderedGenTagAttrib(e, feature, {KRVTQxOrderedGenTag(Tag(11, 31, 0x14), {1, 2})});
         },
         Tag(11, 31, 0x14), 0, {1, 2}, std::nullopt, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxTagBldrSweep builder(c.scope, feature, 0, false, 0, nullptr);
        // The earlier tag is made in a bracket that has ended before the change below begins, so
        // the method meets it as existing state and not as part of its own change.
        ASSERT_TRUE(KRV::api_bracket(c.before).ok());
        ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
            builder.AddGenTagAttrib(e, feature, c.tag, KRVTQxGenTag::KRVGenTagDisambiguationFlags(c.side), c.order);
        }));
        EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(e, feature), c.generated);
        if (c.generated) {
            const auto* leaf = TQxGenTagDisambiguationAttrib::FindLeafOn(TagsOf<TQxGenTagAttrib>(e, feature).front());
            // No side attribute and a side of 0 are treated alike, so the table does not say
            // whether an empty side is stored.
            EXPECT_EQ(leaf == nullptr ? 0u : leaf->GetFlags(), c.sideLeaf);
        }
        EXPECT_EQ(TagsOf<TQxOrderedGenTagAttrib>(e, feature).size(), c.ordered);
        EXPECT_EQ(TagsOf<TQxGenTagAttrib>(e, sketch).size(), c.others);
        EXPECT_EQ(Mismatch(), "");
        // The next row uses the same face, so everything has to go, including the sketch's tag and
        // the ordered one; a leftover would compete with or be counted among the next row's tags.
        ASSERT_TRUE(KRV::api_bracket([&] {
            while (e->attrib() != nullptr) e->attrib()->lose();
        }).ok());
    }
}

// ---- the progenitor builder

TEST_F(SweepSelection, CarrierWords) {
    // A carrier takes over the tag's numbers and flags, gets its kind from the entity (vertex 1,
    // edge 2, coedge 3, face 4), and turns the side attribute into a side. Only the lowest bit
    // matters: 1 and 3 give side 1, 0 and 2 give side 2. Side 0 is kept for a tag without the
    // attribute, so a missing attribute and one holding 0 must not be confused.
    struct Case {
        const char* what;
        ENTITY* entity;
        std::optional<std::uint32_t> disambiguation;
        std::optional<KRVTQxOrderCountData> order;
        TQxSweepCarrierWords expected;
    };
    ENTITY* vertex = square->lateralEdges[0]->start();
    ENTITY* edge = square->lateralEdges[1];
    ENTITY* face = square->lateralFaces[3];
    const std::vector<Case> cases = {
        {"a vertex, no side", vertex, std::nullopt, std::nullopt, {7, 8, 1, 0x9, 0, {}}},
        {"an edge, side bit set", edge, 1u, KRVTQxOrderCountData(2, 3), {7, 8, 2, 0x9, 1, {2, 3}}},
        {"an edge, side bit clear", edge, 2u, std::nullopt, {7, 8, 2, 0x9, 2, {}}},
        {"a face, side 0", face, 0u, KRVTQxOrderCountData(1, 1), {7, 8, 4, 0x9, 2, {1, 1}}},
        {"a face, side 3", face, 3u, std::nullopt, {7, 8, 4, 0x9, 1, {}}},
        {"a coedge", square->lateralEdges[2]->coedge(), std::nullopt, std::nullopt, {7, 8, 3, 0x9, 0, {}}},
    };
    // With the face name switch off, the face rows take the route through the generated tag like
    // the other entities, and no name builder is needed.
    TQxProgenitorBldrSweep progenitors(nullptr, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ATTRIB_TAG* made = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
            // The side and order count hang on the generated tag, not on the entity, so the
            // builder has to look for them on the tag it found.
            auto* g = new TQxGenTagAttrib(c.entity, sketch, Tag(7, 8, 0x9));
            if (c.disambiguation) new TQxGenTagDisambiguationAttrib(g, *c.disambiguation);
            if (c.order) new TQxOrderCountAttrib(g, *c.order);
            made = progenitors.make_progenitor_tag(c.entity);
        }).ok());
        const TQxSweepCarrierWords w = TQxSweepCarrierRead(TQxSweepGenTagCarrier(made));
        const TQxSweepCarrierWords& x = c.expected;
        EXPECT_EQ(std::vector<std::uint32_t>({w.primary, w.secondary, w.kind, w.flags, w.side}),
                  std::vector<std::uint32_t>({x.primary, x.secondary, x.kind, x.flags, x.side}));
        EXPECT_EQ(w.orderCount, x.orderCount);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->owner(), c.entity);
        ASSERT_TRUE(KRV::api_bracket([&] {
            // Losing the generated tag leaves the carrier made above as the one source. Its side
            // is already converted, so converting it again would be wrong: a stored 0 has to stay
            // 0 and not become 2.
            TQxGenTagAttrib::FindLeafOn(c.entity)->lose();
            // Without the generated tag the entity's own carrier is copied word for word.
            ATTRIB_TAG* again = progenitors.make_progenitor_tag(c.entity);
            const TQxSweepCarrierWords a = TQxSweepCarrierRead(TQxSweepGenTagCarrier(again));
            EXPECT_EQ(std::vector<std::uint32_t>({a.primary, a.secondary, a.kind, a.flags, a.side}),
                      std::vector<std::uint32_t>({x.primary, x.secondary, x.kind, x.flags, x.side}));
            EXPECT_EQ(a.orderCount, x.orderCount);
            while (c.entity->attrib() != nullptr) c.entity->attrib()->lose();
            // With neither a generated tag nor a carrier left, the answer is null, so callers must
            // be ready for an entity that gets no carrier.
            EXPECT_EQ(progenitors.make_progenitor_tag(c.entity), nullptr);
        }).ok());
    }
}

// With the switch on, a face's recorded name takes precedence over its generated tag, and making
// and copying part ways when that name is 0: making falls back to the generated tag, copying
// answers null. Edges never take the name route, and with the switch off even the face recorded as
// 501 is handled by its generated tag.
TEST_F(SweepSelection, FaceNamesAreAsymmetric) {
    FACE* named = square->lateralFaces[0];
    FACE* unnamed = square->lateralFaces[1];
    EDGE* edge = square->lateralEdges[0];
    square->names.names[named] = KRVTQxEmbeddedName(501);
    ASSERT_TRUE(KRV::api_bracket([&] {
        for (ENTITY* e : std::vector<ENTITY*>{named, unnamed, edge}) new TQxGenTagAttrib(e, sketch, Tag(7, 0, 0x4));
    }).ok());
    struct Case {
        const char* what;
        bool faceNames;
        ENTITY* entity;
        bool nameCarrier, genCarrier, copied;
    };
    const std::vector<Case> cases = {
        {"a named face", true, named, true, false, true},
        // A face without a name gets a generated-tag carrier but no copy of it.
        {"a face named 0", true, unnamed, false, true, false},
        {"an edge", true, edge, false, true, true},
        {"a named face, switch off", false, named, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQxProgenitorBldrSweep progenitors(&square->names, c.faceNames);
        ASSERT_TRUE(KRV::api_bracket([&] {
            ATTRIB_TAG* made = progenitors.make_progenitor_tag(c.entity);
            EXPECT_EQ(TQxAttribTagEmbeddedName::is_this(made), c.nameCarrier);
            EXPECT_EQ(TQxAttribTagEmbeddedGenTag::is_this(made), c.genCarrier);
            if (c.nameCarrier) {
                EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(made)->fields().m_name, KRVTQxEmbeddedName(501));
            }
            ATTRIB_TAG* copy = progenitors.copy_progenitor_tag(c.entity);
            EXPECT_EQ(copy != nullptr, c.copied);
            if (copy != nullptr) {
                // The same choice between name and generated tag must be made on both routes, so
                // the copy has to be of the same class as the carrier made first.
                EXPECT_EQ(copy->identity(0), made->identity(0));
                copy->lose();
            }
            // The named face appears again in the last row with the switch off; a name carrier
            // left on it would no longer let that row start from the generated tag alone.
            made->lose();
        }).ok());
    }
}

// The builder keeps the pointer to the name builder it was given and the switch. Once it has gone
// through ClearAndDeleteAttribTagCallbacks the pointer must not be used again, so the stored
// values are read before that.
TEST_F(SweepSelection, CreateProgenitorBldrStoresItsArgumentsOrAnswersNull) {
    TQxProgenitorBldrSweep* made = TQxTagBldrSweep::CreateProgenitorBldr(&square->names, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->NameBuilder(), &square->names);
    EXPECT_TRUE(made->FaceNames());
    TQxTagBldrSweep::SetAttribTagCallbacks(made);
    TQxTagBldrSweep::ClearAndDeleteAttribTagCallbacks(made);
    // A failed allocation has to come back as null and not as an exception, so callers must check
    // the result. This step stands last because the calls above need a real builder.
    KRV::test_fail_callback_allocation(true);
    EXPECT_EQ(TQxTagBldrSweep::CreateProgenitorBldr(&square->names, false), nullptr);
}

// ---- caps

TEST_F(SweepSelection, EndCaps) {
    // Uses cap number 5 in scope 2. Distinct caps get one name each and no merge; when both ends
    // are the same face, both names stay on it and the host is asked for one merge, with the end
    // cap's tag first. The body is collected in each row, including the one without a start cap.
    FACE* face = square->startCap;
    FACE* other = square->endCap;
    struct Case {
        const char* what;
        ENTITY* start;
        ENTITY* end;
        bool extra;
        std::vector<Name> onFace, onOther;
        bool merged;
    };
    const std::vector<Case> cases = {
        {"distinct caps", face, other, false, {{5, 0, 0x4}}, {{5, 0, 0xC}}, false},
        {"no start cap", nullptr, other, true, {}, {{5, 0, 0x100C}}, false},
        // A closed sweep: both names on the one face, and one merge, back face first.
        {"coinciding caps", face, face, false, {{5, 0, 0xC}, {5, 0, 0x4}}, {}, true},
        {"coinciding caps, extra flag", face, face, true, {{5, 0, 0x100C}, {5, 0, 0x1004}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host gathers merges over the whole test, and two rows here cause one. Without
        // clearing, the last row would count the merge of the row before it.
        host->ClearFaceMerges();
        SWEEP_ANNO_END_CAPS* a = nullptr;
        ASSERT_TRUE(KRV::api_bracket([&] {
            ENTITY* none = nullptr;
            a = square->step.annotate<SWEEP_ANNO_END_CAPS>(none, none, none, c.start, c.end);
        }).ok());
        TQxTagBldrSweep builder(2, feature, 5, c.extra, 0, nullptr);
        ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(&builder, {a}));
        EXPECT_EQ(NamesOf<TQxGenTagAttrib>(face, feature), c.onFace);
        EXPECT_EQ(NamesOf<TQxGenTagAttrib>(other, feature), c.onOther);
        const auto merges = OrderedMerges(builder.GetNamingVersion());
        ASSERT_EQ(merges.size(), c.merged ? 1u : 0u);
        if (c.merged) {
            // The mask drops the extra flag at 0x1000, so one check serves both coinciding rows:
            // 0x100C and 0xC both come down to 0xC.
            EXPECT_EQ(NameOf(static_cast<TQxGenTagAttrib*>(merges[0].first)->GetGenTag()).flags & 0xFFF, 0xCu);
            EXPECT_EQ(NameOf(static_cast<TQxGenTagAttrib*>(merges[0].second)->GetGenTag()).flags & 0xFFF, 0x4u);
        }
        EXPECT_EQ(builder.ToolBodies(), std::set<ENTITY*>{square->body});
        EXPECT_EQ(Mismatch(), "");
        // Both faces are cleared because a row may name either, and one name may be there twice
        // over; old names would otherwise show up in the next row's lists.
        ASSERT_TRUE(KRV::api_bracket([&] {
            for (ENTITY* e : {static_cast<ENTITY*>(face), static_cast<ENTITY*>(other)})
                while (e->attrib() != nullptr && TQxGenTagAttrib::FindOn(e) != nullptr) TQxGenTagAttrib::FindOn(e)->lose();
        }).ok());
    }
}

// ---- closed profile vertices

TEST_F(SweepSelection, ClosedProfileVertices) {
    // Three profile edges with the same tag separate the cases. The closed edge's unnamed vertex
    // takes over 44 and 45, with the edge bit 0x2 replaced by 0x2000001, that is the vertex bit
    // plus 0x2000000. A vertex that already has a tag keeps it, and an open edge passes nothing
    // on.
    BODY* wire = nullptr;
    VERTEX *closed = nullptr, *named = nullptr, *open = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
        // Using one vertex for both ends and a full turn from 0 to 2π makes the edge closed; ratio
        // 1.0 makes the ellipse a circle. The radius must equal the vertex's x coordinate, 1 or 2
        // here, so that the vertex lies on the curve where it starts and ends.
        auto circle = [](VERTEX* v, double r) {
            auto* c = new ELLIPSE(KRV::position(0, 0, 0), KRV::vector3d(0, 0, 1), KRV::vector3d(r, 0, 0), 1.0);
            return new EDGE(v, v, c, 0.0, 2 * std::acos(-1.0));
        };
        closed = KRV::make_vertex({1, 0, 0});
        named = KRV::make_vertex({2, 0, 0});
        open = KRV::make_vertex({3, 0, 0});
        EDGE* e1 = circle(closed, 1);
        EDGE* e2 = circle(named, 2);
        EDGE* e3 = KRV::make_straight_edge(open, KRV::make_vertex({4, 0, 0}));
        auto* w = new WIRE;
        for (EDGE* e : {e1, e2, e3}) w->add_coedge(new COEDGE(e, FORWARD));
        wire = new BODY;
        wire->add_wire(w);
        for (EDGE* e : {e1, e2, e3}) new TQxGenTagAttrib(e, sketch, Tag(44, 45, 0x2));
        new TQxGenTagAttrib(named, sketch, Tag(46, 0, 0x1));
    }).ok());
    TQxTagBldrSweep::SetClosedProfileVertexTag(wire);
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(closed, sketch), (Name{44, 45, 0x2000001}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(named, sketch), (Name{46, 0, 0x1}));
    EXPECT_EQ(OneNameOf<TQxGenTagAttrib>(open, sketch), std::nullopt);
    // The call above stands outside any bracket of the test, and it must have opened at least one
    // partition scope for the body.
    EXPECT_GE(host->PartitionScopes(wire), 1);
    // A null body is accepted and the call simply returns, so callers need no check of their own.
    TQxTagBldrSweep::SetClosedProfileVertexTag(nullptr);
    ASSERT_TRUE(KRV::api_bracket([&] { wire->lose(); }).ok());
}

} // namespace
} // namespace sweep_test
