#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "attributes/NameTagAttrib.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;
using BlendId = KRVTQxBlendProgenitorId;
using OrderCount = std::pair<std::int32_t, std::int32_t>;

// The chamfer in two pieces, both on the front and top faces (the faces beside the
// chamfered edge): piece 0 also borders the left face, piece 1 the right one. The host
// puts the middle of piece 0's top edge at x = 0.9, so that along the front face the
// pieces come 0 then 1 and along the top face 1 then 0.
class DuplicateTags : public BlendTest {
public:
    void SetUp() override {
        BlendTest::SetUp();
        FreshPieces();
    }
    void FreshPieces() {
        Fresh({true, false});
        host->AnswerFor("edge_mid_position", block->chamferTop, PdGePoint3d(0.9, 0.125, 1.0));
    }
    FACE* Piece(int i) const { return block->chamferPieces[static_cast<std::size_t>(i)]; }
    // The piece gets a kind-1 blend tag of edge 21 (secondary 11) and joins the blend faces.
    void Blend(FACE* piece) { Record(piece, 1, {Carrier(InFace(0), 11)}, {Carrier(InEdge(0), 21)}); }
    // A blend tag of this feature on a face that is no blend face of the pass.
    void OwnBlendTag(FACE* face) {
        Made([&] { new TQxBlendTagAttrib(face, OurFeature(), BlendId()); });
    }
    void NameTag(FACE* face, const KRVTQxFeatureIdentifier& id, std::uint32_t name) {
        Made([&] { new TQxEdgeBlendTagAttrib(face, id, N(name)); });
    }
    OrderCount Counts(FACE* piece) const {
        const TQxBlendTagAttrib* tag = TQxBlendTagAttrib::FindOn(piece);
        if (tag == nullptr) return {-1, -1};
        const KRVTQxOrderCountData& oc = tag->GetProgenitor().GetOrderCount();
        return {oc.Order(), oc.Count()};
    }
    template <class B>
    std::vector<OrderCount> Run() {
        B builder(2, OurFeature(), &block->names, nullptr);
        builder.SetNamingVersion(6);
        EXPECT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(&builder, Context()));
        EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
        return {Counts(Piece(0)), Counts(Piece(1))};
    }
};

const std::vector<OrderCount> c_frontOrder = {{1, 2}, {2, 2}};
const std::vector<OrderCount> c_topOrder = {{2, 2}, {1, 2}};
const std::vector<OrderCount> c_none = {{0, 0}, {0, 0}};

