/*
 * Runs the replace-face tag builder over hand-made annotations and checks which name tags,
 * reversed marks and face counts it leaves on the model. A test first puts tags on faces, edges or
 * vertices, then sends annotations through s_ProcessAnnotations, and last reads the attributes and
 * the merge calls the host recorded. Stage 1 copies, removes and re-roots names, while stage 3
 * flips reversed marks. The looping tests call Fresh at the start of a round, except the
 * stage-three flip test, which needs the state of one pass to reach the next.
 */
#include <gtest/gtest.h>

#include "attributes/MatchedAttrib.h"
#include "builders/facemod/TagBldrReplaceFace.h"
#include "platform/kernel/KernelError.h"
#include "tests/builders/facemod/TagBldrMoldFixture.h"

namespace {

using namespace faceedit_test;

class ReplaceFaceTest : public FaceEditTest {
public:
    // A carrier on the source face whose origin it is, with the kernel's state word.
    ATTRIB_TAG* SourceCarrier(FACE* source, int state = 0) {
        ATTRIB_TAG* c = Carrier(source, 0);
        Made([&] {
            c->set_origin(source);
            c->set_state(state);
        });
        return c;
    }
    // The builder is local to the call, so what one pass hands to the next is held in the model.
    // The default scope of 1 is one the builder acts in, so callers that leave it out vary the
    // stage alone.
    bool Pass(const std::vector<ENTITY*>& annotations, KRVTQxComputeStageId stage,
              KRVTQ::KRVHVxTaggingScope scope = 1) {
        TQxTagBldrReplaceFace b(scope, stage, OurFeature());
        return KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations);
    }
    static KRVTQxFeatureIdentifier Prefixed(const KRVTQxFeatureIdentifier& id) {
        return KRVTQxFeatureIdentifier(id, OurFeature());
    }
    // Every annotation kind the builder reads, on fresh names.
    std::vector<ENTITY*> AllKinds() {
        // Side(0) is the extend source and also the turned-over face, so both acting stages are
        // expected to leave one mark there. The tags made here change the model, so a caller has
        // to take its snapshot after this call.
        OldName(Side(0));
        OldName(Side(1), 91);
        OldName(Side(2), 92);
        OldName(edges[5], 93);
        return {Annotate<REPLACE_FACE_EXTEND_ANNO>(SourceCarrier(Side(0)), Side(1)),
                Annotate<REPLACE_FACE_INCOMING_FACE_ANNO>(Carrier(Side(2), 0), Side(2)),
                Annotate<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>(edges[5]),
                Annotate<INTR_ANNO_REVERSED_FACE>(Side(0))};
    }
};

TEST_F(ReplaceFaceTest, ActsInScopeOneStagesOneAndThreeOnly) {
    for (KRVTQ::KRVHVxTaggingScope scope : {1u, 2u})
        for (KRVTQxComputeStageId stage : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "scope " << scope << " stage " << stage);
            Fresh();
            const std::vector<ENTITY*> annotations = AllKinds();
            const TQxNameSnapshot before = Snapshot();
            EXPECT_TRUE(Pass(annotations, stage, scope));
            // Two of the six rounds act. Scope 1 with stage 3 gives acts true and reRooted false:
            // the snapshots must differ, yet Side(2) and edges[5] are not re-rooted. Scope 2 with
            // stage 1 gives both false, and the snapshots must be equal.
            const bool acts = scope == 1 && stage != 2;
            EXPECT_EQ(TQxSnapshotDifference(before, Snapshot()).empty(), !acts);
            // Stage 1 re-roots the incoming names; stage 3 marks the turned-over face only.
            const bool reRooted = scope == 1 && stage == 1;
            EXPECT_EQ(TQxNameTagAttrib::FindOn(edges[5])->GetFeatureIdentifier() == Prefixed(EarlierFeature()), reRooted);
            EXPECT_EQ(TQxNameTagAttrib::FindOn(Side(2))->GetFeatureIdentifier() == Prefixed(EarlierFeature()), reRooted);
            EXPECT_EQ(Marks<TQxReversedFaceTagAttrib>(Side(0)).size(), acts ? 1u : 0u);
            EXPECT_EQ(TableMismatch(), "");
        }
}

