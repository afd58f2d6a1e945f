/*
 * Checks how the split builders name the two faces beside an imprinted edge. A test puts a tool
 * carrier and a blank carrier on entities, ties them to a block edge or a hand-made edge by an
 * imprint annotation, and runs the annotation pass. It then reads either the builder's face
 * records, which say which face comes first and at what parameter, or the tags left on the faces.
 * The cases vary the builder version, the direction of the carrier curve and the shape of the
 * edge, and end with faces that hold an earlier feature's tag or touch two edges.
 */
#include <cmath>

#include "attributes/FeatureTagAttrib.h"
#include "builders/split/TagBldrSplit.h"
#include "platform/kernel/Builders.h"
#include "tests/builders/split/SplitTestFixture.h"

using namespace split_test;

namespace {

KRV::position At(const VERTEX* v) { return v->geometry()->coords(); }

class SplitFaceTest : public SplitTest {
protected:
    // The block's edge from `from` to `to` in either direction.
    EDGE* BlockEdge(const KRV::position& from, const KRV::position& to) const {
        // Points are compared within 1e-9, and both pairings of the ends are tried, because a
        // caller knows where an edge lies but not which way it runs. No match gives null.
        auto same = [](const KRV::position& a, const KRV::position& b) { return (a - b).len() < 1e-9; };
        for (EDGE* e : imprint->edges) {
            const KRV::position s = At(e->start()), t = At(e->end());
            if ((same(s, from) && same(t, to)) || (same(s, to) && same(t, from))) return e;
        }
        return nullptr;
    }
    // The two sides are told apart by the coedge that the edge itself refers to: this is its face,
    // and PartnerFace is the one across. Expected orders are stated in these terms, so they do not
    // depend on how the block was built.
    static FACE* CoedgeFace(EDGE* e) { return TagUtil::get_face(TagUtil::get_coedge(e)); }
    static FACE* PartnerFace(EDGE* e) { return TagUtil::get_face(TagUtil::get_partner_coedge(TagUtil::get_coedge(e))); }
    // The records of position kind `kind` the builder holds for the tool carrier.
    static std::vector<TQxSplitEdgeFaceRecord> Records(const TQxTagBldrSplit& b, std::int32_t kind) {
        std::vector<TQxSplitEdgeFaceRecord> out;
        // Records from different keys of the same kind are joined, so a size of 1 in a test means
        // one record in the whole map for that kind.
        for (const auto& entry : b.FaceRecordMap())
            if (entry.first.kind == kind) out.insert(out.end(), entry.second.begin(), entry.second.end());
        return out;
    }
    // Version 0 falls to the default branch, the base class. Leaving toolCurve null is what makes
    // the kind 1 records degenerate.
    std::unique_ptr<TQxTagBldrSplit> Make(int version, CURVE* toolCurve = nullptr) {
        switch (version) {
        case 1: return std::make_unique<TQxTagBldrSplit_01>(1, feature, toolCurve, &imprint->names);
        case 2: return std::make_unique<TQxTagBldrSplit_02>(1, feature, toolCurve, &imprint->names);
        default: return std::make_unique<TQxTagBldrSplit>(1, feature, toolCurve, &imprint->names);
        }
    }
    // True says that the pass completed, not that it recorded something: an edge without coedges
    // also gives true, with an empty map.
    bool Run(TQxTagBldrSplit& b, std::vector<ENTITY*> annotations) {
        return KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations);
    }
};

// Which face of a block edge along +x comes first, by version and the carrier curve's way.
TEST_F(SplitFaceTest, FaceOrderFollowsTheVersionsRule) {
    EDGE* e = BlockEdge({0, 0, 0}, {1, 0, 0});
    ASSERT_NE(e, nullptr);
    // Read from the model because the base version's answer depends on it, while version 02's does
    // not.
    const bool coedgeFromStart = TagUtil::get_start_vertex(TagUtil::get_coedge(e)) == e->start();
    struct Case {
        int version;
        double way;  // the carrier curve's direction along x
        bool coedgeFaceFirst;
    };
    // With version 0 and way 1 the coedge's face is first exactly when the coedge starts at the
    // edge's start, and way -1 swaps the faces. Version 02 looks at the way alone: 1 puts the
    // coedge's face first, -1 the partner's.
    const Case cases[] = {{0, 1, coedgeFromStart}, {0, -1, !coedgeFromStart}, {2, 1, true}, {2, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " way " << c.way);
        ENTITY* tool = ToolCarrier(imprint->toolEdge, Kind::eEdge, 6, imprint->Line({0, 0, 0}, {c.way, 0, 0}));
        ENTITY* blank = BlankCarrier(imprint->faces[0], 11);
        // A fresh builder for each row keeps the record counts below at one.
        auto b = Make(c.version);
        ASSERT_TRUE(Run(*b, {imprint->Imprint(tool, blank, e)}));
        const auto records = Records(*b, 0);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_FALSE(records[0].degenerate);
        EXPECT_EQ(records[0].first, c.coedgeFaceFirst ? CoedgeFace(e) : PartnerFace(e));
        EXPECT_EQ(records[0].second, c.coedgeFaceFirst ? PartnerFace(e) : CoedgeFace(e));
        EXPECT_EQ(Records(*b, 1).size(), 1u) << "kind 1 without a tool curve: both at 0, degenerate";
        EXPECT_TRUE(Records(*b, 1)[0].degenerate);
    }
}

