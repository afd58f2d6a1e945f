/*
 * Checks the bench that the blend cases stand on, not a builder. The first case makes a block of
 * its own for each pair of options and tests its topology, the direction of its planes and its
 * embedded names. The second works on the fixture's block and asks through TagUtil, which reaches
 * the host because SetUp installed it as the tag callbacks; it ends with a merge of two face tags
 * and a comparison of the host's name table with the model.
 */
#include <gtest/gtest.h>

#include <set>

#include "attributes/BlendTagAttrib.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;

// The faces of the chamfered body that share an edge with `face`.
std::set<FACE*> Neighbours(const TQxChamferedBlock& b, FACE* face) {
    // A set, so callers can compare neighbours without regard to the order of the faces, and a
    // face counts once.
    std::set<FACE*> found;
    for (FACE* f : b.faces)
        if (f != face && TQxChamferedBlock::CommonEdge(face, f) != nullptr) found.insert(f);
    return found;
}

TEST_F(BlendTest, ChamferedBlocksAreClosedSolids) {
    for (const TQxChamferOptions options :
         {TQxChamferOptions{false, false}, TQxChamferOptions{true, false}, TQxChamferOptions{false, true},
          TQxChamferOptions{true, true}}) {
        SCOPED_TRACE(testing::Message() << "two pieces " << options.twoPieces << ", corner " << options.corner);
        TQxChamferedBlock b(options);
        EXPECT_TRUE(is_solid_body(b.body));
        EXPECT_EQ(b.chamferPieces.size(), options.twoPieces ? 2u : 1u);
        // Six block faces, one or two chamfer pieces, and with the corner option a second chamfer
        // and a corner face: 6 + 1 = 7 for the plain block, 6 + 2 + 2 = 10 with both options.
        EXPECT_EQ(b.faces.size(), 6 + b.chamferPieces.size() + (options.corner ? 2u : 0u));
        for (EDGE* e : TQxListed<EDGE>(b.body, api_get_edges)) {
            ENTITY_LIST coedges;
            e->coedges(coedges);
            // Two coedges mean that two faces meet at the edge; one would be an open border, more
            // a non-manifold edge.
            EXPECT_EQ(coedges.count(), 2);
        }
        // Each face's plane faces away from the block's centre (the body is convex).
        for (FACE* f : b.faces) {
            // The cast is unchecked, so it relies on planar faces only. For the bottom at z = 0
            // with normal (0, 0, -1) the product is 0.5 * -1 = -0.5.
            const auto& p = static_cast<const plane&>(f->geometry()->equation());
            EXPECT_LT((KRV::position(0.5, 0.5, 0.5) - p.root_point()) % p.normal(), 0.0);
        }
        for (EDGE* e : {b.chamferFront, b.chamferRight, b.chamferTop, b.chamferLeft})
            EXPECT_EQ(TQxListed<FACE>(e, api_get_faces).size(), 2u);
        EXPECT_EQ(TQxChamferedBlock::CommonEdge(b.chamfer, b.front), b.chamferFront);
        // Chamfer faces have no embedded name, and the lookup then gives the default one. The
        // front keeps its name 63.
        EXPECT_EQ(b.names.GetEmbeddedName(b.chamfer), KRVTQxEmbeddedName());
        EXPECT_EQ(b.names.GetEmbeddedName(b.front), N(63));
        ASSERT_NE(b.chamferedEdge, nullptr);
        for (ENTITY* e : b.inputFaces) EXPECT_TRUE(b.names.GetEmbeddedName(e).IsNotNull());
        for (ENTITY* e : b.inputEdges) EXPECT_TRUE(b.names.GetEmbeddedName(e).IsNotNull());
        for (ENTITY* e : b.inputVertices) EXPECT_TRUE(b.names.GetEmbeddedName(e).IsNotNull());
        EXPECT_EQ(b.inputVertices.size(), 8u);
        // Without a corner its pointers must be null; the checks further down would dereference
        // them, so the loop goes on to the next options.
        if (!options.corner) {
            EXPECT_EQ(b.secondChamfer, nullptr);
            EXPECT_EQ(b.cornerFace, nullptr);
            EXPECT_EQ(b.secondChamferedEdge, nullptr);
            continue;
        }
        ASSERT_NE(b.cornerFace, nullptr);
        EXPECT_EQ(Neighbours(b, b.cornerFace), (std::set<FACE*>{b.chamfer, b.secondChamfer, b.front, b.left, b.top}));
        EXPECT_EQ(Neighbours(b, b.secondChamfer), (std::set<FACE*>{b.cornerFace, b.left, b.top, b.back}));
        // With the corner cut, the chamfer's left edge borders the corner face.
        EXPECT_EQ(TQxChamferedBlock::CommonEdge(b.chamfer, b.cornerFace), b.chamferLeft);
        EXPECT_EQ(b.names.GetEmbeddedName(b.secondChamfer), KRVTQxEmbeddedName());
        EXPECT_EQ(b.names.GetEmbeddedName(b.cornerFace), KRVTQxEmbeddedName());
        // The two chamfered input edges meet at the input block's corner.
        ASSERT_NE(b.secondChamferedEdge, nullptr);
        EXPECT_NE(b.secondChamferedEdge, b.chamferedEdge);
        // Each match adds one: 0 would mean edges apart, 2 the same pair of ends.
        int shared = 0;
        for (VERTEX* p : {b.chamferedEdge->start(), b.chamferedEdge->end()})
            shared += p == b.secondChamferedEdge->start() || p == b.secondChamferedEdge->end();
        EXPECT_EQ(shared, 1);
    }
}

TEST_F(BlendTest, HostAnswersFromTheModelUnlessScripted) {
    FACE* top = block->top;
    EXPECT_TRUE(TagUtil::IsEntityNamable(top));
    // The scripted answer overrides the model for this face. The body needs no script to be
    // refused.
    host->AnswerFor("IsEntityNamable", top, false);
    EXPECT_FALSE(TagUtil::IsEntityNamable(top));
    EXPECT_FALSE(TagUtil::IsEntityNamable(block->body));

    KRVTQxEmbeddedName name;
    EXPECT_TRUE(TagUtil::MakeEmbeddedName(&block->names, block->front, name));
    EXPECT_EQ(name, N(63));
    // Fails because the chamfer is unnamed in the block's map.
    EXPECT_FALSE(TagUtil::MakeEmbeddedName(&block->names, Chamfer(), name));

    FACE *first = nullptr, *second = nullptr;
    host->get_manifold_adjacent_faces(block->chamferFront, first, second);
    // Compared as sets, since the order of the two faces does not matter.
    EXPECT_EQ((std::set<FACE*>{first, second}), (std::set<FACE*>{block->front, Chamfer()}));

    // Two vertices of the top face map to distinct surface parameters.
    const PdGePoint2d p = host->param_surface(top->geometry(), host->get_position(block->chamferTop->start()), nullptr);
    const PdGePoint2d q = host->param_surface(top->geometry(), host->get_position(block->chamferTop->end()), nullptr);
    EXPECT_FALSE(p == q);

    TQxNameTagAttrib *kept = nullptr, *lost = nullptr;
    // Both tags sit on one face when the merge runs: the one of our feature stays, and the host
    // notes the other's feature as lost.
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
