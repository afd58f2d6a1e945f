/*
 * Tests naming by triples of new entity, blank entity and tool entity, given directly to
 * s_ProcessEntities. Names come from carriers on the blank and the tool, so each test attaches
 * those before it runs the builder. The builder sorts each triple by the kinds of its three
 * entities and writes split tags on the edges and vertices it can name. Other tests check that
 * annotations and a second scope name nothing, that the calls made before a split leave marker and
 * carrier on an entity, and that failed passes leave the model as it was.
 */
#include "attributes/SplitMarkerAttrib.h"
#include "builders/split/TagBldrOvrinSplit.h"
#include "tests/builders/split/SplitTestFixture.h"

using namespace split_test;

namespace {

class OvrinSplitTest : public SplitTest {
protected:
    // The four lists stay empty in these tests, as the entities come in through s_ProcessEntities.
    // The scope is a parameter so that a test can ask for one in which nothing is named.
    std::unique_ptr<TQxTagBldrOvrinSplit> Builder(std::uint32_t scope = 1) {
        return std::make_unique<TQxTagBldrOvrinSplit>(scope, feature, nullptr, &imprint->names, bodies, faces, edges,
                                                      vertices);
    }
    std::vector<BODY*> bodies;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
};

TEST_F(OvrinSplitTest, TriplesAreNamedByTheEntitiesOwnKinds) {
    FACE* toolFace = imprint->toolFace;
    EDGE* toolEdge = imprint->toolEdge;
    // The carrier's curve runs along x from the origin, so a vertex at x = 0.25 has parameter 0.25
    // on it.
    ToolCarrier(toolFace, Kind::eFace, 5, imprint->Line({0, 0, 0}, {1, 0, 0}));
    ToolCarrier(toolEdge, Kind::eEdge, 6);
    FACE* blankFace = imprint->faces[0];
    EDGE* blankEdge = imprint->edges[1];
    BlankCarrier(blankFace, 11);
    BlankCarrier(blankEdge, 22);
    EDGE* newEdge = imprint->edges[0];
    EDGE* uncarried = imprint->edges[2];  // its tool, edges[3], has no split carrier
    VERTEX* onEdge = imprint->FreeVertex({0.25, 0, 0});
    VERTEX* onFace = imprint->FreeVertex({0.5, 0, 0});
    // Eight entries make two full triples and a rest of two, which is ignored. The second triple
    // is complete, but its tool has no split carrier, so its edge stays unnamed.
    std::vector<ENTITY*> edgeTriples = {newEdge, blankFace, toolFace, uncarried, blankFace, imprint->edges[3],
                                        imprint->edges[4], blankFace};
    // The two vertices swap the kinds of their parents: onEdge has a blank edge and a tool face,
    // onFace a blank face and a tool edge.
    std::vector<ENTITY*> vertexTriples = {onEdge, blankEdge, toolFace, onFace, blankFace, toolEdge};

    auto builder = Builder();
    ENTITY* first = nullptr;
    ENTITY* second = nullptr;
    // The code depends on all three kinds: a new vertex with a tool edge gives 2 on a blank face
    // and 6 on a blank vertex, and a new edge between two faces gives 4. A null blank gives 0.
    EXPECT_EQ(builder->IdentifySplitType(onFace, blankFace, toolEdge, first, second), 2u);
    EXPECT_EQ(builder->IdentifySplitType(onFace, imprint->vertices[0], toolEdge, first, second), 6u);
    EXPECT_EQ(builder->IdentifySplitType(onFace, nullptr, toolEdge, first, second), 0u);
    EXPECT_EQ(builder->IdentifySplitType(newEdge, blankFace, toolFace, first, second), 4u);

    ASSERT_TRUE(TQxTagBldrOvrinSplit::s_ProcessEntities(builder.get(), {}, edgeTriples, vertexTriples));
    const auto* edgeTag = TQxSplitEdgeTagAttrib::FindLeafOn(newEdge);
    ASSERT_NE(edgeTag, nullptr);
    EXPECT_EQ(edgeTag->GetFaceName(), N(11));
    EXPECT_EQ(TQxSplitEdgeTagAttrib::FindLeafOn(uncarried), nullptr);
    EXPECT_EQ(TQxSplitEdgeTagAttrib::FindLeafOn(imprint->edges[4]), nullptr) << "the last two entries are no triple";
    // The vertex gets two positions, kind 1 first and then kind 0, and the second holds the
    // parameter on the tool carrier's curve.
    const auto got = Positions(onEdge);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<0>(got[0]), 1);
    EXPECT_EQ(std::get<0>(got[1]), 0);
    EXPECT_NEAR(std::get<1>(got[1]), 0.25, 1e-12) << "the carrier's curve";
    EXPECT_TRUE(Positions(onFace).empty()) << "code 2 is not named here";
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindLeafOn(onFace), nullptr);
    // The blank face gets a split face tag although it stands in the triples as a parent and not
    // as the new entity.
    EXPECT_NE(TQxSplitFaceTagAttrib::FindLeafOn(blankFace), nullptr);

    EXPECT_FALSE(TQxTagBldrOvrinSplit::s_ProcessEntities(nullptr, {}, edgeTriples, vertexTriples));
}