TEST_F(SplitFaceTest, EdgeParametersDegenerateEdgesAndTheStop) {
    // Version 01 reads a reversed edge over [2, 5] as running from -5 to -2.
    EDGE* reversed = nullptr;
    Made([&] {
        // The reversed sense puts edge parameter t at x = -t on the line: the start, t = 2, is at
        // x = -2 and the end, t = 5, at x = -5.
        reversed = new EDGE(imprint->Keep(KRV::make_vertex({-2, 3, 0})), imprint->Keep(KRV::make_vertex({-5, 3, 0})),
                            new STRAIGHT(KRV::position{0, 3, 0}, KRV::vector3d{1, 0, 0}), 2, 5, REVERSED);
        // The edge needs a coedge to be recorded at all, as the last case of this test shows; it
        // needs no loop or face for the parameter check.
        new COEDGE(reversed, FORWARD);
    });
    ENTITY* tool = ToolCarrier(imprint->toolEdge, Kind::eEdge, 6, imprint->Line({0, 0, 0}, {1, 0, 0}));
    ENTITY* blank = BlankCarrier(imprint->faces[0], 11);
    auto v01 = Make(1);
    ASSERT_TRUE(Run(*v01, {imprint->Imprint(tool, blank, reversed)}));
    ASSERT_EQ(Records(*v01, 0).size(), 1u);
    // The middle of the range from -5 to -2 is (-5 - 2) / 2 = -3.5.
    EXPECT_DOUBLE_EQ(Records(*v01, 0)[0].parameter, -3.5);

    // An edge across the carrier curve spans nothing along it: side 2 on both faces.
    EDGE* across = BlockEdge({0, 0, 0}, {0, 0, 1});
    auto base = Make(0);
    ASSERT_TRUE(Run(*base, {imprint->Imprint(tool, blank, across)}));
    for (FACE* f : {CoedgeFace(across), PartnerFace(across)}) {
        const auto* tag = TQxSplitFaceTagAttrib::FindLeafOn(f);
        ASSERT_NE(tag, nullptr);
        ASSERT_EQ(tag->GetFaceNameDataVect().size(), 1u);
        for (const auto& r : tag->GetFaceNameDataVect()[0].GetRecords()) EXPECT_EQ(r.GetSide(), 2);
        // The 6 is the number given to the tool carrier, so the face's name data leads back to the
        // tool and not to the blank's 11.
        EXPECT_EQ(tag->GetFaceNameDataVect()[0].GetProgenitorNumber(), 6u);
    }

    // A closed edge (a full circle between two discs) is never degenerate; the edge's
    // coedge's face comes first unless that coedge is reversed.
    for (REVBIT coedgeSense : {FORWARD, REVERSED}) {
        SCOPED_TRACE(coedgeSense);
        const ellipse circle(KRV::position(0, 0, 0), KRV::vector3d(0, 0, 1), KRV::vector3d(1, 0, 0), 1.0);
        EDGE* closed = nullptr;
        FACE* discs[2] = {};
        Made([&] {
            // One vertex serves as both start and end, which together with the range from 0 to 2 *
            // M_PI makes the edge closed.
            VERTEX* seam = imprint->Keep(KRV::make_vertex(circle.eval_position(0)));
            closed = imprint->Keep(new EDGE(seam, seam, new ELLIPSE(circle), 0, 2 * M_PI));
            // The coedge with the sense under test is added first so that the edge refers to it.
            // The other disc gets the opposite sense, as two faces that share an edge do.
            for (REVBIT sense : {coedgeSense, coedgeSense == FORWARD ? REVERSED : FORWARD}) {
                FACE* disc = imprint->Keep(new FACE(new PLANE(plane(KRV::position(), KRV::vector3d(0, 0, 1))), FORWARD));
                auto* loop = new LOOP;
                disc->add_loop(loop);
                loop->add_coedge(new COEDGE(closed, sense));
                discs[sense == coedgeSense ? 0 : 1] = disc;
            }
        });
        // The expectations below rest on this: discs[0] must be the face of the edge's own coedge.
        ASSERT_EQ(CoedgeFace(closed), discs[0]);
        auto closedRun = Make(0);
        ASSERT_TRUE(Run(*closedRun, {imprint->Imprint(tool, blank, closed)}));
        const auto records = Records(*closedRun, 0);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_FALSE(records[0].degenerate);
        // In both rounds the first face is the disc whose coedge is forward: discs[0] when the
        // tested sense is FORWARD, discs[1] when it is REVERSED.
        EXPECT_EQ(records[0].first, coedgeSense == FORWARD ? discs[0] : discs[1]);
        EXPECT_EQ(records[0].second, coedgeSense == FORWARD ? discs[1] : discs[0]);
    }

    // An edge without coedges starts and ends nowhere: no record of either kind.
    auto stop = Make(0);
    ASSERT_TRUE(Run(*stop, {imprint->Imprint(tool, blank, imprint->FreeEdge({0, 5, 0}, {1, 5, 0}))}));
    EXPECT_TRUE(stop->FaceRecordMap().empty());
}

