#include <gtest/gtest.h>

#include <set>

#include "attributes/BlendTagAttrib.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;

TEST_F(BlendTest, ChamferedBlocksAreClosedSolids) {
    for (bool twoPieces : {false, true}) {
        SCOPED_TRACE(twoPieces);
        TQxChamferedBlock b(twoPieces);
        EXPECT_TRUE(is_solid_body(b.body));
        EXPECT_EQ(b.chamferPieces.size(), twoPieces ? 2u : 1u);
        EXPECT_EQ(b.faces.size(), 6 + b.chamferPieces.size());
        for (EDGE* e : TQxListed<EDGE>(b.body, api_get_edges)) {
            ASSERT_NE(e->coedge(), nullptr);
            EXPECT_NE(e->coedge()->partner(), nullptr);
            EXPECT_NE(e->coedge()->partner(), e->coedge());
        }
        for (EDGE* e : {b.chamferFront, b.chamferRight, b.chamferTop, b.chamferLeft})
            EXPECT_EQ(TQxListed<FACE>(e, api_get_faces).size(), 2u);
        EXPECT_EQ(TQxChamferedBlock::CommonEdge(b.chamfer, b.front), b.chamferFront);
        EXPECT_EQ(b.names.GetEmbeddedName(b.chamfer), KRVTQxEmbeddedName());
        EXPECT_EQ(b.names.GetEmbeddedName(b.front), N(63));
        ASSERT_NE(b.chamferedEdge, nullptr);
        EXPECT_TRUE(b.names.GetEmbeddedName(b.chamferedEdge).IsNotNull());
    }
}

TEST_F(BlendTest, HostAnswersFromTheModelUnlessScripted) {
    FACE* top = block->top;
    EXPECT_TRUE(TagUtil::IsEntityNamable(top));
    host->AnswerFor("IsEntityNamable", top, false);
    EXPECT_FALSE(TagUtil::IsEntityNamable(top));
    EXPECT_FALSE(TagUtil::IsEntityNamable(block->body));

    KRVTQxEmbeddedName name;
    EXPECT_TRUE(TagUtil::MakeEmbeddedName(&block->names, block->front, name));
    EXPECT_EQ(name, N(63));
    EXPECT_FALSE(TagUtil::MakeEmbeddedName(&block->names, Chamfer(), name));

    FACE *first = nullptr, *second = nullptr;
    host->get_manifold_adjacent_faces(block->chamferFront, first, second);
    EXPECT_EQ((std::set<FACE*>{first, second}), (std::set<FACE*>{block->front, Chamfer()}));

    // Two vertices of the top face map to distinct surface parameters.
    const PdGePoint2d p = host->param_surface(top->geometry(), host->get_position(block->chamferTop->start()), nullptr);
    const PdGePoint2d q = host->param_surface(top->geometry(), host->get_position(block->chamferTop->end()), nullptr);
    EXPECT_FALSE(p == q);

    TQxNameTagAttrib *kept = nullptr, *lost = nullptr;
    Made([&] {
        kept = new TQxEdgeBlendTagAttrib(top, OurFeature(), N(1));
        lost = new TQxEdgeBlendTagAttrib(top, EarlierFeature(), N(2));
        EXPECT_TRUE(TagUtil::ProcessFaceMergeData(3, top, kept, lost, false));
    });
    EXPECT_EQ(tqx_testkit::TagsOf<TQxNameTagAttrib>(top), std::vector<TQxNameTagAttrib*>{kept});
    EXPECT_EQ(host->LostIdentifiers(), std::vector<KRVTQxFeatureIdentifier>{EarlierFeature()});
    EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
}

} // namespace