// One annotation extends the source Side(0) to two outputs, and the carrier's state decides what
// they get. With state 0 or 4, Side(1) goes from N(91) to a single tag holding N(90); with state 1
// or 2 it ends with no name tag at all.
TEST_F(ReplaceFaceTest, ExtendedFacesTakeTheReplacedFaceName) {
    struct Case {
        const char* what;
        int state;
        bool oursAlready;
        // The output lost its name; the source's name was copied on and its reversed mark
        // made.
        bool copied;
        bool marked;
    };
    const Case cases[] = {
        {"plain", 0, false, true, true},
        {"this feature's reversed mark already under the name", 0, true, true, false},
        {"a low state bit: the loss only", 1, false, false, false},
        {"the other low state bit", 2, false, false, false},
        {"a higher state bit", 4, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        TQxNameTagAttrib* source = OldName(Side(0), 90);
        // Moving the mark under the name tag sets up the case where this feature has already
        // marked the source. The names are still copied, but no second mark is made, so the merge
        // count stays 0.
        if (c.oursAlready)
            Made([&] { (new TQxReversedFaceTagAttrib(Side(0), OurFeature(), true))->move(source); });
        OldName(Side(1), 91);
        OldName(Side(2), 92);
        EXPECT_TRUE(Pass({Annotate<REPLACE_FACE_EXTEND_ANNO>(SourceCarrier(Side(0), c.state), List({Side(1), Side(2)}))}, 1));
        for (FACE* out : {Side(1), Side(2)}) {
            const std::vector<TQxTweakTagAttrib*> names = tqx_testkit::TagsOf<TQxTweakTagAttrib>(out);
            ASSERT_EQ(names.size(), c.copied ? 1u : 0u);
            if (c.copied) {
                EXPECT_EQ(names[0]->GetFaceName(), N(90));
            }
        }
        EXPECT_EQ(tqx_testkit::TagsOf<TQxTweakTagAttrib>(Side(0)).size(), 1u);
        const std::vector<TQxReversedFaceTagAttrib*> marks = Marks<TQxReversedFaceTagAttrib>(Side(0));
        // Side(0) is the source for both outputs, yet one mark is expected on it, not two. The
        // assert ends the test before marks[0] is read from an empty list.
        ASSERT_EQ(marks.size(), c.oursAlready || c.marked ? 1u : 0u);
        if (c.marked) {
            EXPECT_FALSE(marks[0]->IsReversed());
        }
        // One mark per output face of the annotation.
        EXPECT_EQ(host->MergeCalls().size(), c.marked ? 1u : 0u);
        EXPECT_EQ(TableMismatch(), "");
    }
}

TEST_F(ReplaceFaceTest, IncomingEntitiesAreReRootedInTheFeature) {
    Made([&] {
        // Side(2) gets two matched attributes, so a pass that removed just the first would leave
        // one for FindOn to report. Side(3) has one but no name tag, which separates the removal
        // from the re-rooting.
        new TQxMatchedAttrib(Side(2), EarlierFeature(), N(5), false);
        new TQxMatchedAttrib(Side(2), EarlierFeature(), N(6), false);
        new TQxMatchedAttrib(Side(3), EarlierFeature(), N(7), false);
    });
    OldName(Side(2));
    OldName(vertices[1], 94);
    TQxReplaceFaceTagAttrib* ours = nullptr;
    TQxReplaceFaceTagAttrib* other = nullptr;
    Made([&] {
        ours = new TQxReplaceFaceTagAttrib(edges[0], OurFeature(), 4u);
        other = new TQxReplaceFaceTagAttrib(edges[1], EarlierFeature(), 4u);
    });
    EXPECT_TRUE(Pass({Annotate<REPLACE_FACE_INCOMING_FACE_ANNO>(Carrier(Side(2), 0), Side(2)),
                      Annotate<REPLACE_FACE_INCOMING_FACE_ANNO>(Carrier(Side(3), 0), Side(3)),
                      // No carrier as input: passed by.
                      Annotate<REPLACE_FACE_INCOMING_FACE_ANNO>(Side(1), Side(1)),
                      Annotate<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>(vertices[1]),
                      Annotate<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>(edges[0]),
                      Annotate<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>(edges[1])},
                     1));
    EXPECT_EQ(TQxNameTagAttrib::FindOn(Side(2))->GetFeatureIdentifier(), Prefixed(EarlierFeature()));
    EXPECT_EQ(TQxMatchedAttrib::FindOn(Side(2)), nullptr);
    EXPECT_EQ(TQxMatchedAttrib::FindOn(Side(3)), nullptr) << "lost without a name tag too";
    EXPECT_EQ(TQxNameTagAttrib::FindOn(vertices[1])->GetFeatureIdentifier(), Prefixed(EarlierFeature()));
    EXPECT_EQ(ours->GetFeatureIdentifier(), OurFeature()) << "this feature's replace-face tag stays";
    EXPECT_EQ(other->GetFeatureIdentifier(), Prefixed(EarlierFeature()));
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(ReplaceFaceTest, StageThreeFlipsThisFeaturesMarkAndBack) {
    OldName(Side(0));
    for (bool expected : {true, false, true}) {
        EXPECT_TRUE(Pass({Annotate<INTR_ANNO_REVERSED_FACE>(List({Side(0), Side(1)}))}, 3));
        const std::vector<TQxReversedFaceTagAttrib*> marks = Marks<TQxReversedFaceTagAttrib>(Side(0));
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->IsReversed(), expected);
        EXPECT_TRUE(Marks<TQxReversedFaceTagAttrib>(Side(1)).empty()) << "no name: passed by";
    }
    // One merge call over three passes means that two of them changed the mark without going
    // through the combiner.
    EXPECT_EQ(host->MergeCalls().size(), 1u);
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(ReplaceFaceTest, ReplacingFacesAreTaggedAndCounted) {
    TQxTagBldrReplaceFace b(1, 1, OurFeature());
    EXPECT_TRUE(TQxTagBldrReplaceFace::s_TagReplacingFace(&b, Side(0), OurFeature(), 7u));
    EXPECT_TRUE(TQxTagBldrReplaceFace::s_TagReplacingFace(&b, Side(1), OurFeature(), 7u));
    EXPECT_TRUE(TQxTagBldrReplaceFace::s_TagReplacingFace(&b, Side(2), EarlierFeature(), 7u));
    // The result does not tell whether a tag was made: the edge answers true and stays untagged,
    // while the missing builder answers false.
    EXPECT_TRUE(TQxTagBldrReplaceFace::s_TagReplacingFace(&b, edges[0], OurFeature(), 7u));
    EXPECT_FALSE(TQxTagBldrReplaceFace::s_TagReplacingFace(nullptr, Side(3), OurFeature(), 7u));
    EXPECT_EQ(TQxReplaceFaceTagAttrib::FindOn(edges[0]), nullptr) << "faces only";
    EXPECT_EQ(TQxReplaceFaceTagAttrib::FindOn(Side(0))->GetWorkplaneIdentifier(), 7u);

    // Three of the five entries carry this feature's tag, Side(0) twice and Side(1) once, so both
    // faces are given 3. Side(2) belongs to the earlier feature and keeps 0, and Side(3) was not
    // tagged at all, which must not make the call fail.
    std::vector<FACE*> listed = {Side(0), Side(2), Side(1), Side(0), Side(3)};
    auto counts = [&] {
        std::vector<std::uint32_t> out;
        for (int i : {0, 1, 2}) out.push_back(TQxReplaceFaceTagAttrib::FindOn(Side(i))->GetFaceCount());
        return out;
    };
    // Undone with the bracket around it: the count has its undo record.
    EXPECT_FALSE(KRV::api_bracket([&] {
                     EXPECT_TRUE(b.SetFeatureFaceCount(OurFeature(), listed));
                     EXPECT_EQ(counts(), (std::vector<std::uint32_t>{3, 3, 0}));
                     // Raising an error here makes the bracket fail and roll back, so the counts
                     // just read as 3 must be 0 afterwards.
                     sys_error(KRV_ERR_BAD_ARGUMENT);
                 }).ok());
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{0, 0, 0}));
    EXPECT_TRUE(b.SetFeatureFaceCount(OurFeature(), listed));
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{3, 3, 0})) << "a face listed twice counts twice";
    EXPECT_EQ(TableMismatch(), "");
}

TEST_F(ReplaceFaceTest, FailedPassesChangeNothing) {
    for (KRVTQxComputeStageId stage : {1u, 3u}) {
        SCOPED_TRACE(stage);
        Fresh();
        Made([&] { new TQxMatchedAttrib(Side(2), EarlierFeature(), N(5), false); });
        const std::vector<ENTITY*> annotations = AllKinds();
        // The builder lives outside the lambda, so repeated runs would share it, and a failed run
        // must not leave state in it that spoils a later one.
        TQxTagBldrReplaceFace b(1, stage, OurFeature());
        bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] {
            return KRVTQxTagBuilder::s_ProcessAnnotations(&b, annotations);
        });
    }
}

} // namespace
