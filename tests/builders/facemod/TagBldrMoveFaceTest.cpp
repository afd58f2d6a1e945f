/*
 * Runs the move-face builder over taper records planted on the faces of a test body and checks
 * what the pass leaves behind. A test names some faces with OldName, plants records with Moved,
 * runs Pass, then reads the tags on the faces and the merge calls the host recorded. Names must be
 * in place before the pass, because a tag is merged into a name only where the face has one. The
 * outcome turns on two properties of a face: whether it is tracked (the sides) or untracked (top
 * and bottom), and whether it carries a name.
 */
#include <gtest/gtest.h>

#include "attributes/LocalFaceModifierTagAttrib.h"
#include "builders/facemod/TagBldrMoveFace.h"
#include "tests/builders/facemod/TagBldrMoldFixture.h"

namespace {

using namespace faceedit_test;

class MoveFaceTest : public FaceEditTest {
public:
    // The move turned the face over when `reversed`.
    void Moved(ENTITY* face, bool reversed) { RecordOf<TaperProgenitor>(face, 0, {}, {}, {reversed ? 1 : 0}); }
    // The builder lives for one pass, and NextStep runs whether or not the pass succeeded. A test
    // that wants a second pass plants its records again first.
    bool Pass(KRVTQ::KRVHVxTaggingScope scope = 2) {
        TQxTagBldrMoveFace b(scope, OurFeature());
        const bool ok = KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context());
        NextStep();
        return ok;
    }
};