TEST_F(DuplicateTags, EqualTagsAreOrderedAlongTheirCommonNeighbour) {
    struct Case {
        const char* name;
        bool v06;
        std::function<void(DuplicateTags&)> arrange;
        std::vector<OrderCount> counts;
    };
    const KRVTQxFeatureIdentifier shorter = tqx_testkit::Id({{3, 1}});
    const KRVTQxFeatureIdentifier longer = tqx_testkit::Id({{2, 1}, {2, 1}});
    const std::vector<Case> cases = {
        {"04: the top carries this blend's tag, the front is the one neighbour", false,
         [](DuplicateTags& t) { t.OwnBlendTag(t.block->top); }, c_frontOrder},
        {"04: the front carries it, the top is the one", false, [](DuplicateTags& t) { t.OwnBlendTag(t.block->front); },
         c_topOrder},
        {"04: front and top are both common", false, [](DuplicateTags&) {}, c_none},
        {"06: two common, neither named", true, [](DuplicateTags&) {}, c_none},
        {"06: the shorter identifier ranks first", true,
         [&](DuplicateTags& t) {
             t.NameTag(t.block->front, longer, 1);
             t.NameTag(t.block->top, shorter, 1);
         },
         c_topOrder},
        {"06: equal lengths by elements", true,
         [](DuplicateTags& t) {
             t.NameTag(t.block->front, tqx_testkit::Id(4), 1);
             t.NameTag(t.block->top, tqx_testkit::Id(5), 1);
         },
         c_frontOrder},
        {"06: equal identifiers, the merge selection (the smaller edge name)", true,
         [](DuplicateTags& t) {
             t.NameTag(t.block->front, tqx_testkit::Id(4), 2);
             t.NameTag(t.block->top, tqx_testkit::Id(4), 1);
         },
         c_topOrder},
        {"06: equal tags, the first the host lists (the front)", true,
         [](DuplicateTags& t) {
             t.NameTag(t.block->front, tqx_testkit::Id(4), 1);
             t.NameTag(t.block->top, tqx_testkit::Id(4), 1);
         },
         c_frontOrder},
        {"06: a neighbour with this blend's tag is left out", true,
         [](DuplicateTags& t) { t.OwnBlendTag(t.block->front); }, c_topOrder},
        {"a shared edge on another loop of the neighbour: nothing assigned", false,
         [](DuplicateTags& t) {
             t.OwnBlendTag(t.block->top);
             // A hole in the front face whose first edge the host lists for the front face
             // and as piece 1's only edge.
             EDGE* hole = nullptr;
             t.Made([&] {
                 VERTEX* a = KRV::make_vertex({0.6, 0, 0.25});
                 VERTEX* b = KRV::make_vertex({0.8, 0, 0.25});
                 VERTEX* c = KRV::make_vertex({0.7, 0, 0.5});
                 auto* loop = new LOOP;
                 for (EDGE* e : {KRV::make_straight_edge(a, b), KRV::make_straight_edge(b, c),
                                 KRV::make_straight_edge(c, a)}) {
                     if (hole == nullptr) hole = e;
                     loop->add_coedge(new COEDGE(e, FORWARD));
                 }
                 t.block->front->add_loop(loop);
             });
             std::vector<EDGE*> front = TQxListed<EDGE>(t.block->front, api_get_edges);
             t.host->AnswerFor("get_all_edges", t.block->front, front);
             t.host->AnswerFor("get_all_edges", t.Piece(1), std::vector<EDGE*>{hole});
         },
         c_none},
        {"the host lists fewer of the neighbour's edges than its loop has: the walk goes round", false,
         [](DuplicateTags& t) {
             t.OwnBlendTag(t.block->top);
             t.host->AnswerFor("get_all_edges", t.block->front,
                               std::vector<EDGE*>{TQxChamferedBlock::CommonEdge(t.block->front, t.Piece(0)),
                                                  TQxChamferedBlock::CommonEdge(t.block->front, t.Piece(1))});
         },
         c_frontOrder},
        {"two pieces sharing one edge with the neighbour: counted once", false,
         [](DuplicateTags& t) {
             t.OwnBlendTag(t.block->top);
             t.host->AnswerFor("get_all_edges", t.Piece(1), std::vector<EDGE*>{t.block->chamferFront});
         },
         {{1, 1}, {0, 0}}},
        {"a piece listing two edges of the neighbour: its first listed is the shared one", false,
         [](DuplicateTags& t) {
             t.OwnBlendTag(t.block->top);
             // Piece 1 lists the front-left edge (its middle the least u on the front) first.
             t.host->AnswerFor("get_all_edges", t.Piece(1),
                               std::vector<EDGE*>{TQxChamferedBlock::CommonEdge(t.block->front, t.block->left),
                                                  TQxChamferedBlock::CommonEdge(t.block->front, t.Piece(1))});
         },
         c_topOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshPieces();
        c.arrange(*this);
        Blend(Piece(0));
        Blend(Piece(1));
        EXPECT_EQ(c.v06 ? Run<TQxTagBldrBlend_06>() : Run<TQxTagBldrBlend_04>(), c.counts);
    }
}

TEST_F(DuplicateTags, ASecondPassListsOnlyItsOwnFaces) {
    OwnBlendTag(block->top);
    Blend(Piece(0));
    Blend(Piece(1));
    EDGE* boundary = TQxChamferedBlock::CommonEdge(block->front, block->faces[0]);
    Record(boundary, 8, {}, {});
    TQxTagBldrBlend_04 builder(2, OurFeature(), &block->names, nullptr);
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(TQxTagBldrBlend::s_ProcessAnnotatedEntities(&builder, Context()));
    EXPECT_EQ(builder.BlendFaces(), (std::vector<FACE*>{Piece(0), Piece(1)}));
    EXPECT_EQ(builder.BoundaryEdges(), std::vector<EDGE*>{boundary});
    EXPECT_EQ((std::vector<OrderCount>{Counts(Piece(0)), Counts(Piece(1))}), c_frontOrder);
}

TEST_F(DuplicateTags, LoneAndUntaggedFacesAreLeftAlone) {
    for (bool v06 : {false, true}) {
        SCOPED_TRACE(v06 ? "06" : "04");
        FreshPieces();
        OwnBlendTag(block->top);
        Blend(Piece(0));
        // Piece 1 is a blend face whose tag another id gives: a group of one each.
        Record(Piece(1), 1, {}, {Carrier(InEdge(1), 22)});
        const std::vector<OrderCount> counts = v06 ? Run<TQxTagBldrBlend_06>() : Run<TQxTagBldrBlend_04>();
        EXPECT_EQ(counts, c_none);
        EXPECT_EQ(TQxBlendTagAttrib::FindOn(block->front), nullptr);
    }
}

// The order counts follow the host's listings, never where the entities happen to lie in
// memory: the neighbour picked among equal tags is the first listed next to the group's
// first face, and the group's first face is the blend-face list's.
TEST_F(DuplicateTags, TheHostsListingOrderDecides) {
    struct Case {
        const char* name;
        bool topListedFirst;
        bool piece1RecordedFirst;
        std::vector<OrderCount> counts;
    };
    const std::vector<Case> cases = {
        {"front listed first", false, false, c_frontOrder},
        {"top listed first", true, false, c_topOrder},
        {"the first face's listing counts, not the second's", true, true, c_frontOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshPieces();
        NameTag(block->front, tqx_testkit::Id(4), 1);
        NameTag(block->top, tqx_testkit::Id(4), 1);
        // Piece 0's neighbours listed with the top before the front.
        if (c.topListedFirst)
            host->AnswerFor("get_manifold_adjacent_faces", Piece(0),
                            std::vector<FACE*>{block->left, block->top, Piece(1), block->front});
        Blend(Piece(c.piece1RecordedFirst ? 1 : 0));
        Blend(Piece(c.piece1RecordedFirst ? 0 : 1));
        EXPECT_EQ(Run<TQxTagBldrBlend_06>(), c.counts);
    }
}

TEST_F(DuplicateTags, AFailingKernelCallLeavesNamesAndTable) {
    for (bool v06 : {false, true}) {
        SCOPED_TRACE(v06 ? "06" : "04");
        FreshPieces();
        OwnBlendTag(block->front);
        NameTag(block->top, EarlierFeature(), 1);
        Blend(Piece(0));
        Blend(Piece(1));
        std::unique_ptr<TQxTagBldrBlend_04> builder;
        if (v06) builder = std::make_unique<TQxTagBldrBlend_06>(2, OurFeature(), &block->names, nullptr);
        else builder = std::make_unique<TQxTagBldrBlend_04>(2, OurFeature(), &block->names, nullptr);
        bench_test::ExpectFailedPassesChangeNothing(
            *host, Roots(), [&] { return TQxTagBldrBlend::s_ProcessAnnotatedEntities(builder.get(), Context()); });
        EXPECT_EQ((std::vector<OrderCount>{Counts(Piece(0)), Counts(Piece(1))}), c_topOrder);
    }
}

TEST_F(DuplicateTags, TheTweakReblendTailRunsBoundaryPrefixAndDuplicates) {
    // Piece 0 and 1 through slot 6, the bottom edge of the front face through slot 7 as a
    // boundary edge; the front face named by an earlier feature is the one named neighbour.
    NameTag(block->front, EarlierFeature(), 1);
    Blend(Piece(0));
    Blend(Piece(1));
    EDGE* boundary = TQxChamferedBlock::CommonEdge(block->front, block->faces[0]);
    Record(boundary, 8, {}, {Carrier(InEdge(2), 23)});
    TQxTagBldrBlend_06 builder(2, OurFeature(), &block->names, block->body);
    TQxUsedNames used;
    ASSERT_TRUE(KRV::api_bracket([&] {
        for (FACE* piece : {Piece(0), Piece(1)}) builder.ProcessFace(Context(), piece, used);
        builder.ProcessEdge(Context(), boundary, used);
        builder.BlendPostProcessForTweakReblend(used);
    }).ok());
    EXPECT_EQ(builder.BoundaryEdges(), std::vector<EDGE*>{boundary});
    EXPECT_NE(TQxBlendTagAttrib::FindOn(boundary->start()), nullptr) << "the boundary step ran";
    EXPECT_EQ(TagUtil::GetNameTagAttrib(block->front)->GetFeatureIdentifier(),
              KRVTQxFeatureIdentifier(EarlierFeature(), OurFeature()))
        << "the prefix ran";
    EXPECT_EQ((std::vector<OrderCount>{Counts(Piece(0)), Counts(Piece(1))}), c_frontOrder);
    EXPECT_TRUE(Used().empty());
    EXPECT_FALSE(used.Empty());
    EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
}

} // namespace
