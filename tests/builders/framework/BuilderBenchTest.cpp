/*
 * Tests the bench that the builder tests stand on: the host's scripted answers, its marks on
 * entities, its topology and geometry answers, its combiner and merge records, the failure sweep
 * and the name snapshot. A test sets the host up, asks through TagUtil as a builder would, and
 * then reads what came back or what the host recorded. Changes to names go through an api_bracket,
 * except where a sweep case leaves it out on purpose. Cases that share one block have to clear
 * their names away before the next one starts.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Topology.h"
#include "testkit/OrientBench.h"
#include "testkit/TestNameTags.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

class BuilderBenchTest : public attrib_test::NamedBlockWith<TQxBuilderHost> {
protected:
    // The faces on the edge, in the host's order.
    std::vector<FACE*> FacesOn(EDGE* edge) {
        // Has to start empty, because the call appends to the list it is given.
        std::vector<FACE*> out;
        TagUtil::get_ordered_faces_on_edge(edge, out);
        return out;
    }
    TestFaceOnlyTag* Named(FACE* face, std::uint32_t word) {
        TestFaceOnlyTag* tag = nullptr;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(KRV::api_bracket([&] { tag = new TestFaceOnlyTag(face, Id(5), word); }).ok());
        return tag;
    }
};

// ---- answers per entity

TEST_F(BuilderBenchTest, AnAnswerForAnEntityComesBeforeTheOperationsAndTheServices) {
    EDGE* edge = edges[0];
    // The kernel's own answers, taken before anything is scripted. The second edge stays
    // unscripted for comparison.
    const std::vector<FACE*> on = FacesOn(edge), onOther = FacesOn(edges[1]);
    ASSERT_EQ(on.size(), 2u);
    host->SetAnswer("IsEntityNamable", true);
    // Overrides the answer set for the whole operation, but for this face alone; faces[0] still
    // gets true.
    host->AnswerFor("IsEntityNamable", faces[1], false);
    // The cast gives the null the operation's result type, as an answer of a different type is
    // refused when it is asked for.
    host->AnswerFor("get_adjacent_face", edge, static_cast<FACE*>(nullptr));
    // The same face twice is a list this edge would not give by itself, so the script is easy to
    // recognise in the result.
    host->AnswerFor("get_ordered_faces_on_edge", edge, std::vector<FACE*>{on[1], on[1]});
    // The two FacesOn() calls above were recorded too; from here the counts start at zero.
    host->ClearCalls();

    EXPECT_TRUE(TagUtil::IsEntityNamable(faces[0]));
    EXPECT_FALSE(TagUtil::IsEntityNamable(faces[1]));
    EXPECT_EQ(TagUtil::get_adjacent_face(edge, on[0]), nullptr);
    EXPECT_EQ(TagUtil::get_adjacent_face(edges[1], onOther[0]), onOther[1]);
    // Filled beforehand to show that a scripted list is appended as well and does not replace what
    // is there.
    std::vector<FACE*> listed{faces[5]};
    TagUtil::get_ordered_faces_on_edge(edge, listed);
    EXPECT_EQ(listed, (std::vector<FACE*>{faces[5], on[1], on[1]}));
    // Scripted calls are recorded like the others.
    EXPECT_EQ(host->CallCount("IsEntityNamable"), 2u);
    EXPECT_EQ(host->CallCount("get_ordered_faces_on_edge"), 1u);

    // With its script gone, the edge gets the kernel's answer again.
    host->ClearAnswerFor("get_ordered_faces_on_edge", edge);
    EXPECT_EQ(FacesOn(edge), on);
    // An answer of another type than the operation's is refused when asked for.
    host->AnswerFor("IsEntityNamable", faces[2], 1);
    // A list of edges where faces are expected. Setting it up goes through; the throw comes only
    // with the question.
    host->AnswerFor("get_all_faces", edge, std::vector<EDGE*>{edge});
    EXPECT_THROW(TagUtil::IsEntityNamable(faces[2]), std::logic_error);
    std::vector<FACE*> all;
    EXPECT_THROW(TagUtil::get_all_faces(edge, all), std::logic_error);
}

TEST_F(BuilderBenchTest, TheApplicationsMarksAnswerThroughTheParameters) {
    EDGE* wrapper = edges[3];
    host->SetTaperTracked(faces[0], 4);
    host->SetPartingLineSide(faces[0], 2);
    host->SetWrapperEntity(edges[0], wrapper, 0.25);
    host->SetWorkPlaneFace(faces[1], 77);

    int index = -1, side = -1;
    EXPECT_TRUE(TagUtil::FindFaceTaperTrackingAttrib(faces[0], &index));
    EXPECT_EQ(index, 4);
    // The index is optional: with a null pointer the call still tells whether there is a mark.
    EXPECT_TRUE(TagUtil::FindFaceTaperTrackingAttrib(faces[0], nullptr));
    EXPECT_TRUE(TagUtil::FindPartingLineTaperTrackingAttribSide(faces[0], side));
    EXPECT_EQ(side, 2);
    ENTITY* found = nullptr;
    double value = 0;
    EXPECT_TRUE(TagUtil::get_ATTRIB_HVX_WrapperEntityProgenitor_data(edges[0], found, value));
    EXPECT_EQ(found, wrapper);
    EXPECT_EQ(value, 0.25);
    std::uint32_t number = 0;
    EXPECT_TRUE(TagUtil::get_ATTRIB_HVX_WorkPlaneFace_data(faces[1], number));
    EXPECT_EQ(number, 77u);

    // Entities without a mark: false, the outputs untouched (the forwarder clears the wrapper).
    index = side = -1;
    // Values that none of the marks holds, so that an output written by mistake would show.
    number = 9;
    value = 0.5;
    EXPECT_FALSE(TagUtil::FindFaceTaperTrackingAttrib(faces[1], &index));
    EXPECT_FALSE(TagUtil::FindPartingLineTaperTrackingAttribSide(faces[1], side));
    // The wrapper found above is still in the variable here, so the null checked below proves that
    // it was cleared, while the number beside it stays at 0.5.
    EXPECT_FALSE(TagUtil::get_ATTRIB_HVX_WrapperEntityProgenitor_data(edges[1], found, value));
    EXPECT_FALSE(TagUtil::get_ATTRIB_HVX_WorkPlaneFace_data(faces[0], number));
    EXPECT_EQ(std::vector<int>({index, side}), std::vector<int>({-1, -1}));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(number, 9u);
}

// ---- topology and geometry

TEST_F(BuilderBenchTest, TopologyAnswersFollowTheKernel) {
    EDGE* edge = edges[0];
    const std::vector<FACE*> on = FacesOn(edge);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(TagUtil::get_adjacent_face(edge, on[0]), on[1]);
    EXPECT_EQ(TagUtil::get_adjacent_face(edge, on[1]), on[0]);

    // Starts with an unrelated edge, which must still be in front after the call.
    std::vector<EDGE*> common{edges[5]};
    TagUtil::find_common_edges(on[0], on[1], common);
    EXPECT_EQ(common, (std::vector<EDGE*>{edges[5], edge}));
    // A face of the block shares one edge with each of four neighbours, none with the face
    // across.
    std::vector<std::size_t> shared;
    for (FACE* f : faces) {
        if (f == on[0]) continue;
        std::vector<EDGE*> edgesOf;
        TagUtil::find_common_edges(on[0], f, edgesOf);
        shared.push_back(edgesOf.size());
    }
    // Sorted because the neighbours come in the order of the block's faces. The five counts are
    // then one 0 for the face across and four 1s.
    std::sort(shared.begin(), shared.end());
    EXPECT_EQ(shared, (std::vector<std::size_t>{0, 1, 1, 1, 1}));

    std::vector<EDGE*> atVertex;
    TagUtil::get_edges_from_vertex(vertices[0], atVertex);
    EXPECT_EQ(atVertex, vertices[0]->edges());
    // Three edges meet at a corner of the block.
    EXPECT_EQ(atVertex.size(), 3u);

    BODY* wire = KRV::make_wire({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(TagUtil::get_wire(wire), wire->wire());
    // A solid body has no wire, and the answer is null rather than an error.
    EXPECT_EQ(TagUtil::get_wire(body), nullptr);
    // The wire is not part of the fixture's block, so the test gives it up itself.
    wire->lose();
}

TEST_F(BuilderBenchTest, GeometryAnswersFollowTheKernel) {
    const KRV::position p = vertices[2]->geometry()->coords();
    const PdGePoint3d at = TagUtil::get_position(vertices[2]);
    EXPECT_EQ(std::vector<double>({at.x, at.y, at.z}), std::vector<double>({p.x(), p.y(), p.z()}));

    // Planar faces by their plane, the face's sense applied; other faces have no normal.
    auto* up = new FACE(new PLANE(plane({0, 0, 0}, {0, 0, 1})), FORWARD);
    // The same plane as the face before it, but with the sense reversed, so its normal must come
    // out as (0, 0, -1).
    auto* down = new FACE(new PLANE(plane({0, 0, 0}, {0, 0, 1})), REVERSED);
    auto* barrel = new FACE(new CONE(cone(ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0.0, 1.0)), FORWARD);
    // One body takes all three faces, so that a single lose() further down gives them up together.
    BODY* loose = KRV::make_body({up, down, barrel});
    struct Case {
        FACE* face;
        bool planar;
        double z;
    };
    // The barrel expects the zero vector, which stands for having no normal.
    for (const Case& c : {Case{up, true, 1}, Case{down, true, -1}, Case{barrel, false, 0}}) {
        const PdGeVector3d n = TagUtil::plane_normal(c.face);
        EXPECT_EQ(TagUtil::is_PlanarFace(c.face), c.planar);
        EXPECT_EQ(std::vector<double>({n.x, n.y, n.z}), std::vector<double>({0, 0, c.z}));
    }
    EXPECT_FALSE(TagUtil::is_PlanarFace(edges[0]));
    loose->lose();

    // Points on a straight edge from (0, 0, 0) to (2, 0, 0) and on a circle whose
    // parameters run from pi to 3 pi.
    BODY* wire = KRV::make_wire({{0, 0, 0}, {2, 0, 0}}, false);
    EDGE* straightEdge = wire->wire()->coedge()->edge();
    const double pi = std::acos(-1.0);
    // On the circle, (-1, 0, 1) lies at pi, the start. (0, -1, 1) lies at 1.5 pi, which gives (1.5
    // - 1) / 2 = 0.25. (0, 1, 1) lies at 0.5 pi, below the start, so it counts as 2.5 pi and gives
    // 0.75.
    TQxCylinder cylinder(pi);
    EDGE* circle = cylinder.topCircle;
    // A point 5e-7 off the edge is within this tolerance and one 1e-3 off is not.
    const PdGeTol tol(1e-6, 1e-6);
    struct OnEdge {
        const char* what;
        EDGE* edge;
        PdGePoint3d point;
        bool on;
        // Not limited to 0 to 1: x = 2.5 on the edge of length 2 gives 1.25. A point beside the
        // edge still has a value, that of its nearest point on the curve.
        double rel;
    };
    const OnEdge cases[] = {
        {"start", straightEdge, {0, 0, 0}, true, 0},
        {"middle", straightEdge, {1, 0, 0}, true, 0.5},
        {"end", straightEdge, {2, 0, 0}, true, 1},
        {"within the tolerance", straightEdge, {1, 5e-7, 0}, true, 0.5},
        {"beside", straightEdge, {1, 1e-3, 0}, false, 0.5},
        {"beyond the end", straightEdge, {2.5, 0, 0}, false, 1.25},
        {"circle at its start", circle, {-1, 0, 1}, true, 0},
        {"circle at a quarter turn past its seam", circle, {0, -1, 1}, true, 0.25},
        {"circle before the seam in angle", circle, {0, 1, 1}, true, 0.75},
        {"inside the circle", circle, {0, 0.5, 1}, false, 0.75},
    };
    for (const OnEdge& c : cases) {
        SCOPED_TRACE(c.what);
        PdGePoint3d point = c.point;
        EXPECT_EQ(TagUtil::is_point_on_edge(c.edge, c.point, tol), c.on);
        EXPECT_NEAR(TagUtil::edge_rel_param(c.edge, point), c.rel, 1e-9);
    }
    wire->lose();
}

// ---- what the builders report

TEST_F(BuilderBenchTest, TheCombinerActsByItsMode) {
    struct Case {
        const char* what;
        TQxCombinerMode mode;
        // Whether the second name already hangs under the first when the combiner is called.
        bool secondNestedBefore;
        bool answer;
        // Where the second name ends: on the face, or under the first.
        bool nestedAfter;
    };
    const std::vector<Case> cases = {
        {"record only", TQxCombinerMode::eRecordOnly, false, true, false},
        {"record only leaves a nested name", TQxCombinerMode::eRecordOnly, true, true, true},
        {"decline", TQxCombinerMode::eDecline, false, false, false},
        {"nest", TQxCombinerMode::eNest, false, true, true},
        {"nest keeps a nested name", TQxCombinerMode::eNest, true, true, true},
        {"leave both", TQxCombinerMode::eLeaveBoth, false, true, false},
        {"leave both puts a nested name on the face", TQxCombinerMode::eLeaveBoth, true, true, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Seven cases on six faces: the last one comes back to the first face. This is why each
        // round has to remove its names.
        FACE* face = faces[i % faces.size()];
        TestFaceOnlyTag* first = Named(face, 1);
        TestFaceOnlyTag* second = Named(face, 2);
        if (c.secondNestedBefore) {
            // Nesting means that the first name becomes the owner of the second, in place of the
            // face.
            ASSERT_TRUE(KRV::api_bracket([&] { second->move(first); }).ok());
        }
        host->SetCombinerMode(c.mode);
        bool answer = false;
        // The combiner may move a name, which is a change to the model, so it runs inside a
        // bracket.
        ASSERT_TRUE(KRV::api_bracket([&] { answer = TagUtil::AttributeCombinerProcessAttributes(first, second); }).ok());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(second->owner(), c.nestedAfter ? static_cast<ENTITY*>(first) : face);
        EXPECT_EQ(first->owner(), face);
        // The call is recorded in each mode, even when the combiner declines.
        EXPECT_EQ(host->MergeCalls().back(), (std::pair<TQxNameTagAttrib*, TQxNameTagAttrib*>(first, second)));
        EXPECT_EQ(TQxTableMismatch(*host, {body}), "");
        KRV::api_bracket([&] { first->lose(); });
        // A nested name goes away with the first one. Only a name still on the face has to be
        // removed by itself.
        if (!c.nestedAfter) KRV::api_bracket([&] { second->lose(); });
    }
    EXPECT_EQ(host->MergeCalls().size(), cases.size());
}

TEST_F(BuilderBenchTest, FaceMergesAreKeptAsRecords) {
    TestFaceOnlyTag* a = Named(faces[0], 1);
    TestFaceOnlyTag* b = Named(faces[0], 2);
    // Scripts this one operation. The other two merge calls that answer keep answering false.
    host->SetAnswer("ProcessFaceMergeData", true);
    EXPECT_FALSE(TagUtil::ProcessFaceMerge(7, a, faces[1], true));
    EXPECT_TRUE(TagUtil::ProcessFaceMergeData(8, faces[0], a, b, false));
    EXPECT_FALSE(TagUtil::ProcessFaceMergeDataWithOrder(9, b, a, true));
    TagUtil::ProcessDoubleAttributeOnFace(10, a, b, false);
    using M = TQxFaceMergeCall;
    struct Expected {
        M::Kind kind;
        std::uint32_t version;
        TQxNameTagAttrib *first, *second;
        ENTITY* entity;
        bool flag;
    };
    // One row per call, in the order of the calls. A call with a single name leaves the second
    // null, and a call without an entity leaves the entity null.
    const Expected expected[] = {
        {M::eFaceMerge, 7, a, nullptr, faces[1], true},
        {M::eFaceMergeData, 8, a, b, faces[0], false},
        {M::eFaceMergeDataWithOrder, 9, b, a, nullptr, true},
        {M::eDoubleAttributeOnFace, 10, a, b, nullptr, false},
    };
    ASSERT_EQ(host->FaceMerges().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const M& m = host->FaceMerges()[i];
        const Expected& x = expected[i];
        EXPECT_EQ(m.kind, x.kind);
        EXPECT_EQ(m.namingVersion, x.version);
        EXPECT_EQ(m.first, x.first);
        EXPECT_EQ(m.second, x.second);
        EXPECT_EQ(m.entity, x.entity);
        EXPECT_EQ(m.flag, x.flag);
    }
    host->ClearFaceMerges();
    EXPECT_TRUE(host->FaceMerges().empty());
}

// ---- the kernel-failure sweep

TEST_F(BuilderBenchTest, TheSweepFindsWhatAFailedPassLeft) {
    // A name outside the faces that the passes work on, so that a case can disturb it without
    // touching their work.
    TestFaceOnlyTag* kept = Named(faces[0], 1);
    // A pass that names faces 1 to 3 in one bracket; `before` runs first, outside it.
    auto naming = [&](std::function<void()> before) {
        // The callback is captured by value, because the returned pass is run long after this call
        // has ended.
        return [this, before] {
            before();
            return KRV::api_bracket([&] {
                // Gives the words 11, 12 and 13. All three are made in one bracket, so a failure
                // at any of them has to undo the others as well.
                for (int i = 1; i <= 3; ++i) new TestFaceOnlyTag(faces[i], Id(6), 10 + i);
            }).ok();
        };
    };
    struct Case {
        const char* what;
        std::function<bool()> pass;
        // Empty: no fault; otherwise what the fault says.
        std::string fault;
        bool absorbed = false;
    };
    // The second row changes the kept name before the bracket opens, so a failing bracket does not
    // take the change back. The third removes a table entry while its name stays in the model. The
    // fourth raises an error with no bracket around it, so it leaves the pass itself.
    const std::vector<Case> cases = {
        {"a clean pass", naming([] {}), ""},
        {"a name changed outside the bracket", naming([&] { kept->SetWord(kept->Word() + 1); }), "names:"},
        {"an entry the table does not have", naming([&] { host->RemoveFromQuickLookUpTable(kept->QuickLookupKeys()[0], kept); }),
         "the table does not hold the names"},
        {"a kernel error let out", [] { sys_error(KRV_ERR_BAD_ARGUMENT); return false; }, "raised the kernel error"},
        {"an inner bracket takes the failure",
         [&] {
             return KRV::api_bracket([&] {
                 // The result is ignored on purpose. When the naming of face 4 fails, the failure
                 // ends in this inner bracket, face 5 is still named and the pass answers true.
                 KRV::api_bracket([&] { new TestFaceOnlyTag(faces[4], Id(6), 20); });
                 new TestFaceOnlyTag(faces[5], Id(6), 21);
             }).ok();
         },
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TQxFailureSweep sweep = TQxSweepKernelFailures(*host, {body}, c.pass);
        if (c.fault.empty()) {
            // The absorbed failure belongs here too: it is reported through its own flag and not
            // as a fault.
            EXPECT_EQ(sweep.fault, "");
            EXPECT_TRUE(sweep.succeeded);
            // The inner bracket takes the very first failure.
            EXPECT_EQ(sweep.failed > 0, !c.absorbed);
        } else {
            // Looks for part of the message only, and prints all of it when the part is missing.
            EXPECT_NE(sweep.fault.find(c.fault), std::string::npos) << sweep.fault;
            EXPECT_FALSE(sweep.succeeded);
        }
        EXPECT_EQ(sweep.absorbed, c.absorbed);
        // Put the model and the table back for the next case.
        KRV::test_clear_hooks();
        // Only the case that removed the entry needs this. The check keeps the other cases from
        // adding it a second time.
        if (host->TableValues(kept->QuickLookupKeys()[0]).empty()) TagUtil::AddToQuickLookUpTable(kept);
        KRV::api_bracket([&] {
            // Starts at 1 so that the kept name on face 0 survives. Each lose() takes the first
            // attribute off the face, which is what ends the inner loop.
            for (std::size_t i = 1; i < faces.size(); ++i)
                while (ATTRIB* a = faces[i]->attrib()) a->lose();
        });
        // Fatal, because a table that is already wrong would make the next case report a fault
        // that is not its own.
        ASSERT_EQ(TQxTableMismatch(*host, {body}), "");
    }
}

TEST_F(BuilderBenchTest, TheSnapshotTellsEachNamesClassOwnerAndFields) {
    TestFaceOnlyTag* tag = Named(faces[0], 1);
    const TQxNameSnapshot before = TQxTakeNameSnapshot(*host, {body});
    // This is the only name in the block, so a difference found below can only be about this tag.
    ASSERT_EQ(before.names.size(), 1u);
    EXPECT_NE(before.names[0].find(TestFaceOnlyTag::c_typeName), std::string::npos);
    EXPECT_EQ(before.table.size(), 1u);
    EXPECT_EQ(TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, {body})), "");

    ASSERT_TRUE(KRV::api_bracket([&] { tag->SetWord(2); }).ok());
    const std::string changed = TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, {body}));
    // A changed field is not shown as a change: the old description is listed as missing and the
    // new one as extra. The table is reported too, as its entry follows the word.
    EXPECT_NE(changed.find("names:\n  missing "), std::string::npos) << changed;
    EXPECT_NE(changed.find("\n  extra   "), std::string::npos) << changed;
    EXPECT_NE(changed.find("table:"), std::string::npos) << changed;
    // Changed back, it is the name it was; on another face it is another.
    ASSERT_TRUE(KRV::api_bracket([&] { tag->SetWord(1); }).ok());
    // Snapshots compare by content, so undoing the change leaves no difference although the tag
    // was modified twice.
    EXPECT_EQ(TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, {body})), "");
    ASSERT_TRUE(KRV::api_bracket([&] { tag->move(faces[1]); }).ok());
    // Class and word are the same as at the start; only the owner differs, and that is enough.
    EXPECT_NE(TQxSnapshotDifference(before, TQxTakeNameSnapshot(*host, {body})), "");
}

} // namespace
