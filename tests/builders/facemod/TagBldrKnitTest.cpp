/*
 * Runs the delete-face and knit tag builders over two adjacent faces of a block and checks which
 * names and tags end up on which faces, edges and vertices. The fixture separates the one edge the
 * two faces share from the edges round them, since the builders treat the two groups differently.
 * A test gives entities earlier names, runs a static pass with a builder, then counts tags, reads
 * the calls the host recorded and compares the tables. Where several builders go through the
 * tagging or failure checks, each case starts with Fresh() so that tags left by one pass cannot
 * count in the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "builders/facemod/TagBldrDeleteFace.h"
#include "builders/facemod/TagBldrKnit.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Queries.h"
#include "tests/builders/facemod/TagBldrMoldFixture.h"

namespace {

using namespace faceedit_test;

template <class T>
bool Has(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Side face 0 and the bottom face, which meet at the side's bottom edge, are the faces
// deleted or knitted; their other edges are the boundary.
class EditedFacesTest : public FaceEditTest {
public:
    std::vector<FACE*> Edited() const { return {Side(0), sides->bottom}; }
    // The two faces have four edges each; dropping the shared one from both leaves six. The side
    // face comes first in Edited(), so front() is an edge of Side(0).
    std::vector<EDGE*> Boundary() const {
        std::vector<EDGE*> out;
        for (FACE* f : Edited())
            for (EDGE* e : TQxListed<EDGE>(f, api_get_edges))
                if (e != Bottom(0) && !Has(out, static_cast<const EDGE*>(e))) out.push_back(e);
        return out;
    }
    // The six boundary edges form one closed loop, so their twelve end points are six distinct
    // vertices. Has() drops the repeats.
    std::vector<VERTEX*> BoundaryVertices() const {
        std::vector<VERTEX*> out;
        for (EDGE* e : Boundary())
            for (VERTEX* v : {e->start(), e->end()})
                if (!Has(out, static_cast<const VERTEX*>(v))) out.push_back(v);
        return out;
    }
    // An earlier name on every edge and vertex, and a second one on the first boundary edge.
    void NameAll() {
        for (EDGE* e : edges) OldName(e);
        for (VERTEX* v : vertices) OldName(v);
        // Two names on one edge tell a pass that removes the first name from a pass that removes
        // them all.
        OldName(Boundary().front(), 95);
    }
    std::size_t NameTags(const ENTITY* e) const { return tqx_testkit::TagsOf<TQxNameTagAttrib>(e).size(); }
};

TEST_F(EditedFacesTest, DeletedFacesNameTheirBoundaryEdgesAndVerticesOnce) {
    NameAll();
    TQxTagBldrDFTagAdjEdges b(0, OurFeature(), &names);
    EXPECT_TRUE(TQxTagBldrDeleteFace::s_Tag(&b, Edited()));
    ASSERT_EQ(Boundary().size(), 6u);
    for (EDGE* e : edges) {
        const bool boundary = Has(Boundary(), static_cast<const EDGE*>(e));
        // TagsOf is asked for our feature here, while NameTags() below counts name tags of any
        // feature.
        const std::vector<TQxDelFaceTagAttrib*> tags = tqx_testkit::TagsOf<TQxDelFaceTagAttrib>(e, OurFeature());
        ASSERT_EQ(tags.size(), boundary ? 1u : 0u);
        // The first earlier name went; a second one stays.
        EXPECT_EQ(NameTags(e), boundary && e == Boundary().front() ? 2u : 1u);
        if (boundary) {
            EXPECT_EQ(tags[0]->GetEntityName(), NameOf(e));
        }
    }
    ASSERT_EQ(BoundaryVertices().size(), 6u);
    for (VERTEX* v : vertices)
        EXPECT_EQ(tqx_testkit::TagsOf<TQxDelFaceTagAttrib>(v, OurFeature()).size(),
                  Has(BoundaryVertices(), static_cast<const VERTEX*>(v)) ? 1u : 0u);
    // Six boundary edges and six boundary vertices make twelve. A vertex shared by two boundary
    // edges must therefore be reported once, not once for each edge.
    EXPECT_EQ(Used().size(), 12u) << "each name reported as it is used";
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(EditedFacesTest, DeletedFacesMarkEachKeptNeighbourOnce) {
    // Just this one neighbour has an earlier name, so it alone should get a feature tag and cause
    // the single merge call checked below.
    OldName(Side(1));
    TQxTagBldrDFTagAdjFaces b(0, OurFeature());
    EXPECT_TRUE(TQxTagBldrDeleteFace::s_Tag(&b, Edited()));
    for (FACE* f : faces) {
        // Each of the block's four other faces touches an edited face. The side faces next to
        // Side(0) touch the bottom too, so they are met twice and still must carry one mark.
        const bool kept = !Has(Edited(), static_cast<const FACE*>(f));
        // Marks() also looks under the first name tag, so the count holds whether the mark sits on
        // the face itself or is nested there.
        EXPECT_EQ(Marks<TQxModFaceTagAttrib>(f).size(), kept ? 1u : 0u);
        EXPECT_EQ(FeatureTags(f), f == Side(1) ? 1u : 0u);
    }
    EXPECT_EQ(host->MergeCalls().size(), 1u);
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(EditedFacesTest, KnitVersionsPrependWithTheirFlag) {
    struct Case {
        const char* what;
        std::unique_ptr<TQxTagBldrKnit> builder;
        bool flag;
    };
    // A plain array, because each case owns a move-only pointer that a vector's initializer list
    // could not copy.
    Case cases[] = {{"knit", std::make_unique<TQxTagBldrKnit>(0, OurFeature()), false},
                    {"01", std::make_unique<TQxTagBldrKnit_01>(0, OurFeature()), false},
                    {"02", std::make_unique<TQxTagBldrKnit_02>(0, OurFeature()), true},
                    {"03", std::make_unique<TQxTagBldrKnit_03>(0, OurFeature()), true}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The model is kept between builders, so the recorded calls have to be dropped or the list
        // would grow by two with each case.
        host->ClearCalls();
        // The static pass receives the same entities each time; the flag in the host calls can
        // differ only through the builder's actual class.
        EXPECT_TRUE(TQxTagBldrKnit::s_TagEditedEntities(c.builder.get(), {Side(0), edges[2]}));
        std::vector<std::string> calls;
        for (const auto& call : host->Calls())
            if (call.operation == "PrependFeatureIdToNameTag") calls.push_back(call.arguments);
        // One call for each entity, in the order given, whether it is a face or an edge.
        EXPECT_EQ(calls, (std::vector<std::string>{tqx_testkit::ArgumentsText(c.flag, OurFeature(), static_cast<ENTITY*>(Side(0))),
                                                   tqx_testkit::ArgumentsText(c.flag, OurFeature(), static_cast<ENTITY*>(edges[2]))}));
    }
}

TEST_F(EditedFacesTest, KnitRulesTagAndStripTheBoundary) {
    // eStripAround removes names from the boundary but leaves the shared edge alone, eStripAll
    // takes the shared edge as well, and eKeep removes none.
    enum Rule { eStripAround, eStripAll, eKeep };
    struct Case {
        const char* what;
        // A factory rather than a finished builder, so that the builder is created after Fresh()
        // has prepared its case.
        std::function<std::unique_ptr<TQxTagBldrKnit>()> make;
        Rule rule;
    };
    const Case cases[] = {
        {"knit: rule 1", [] { return std::make_unique<TQxTagBldrKnit>(0, OurFeature()); }, eStripAround},
        {"01: rule 2", [] { return std::make_unique<TQxTagBldrKnit_01>(0, OurFeature()); }, eStripAll},
        {"02: rule 2", [] { return std::make_unique<TQxTagBldrKnit_02>(0, OurFeature()); }, eStripAll},
        {"03: rule 3", [] { return std::make_unique<TQxTagBldrKnit_03>(0, OurFeature()); }, eKeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        NameAll();
        // The host's runs around the boundary vertices: one of kind 0, two of kind 0, one
        // of kind 1, failure; the rest one of kind 0.
        const std::vector<VERTEX*> around = BoundaryVertices();
        // Every boundary vertex gets the plain answer first; the next three lines replace it for
        // vertices 1, 2 and 3, so they must come after this loop.
        for (VERTEX* v : around) host->SetOrderedFacesOnVertex(v, {0});
        host->SetOrderedFacesOnVertex(around[1], {0, 0});
        host->SetOrderedFacesOnVertex(around[2], {1});
        host->SetOrderedFacesOnVertexFails(around[3]);
        const std::unique_ptr<TQxTagBldrKnit> b = c.make();
        EXPECT_TRUE(TQxTagBldrKnit::s_TagAdjacentEdges(b.get(), Edited()));
        for (EDGE* e : edges) {
            SCOPED_TRACE(NameOf(e).NameCookie());
            const bool boundary = Has(Boundary(), static_cast<const EDGE*>(e));
            // The feature tag goes on the boundary edges under all three rules; the rules differ
            // only in which earlier names they remove.
            EXPECT_EQ(FeatureTags(e), boundary ? 1u : 0u);
            // Rule 2 also strips the edge between the two faces.
            const bool stripped = c.rule == eStripAround ? boundary : c.rule == eStripAll && (boundary || e == Bottom(0));
            // Stripping takes all names: the first boundary edge drops from two to 0, where
            // deleting a face removed just the first. Under eKeep it still has both.
            EXPECT_EQ(NameTags(e), stripped ? 0u : e == Boundary().front() ? 2u : 1u);
        }
        // With six vertices, rule 1 strips 0, 1, 2, 4 and 5, while rule 2 strips 0, 4 and 5. Rule
        // 3 leaves one name on each.
        for (std::size_t i = 0; i < around.size(); ++i) {
            SCOPED_TRACE(i);
            // Rule 1 asks only whether the host can order the faces; rule 2 wants one run of kind 0.
            const bool stripped = c.rule == eStripAround ? i != 3 : c.rule == eStripAll && i != 1 && i != 2 && i != 3;
            EXPECT_EQ(NameTags(around[i]), stripped ? 0u : 1u);
        }
        EXPECT_EQ(TableMismatch(), "");
    }
}

TEST_F(EditedFacesTest, OpenEdgesGetOneStitchTag) {
    BODY* sheet = KRV::make_sheet({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}});
    const std::vector<EDGE*> open = TQxListed<EDGE>(sheet, api_get_edges);
    ASSERT_EQ(open.size(), 4u);
    TQxTagBldrKnit b(0, OurFeature());
    // One open edge already has our stitch tag, so the pass must notice it and not add a second.
    Made([&] { new TQxStitchTagAttrib(open[0], OurFeature()); });
    // The sheet goes in twice to show that a repeat adds nothing. The closed block has no open
    // edge, yet the pass still reports success.
    for (BODY* target : {sheet, sheet, body}) EXPECT_TRUE(TQxTagBldrKnit::s_TagOpenEdges(&b, target));
    for (EDGE* e : open) EXPECT_EQ(tqx_testkit::TagsOf<TQxStitchTagAttrib>(e).size(), 1u);
    for (EDGE* e : edges) EXPECT_EQ(TQxStitchTagAttrib::FindOn(e), nullptr) << "closed";
    EXPECT_FALSE(TQxTagBldrKnit::s_TagOpenEdges(nullptr, sheet));
    // The sheet was made by this test and not by the fixture, so it is removed here.
    sheet->lose();
}

TEST_F(EditedFacesTest, FailedPassesChangeNothing) {
    struct Case {
        const char* what;
        // Each pass builds its own builder, so no state from a failed attempt reaches the next
        // one. The fixture comes in as an argument because the lambdas capture nothing.
        std::function<bool(EditedFacesTest&)> pass;
    };
    const Case cases[] = {
        {"delete face: edges",
         [](EditedFacesTest& t) {
             TQxTagBldrDFTagAdjEdges b(0, OurFeature(), &t.names);
             return TQxTagBldrDeleteFace::s_Tag(&b, t.Edited());
         }},
        {"delete face: faces",
         [](EditedFacesTest& t) {
             // The neighbours answered without a kernel query, whose failure the host would
             // take as no neighbours.
             for (FACE* f : t.Edited()) {
                 std::vector<FACE*> around;
                 // Nothing filters out f itself, so the list holds f once for each of its edges,
                 // next to the neighbour across that edge.
                 for (EDGE* e : TQxListed<EDGE>(f, api_get_edges))
                     for (FACE* n : TQxListed<FACE>(e, api_get_faces)) around.push_back(n);
                 t.host->AnswerFor("get_manifold_adjacent_faces", f, around);
             }
             TQxTagBldrDFTagAdjFaces b(0, OurFeature());
             return TQxTagBldrDeleteFace::s_Tag(&b, t.Edited());
         }},
        {"knit rule 1",
         [](EditedFacesTest& t) {
             TQxTagBldrKnit b(0, OurFeature());
             return TQxTagBldrKnit::s_TagAdjacentEdges(&b, t.Edited());
         }},
        {"knit rule 2",
         [](EditedFacesTest& t) {
             TQxTagBldrKnit_01 b(0, OurFeature());
             return TQxTagBldrKnit::s_TagAdjacentEdges(&b, t.Edited());
         }},
        {"knit rule 3",
         [](EditedFacesTest& t) {
             TQxTagBldrKnit_03 b(0, OurFeature());
             return TQxTagBldrKnit::s_TagAdjacentEdges(&b, t.Edited());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        NameAll();
        OldName(Side(1));
        // One run of kind 0 at each vertex meets the conditions of both rule 1 and rule 2, so
        // those passes have vertex names to strip and a failure has changes to undo.
        for (VERTEX* v : vertices) host->SetOrderedFacesOnVertex(v, {0});
        bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return c.pass(*this); });
    }
}

} // namespace