TEST_F(SplitFaceTest, FacesNamedByAnotherFeatureAndFacesOnTwoEdgesOfOneTool) {
    EDGE* front = BlockEdge({0, 0, 1}, {1, 0, 1});
    EDGE* back = BlockEdge({0, 1, 1}, {1, 1, 1});
    FACE* top = nullptr;
    // The top face is the one face that the two parallel edges at z = 1 have in common; what
    // remains at the front edge is the front side.
    for (FACE* f : {CoedgeFace(front), PartnerFace(front)})
        if (f == CoedgeFace(back) || f == PartnerFace(back)) top = f;
    ASSERT_NE(top, nullptr);
    FACE* frontSide = CoedgeFace(front) == top ? PartnerFace(front) : CoedgeFace(front);
    TQxSplitFaceTagAttrib* earlier = nullptr;
    // Gives the front side a tag from feature {3, 1} before the run, so the pass meets a face
    // already named by another feature.
    Made([&] { earlier = new TQxSplitFaceTagAttrib(frontSide, tqx_testkit::Id({{3, 1}}), N(90), {}); });

    ENTITY* tool = ToolCarrier(imprint->toolFace, Kind::eFace, 5, imprint->Line({0, 0, 0}, {1, 0, 0}));
    ENTITY* blank = BlankCarrier(imprint->faces[0], 11);
    auto b = Make(2);
    // Both edges go into one run under the same tool carrier, so the top face must gather name
    // data from two annotations.
    ASSERT_TRUE(Run(*b, {imprint->Imprint(tool, blank, front), imprint->Imprint(tool, blank, back)}));

    const auto* ours = TQxSplitFaceTagAttrib::FindLeafOn(top);
    ASSERT_NE(ours, nullptr);
    ASSERT_EQ(ours->GetFaceNameDataVect().size(), 2u) << "one name data per edge";
    for (const auto& data : ours->GetFaceNameDataVect()) {
        EXPECT_EQ(data.GetProgenitorNumber(), 5u);
        EXPECT_EQ(data.GetRecords().size(), 2u) << "kinds 0 and 1 of the edge";
    }

    // The lookup returns the new tag ahead of the earlier one, which is then reached through
    // FindNextOn.
    const auto* second = TQxSplitFaceTagAttrib::FindLeafOn(frontSide);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, earlier);
    EXPECT_EQ(second->GetFeatureIdentifier(), feature);
    EXPECT_NE(TQxSplitFaceTagAttrib::FindNextOn(second), nullptr) << "the earlier tag stays";
    const auto& merges = host->MergeCalls();
    // Of the faces touched, the front side alone had a tag beforehand, so the host is told of one
    // merge, from the earlier tag to the new one.
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_EQ(merges[0].first, earlier);
    EXPECT_EQ(merges[0].second, second);
    EXPECT_NE(tqx_testkit::TagsOf<TQxFeatureTagAttrib>(frontSide, feature).size(), 0u);
}

} // namespace