// Both carriers are present and the triple is of the kind that scope 1 names in the test above, so
// the missing tag is due to the path or the scope. Both calls still answer true.
TEST_F(OvrinSplitTest, TheAnnotationPathAndOtherScopesNameNothing) {
    ENTITY* tool = ToolCarrier(imprint->toolFace, Kind::eFace, 5);
    ENTITY* blank = BlankCarrier(imprint->edges[0], 21);
    VERTEX* v = imprint->FreeVertex({0.5, 0, 0});
    auto builder = Builder();
    ASSERT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotations(builder.get(), {imprint->Imprint(tool, blank, v)}));
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindLeafOn(v), nullptr);
    auto scope2 = Builder(2);
    ASSERT_TRUE(TQxTagBldrOvrinSplit::s_ProcessEntities(scope2.get(), {}, {}, {v, imprint->edges[0], imprint->toolFace}));
    EXPECT_EQ(TQxSplitVertexTagAttrib::FindLeafOn(v), nullptr);
}

// s_Insure_Attrib_Tag gives an entity its name carrier, and s_SetTop_and_Insure_Attrib_Tag adds a
// topology marker as well. On edges[0] both must hold the same name, 21. A null builder or entity
// answers false.
TEST_F(OvrinSplitTest, MarksAndCarriersBeforeTheSplit) {
    auto builder = Builder();
    TQxProgenitorBldrSplit* pb = imprint->progenitorBuilder;
    EXPECT_FALSE(TQxTagBldrOvrinSplit::s_Insure_Attrib_Tag(nullptr, imprint->faces[0]));
    EXPECT_FALSE(TQxTagBldrOvrinSplit::s_Insure_Attrib_Tag(pb, nullptr));
    EXPECT_FALSE(TQxTagBldrOvrinSplit::s_SetTop_and_Insure_Attrib_Tag(nullptr, pb, imprint->edges[0]));
    EXPECT_TRUE(TQxTagBldrOvrinSplit::s_Insure_Attrib_Tag(pb, imprint->faces[0]));
    EXPECT_NE(TQxAttribTagEmbeddedName::FindLeafOn(imprint->faces[0]), nullptr);
    EXPECT_TRUE(TQxTagBldrOvrinSplit::s_SetTop_and_Insure_Attrib_Tag(builder.get(), pb, imprint->edges[0]));
    const auto* marker = TQxSplitTopologyAttrib::FindLeafOn(imprint->edges[0]);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetName(), N(21));
    const auto* carrier = TQxAttribTagEmbeddedName::FindLeafOn(imprint->edges[0]);
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->fields().m_name, N(21));
}

TEST_F(OvrinSplitTest, FailedPassesChangeNothing) {
    // The carriers are made outside the sweep, so they are part of the model that each failed pass
    // has to leave unchanged.
    ToolCarrier(imprint->toolFace, Kind::eFace, 5, imprint->Line({0, 0, 0}, {1, 0, 0}));
    BlankCarrier(imprint->faces[0], 11);
    BlankCarrier(imprint->edges[1], 22);
    const std::vector<ENTITY*> edgeTriples = {imprint->edges[0], imprint->faces[0], imprint->toolFace};
    const std::vector<ENTITY*> vertexTriples = {imprint->vertices[0], imprint->edges[1], imprint->toolFace};
    auto builder = Builder();
    const TQxFailureSweep sweep = bench_test::ExpectFailedPassesChangeNothing(*host, imprint->Roots(), [&] {
        return TQxTagBldrOvrinSplit::s_ProcessEntities(builder.get(), {}, edgeTriples, vertexTriples);
    });
    // The sweep must end in success, or the two tags checked below would not be there.
    EXPECT_TRUE(sweep.succeeded);
    EXPECT_NE(TQxSplitEdgeTagAttrib::FindLeafOn(imprint->edges[0]), nullptr);
    EXPECT_NE(TQxSplitVertexTagAttrib::FindLeafOn(imprint->vertices[0]), nullptr);
}

} // namespace