// The pass must return true in these cases too: finding nothing to do is not a failure.
TEST_F(MoveFaceTest, OnlyAFaceWithOneMoveRecordInScopeTwoIsTagged) {
    struct Case {
        const char* what;
        std::function<void(MoveFaceTest&)> records;
        KRVTQ::KRVHVxTaggingScope scope;
    };
    const Case cases[] = {
        {"no record", [](MoveFaceTest&) {}, 2},
        {"two records", [](MoveFaceTest& t) { t.Moved(t.Side(0), false);
                                 t.Moved(t.Side(0), false); }, 2},
        {"a record of another class",
         [](MoveFaceTest& t) { t.RecordOf<TweakProgenitor>(t.Side(0), 0, {}, {}, {0}); }, 2},
        {"scope 1", [](MoveFaceTest& t) { t.Moved(t.Side(0), false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OldName(Side(0));
        c.records(*this);
        // Taken after the name and the records are planted, so the difference covers only what the
        // pass did.
        const TQxNameSnapshot before = Snapshot();
        EXPECT_TRUE(Pass(c.scope));
        EXPECT_EQ(TQxSnapshotDifference(before, Snapshot()), "");
        EXPECT_TRUE(host->MergeCalls().empty());
    }
}

// The four faces cover the combinations of tracked or untracked with named or unnamed. A tracked
// face gets its move tag even without a name, but the merge call and the feature tag need one,
// hence one merge for two move tags.
TEST_F(MoveFaceTest, TrackedFacesGetAMoveTagUntrackedOnesADependency) {
    TQxNameTagAttrib* name = OldName(Side(0));
    OldName(sides->top);
    // Planted before the pass so that its move can be seen: afterwards it must be gone from the
    // face and its feature listed among the dependencies.
    Made([&] { new TQxLocalFaceModifierTagAttrib(sides->top, EarlierFeature()); });
    Moved(Side(0), false);
    Moved(Side(1), false);    // tracked, no name
    Moved(sides->top, false); // untracked, named
    Moved(sides->bottom, false);
    EXPECT_TRUE(Pass());
    ASSERT_EQ(Marks<TQxMoveFaceTagAttrib>(Side(0)).size(), 1u);
    EXPECT_EQ(FeatureTags(Side(0)), 1u);
    ASSERT_EQ(host->MergeCalls().size(), 1u);
    EXPECT_EQ(host->MergeCalls()[0].first, name);
    EXPECT_EQ(Marks<TQxMoveFaceTagAttrib>(Side(1)).size(), 1u);
    EXPECT_EQ(FeatureTags(Side(1)), 0u);
    // Untracked: the modifier migrates into the dependencies, with this feature's.
    EXPECT_TRUE(Marks<TQxMoveFaceTagAttrib>(sides->top).empty());
    EXPECT_EQ(TQxLocalFaceModifierTagAttrib::FindOn(sides->top), nullptr);
    EXPECT_TRUE(DependsOn(sides->top, 3));
    EXPECT_TRUE(DependsOn(sides->top, 8));
    EXPECT_EQ(TagUtil::GetFDA(sides->bottom), nullptr) << "no name: nothing";
    EXPECT_EQ(TableMismatch(), "");
}

// Turning a face over a second time takes the mark off again instead of adding one that says "not
// reversed". Unlike a plain move, a turned face is marked whether or not it is tracked, provided
// it has a name; only the tracked one also gets a feature tag.
TEST_F(MoveFaceTest, TurnedOverTwiceLosesTheFirstMark) {
    host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
    OldName(Side(0));
    OldName(sides->top);
    Moved(Side(0), true);
    Moved(sides->top, true);
    Moved(Side(1), true); // no name: passed by
    EXPECT_TRUE(Pass());
    for (FACE* f : {Side(0), sides->top}) {
        const std::vector<TQxReversedFaceTagAttrib*> marks = Marks<TQxReversedFaceTagAttrib>(f);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_TRUE(marks[0]->IsReversed());
    }
    EXPECT_EQ(FeatureTags(Side(0)), 1u) << "tracked";
    EXPECT_EQ(FeatureTags(sides->top), 0u);
    EXPECT_TRUE(Marks<TQxReversedFaceTagAttrib>(Side(1)).empty());
    EXPECT_EQ(host->MergeCalls().size(), 2u);
    // The second pass removes the mark without a merge, so the count stays at the two merges of
    // the first pass, and the feature tag remains.
    Moved(Side(0), true);
    EXPECT_TRUE(Pass());
    EXPECT_TRUE(Marks<TQxReversedFaceTagAttrib>(Side(0)).empty());
    EXPECT_EQ(FeatureTags(Side(0)), 1u);
    EXPECT_EQ(host->MergeCalls().size(), 2u);
    EXPECT_EQ(TableMismatch(), "");
}

// The search for the mark to remove has to compare features. Taking the first mark on the face
// would delete the earlier feature's and leave ours.
TEST_F(MoveFaceTest, TurnedBackPassesAnEarlierFeaturesMarkFirstOnTheFace) {
    host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
    OldName(Side(0));
    Moved(Side(0), true);
    EXPECT_TRUE(Pass());
    // Attached last, the earlier feature's mark is the first one found on the face.
    Made([&] { new TQxReversedFaceTagAttrib(Side(0), EarlierFeature(), true); });
    Moved(Side(0), true);
    EXPECT_TRUE(Pass());
    EXPECT_TRUE(Marks<TQxReversedFaceTagAttrib>(Side(0)).empty()) << "ours lost";
    EXPECT_EQ(Marks<TQxReversedFaceTagAttrib>(Side(0), EarlierFeature()).size(), 1u) << "the earlier one kept";
    EXPECT_EQ(host->MergeCalls().size(), 1u);
    EXPECT_EQ(TableMismatch(), "");
}

// The three records lead down different paths: a move tag, a reversed mark, and an untracked face
// whose modifier migrates. One builder serves the repeated attempts, so an attempt starts with
// whatever the previous one left in it.
TEST_F(MoveFaceTest, FailedPassesChangeNothing) {
    host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
    OldName(Side(0));
    OldName(Side(2));
    OldName(sides->top);
    Made([&] { new TQxLocalFaceModifierTagAttrib(sides->top, EarlierFeature()); });
    Moved(Side(0), false);
    Moved(Side(2), true);
    Moved(sides->top, false);
    TQxTagBldrMoveFace b(2, OurFeature());
    bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&b, Context()); });
}

} // namespace
