/*
 * Covers three jobs of the mold and run-off builders on the block: making carriers that hold an
 * entity's name, stepping through annotated entities, and marking core or cavity faces. The first
 * must refuse coedges and missing names, the second must change nothing, and the third must touch
 * only faces that already have a name. The last test makes a kernel call fail to show that faces
 * are handled independently.
 */
#include <gtest/gtest.h>

#include <memory>

#include "builders/facemod/TagBldrMold.h"
#include "builders/facemod/TagBldrRunOff.h"
#include "platform/kernel/KernelError.h"
#include "tests/builders/facemod/TagBldrMoldFixture.h"

namespace {

using namespace faceedit_test;

TEST_F(FaceEditTest, MoldCarriersNameAnyKindButACoedge) {
    struct Case {
        const char* what;
        ENTITY* entity;
        std::uint32_t name;
        bool withBuilder;
        bool made;
    };
    const Case cases[] = {
        {"a named face", faces[0], 77, true, true},
        {"a named edge", edges[0], 77, true, true},
        {"a named vertex", vertices[0], 77, true, true},
        {"a named body", body, 77, true, true},
        {"a coedge", edges[0]->coedge(), 77, true, false},
        {"name 0", faces[0], 0, true, false},
        {"no name builder", faces[0], 77, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The name goes into the name builder's table for this entity, so a case with name 0 has
        // an entry that holds no usable name.
        names.names[c.entity] = N(c.name);
        // Without a name builder there is nowhere to look up 77, and the result must be null
        // rather than an error.
        std::unique_ptr<TQxProgenitorBldrMold> builder(TQxTagBldrMold::CreateProgenitorBldr(c.withBuilder ? &names : nullptr));
        ATTRIB_TAG* made = nullptr;
        Made([&] { made = builder->make_progenitor_tag(c.entity); });
        ASSERT_EQ(made != nullptr, c.made);
        if (made == nullptr) continue;
        ASSERT_TRUE(TQxAttribTagEmbeddedName::is_this(made));
        EXPECT_EQ(made->owner(), c.entity);
        // Comparing with 77 suits each case that gets this far, since the one with name 0 has
        // already left the loop.
        EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(made)->fields().m_name, N(77));
        // The copy request is the blend's: a copy of a face's, edge's or vertex's own carrier.
        if (c.entity == body) continue;
        ATTRIB_TAG* copy = nullptr;
        Made([&] { copy = builder->copy_progenitor_tag(c.entity); });
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(static_cast<TQxAttribTagEmbeddedName*>(copy)->fields().m_name, N(77));
        // The copy is a separate attribute from the carrier and is removed here so that it does
        // not stay on the entity.
        Made([&] { copy->lose(); });
    }
}

// The mold's and the run-off's progenitor-path steps read what the host gives and name nothing.
TEST_F(FaceEditTest, MoldAndRunOffStepsAttachNothing) {
    OldName(faces[0]);
    // Both a face and an edge get a record, so the steps have something to read and the later
    // count can tell the two kinds apart.
    RecordOf<TaperProgenitor>(faces[0], 6, {}, {});
    RecordOf<TaperProgenitor>(edges[0], 6, {}, {});
    const TQxNameSnapshot before = Snapshot();
    TQxTagBldrMold mold(0, OurFeature(), &names);
    TQxTagBldrRunOffSurface runOff(0, OurFeature());
    for (KRVTQxTagBuilder* b : {static_cast<KRVTQxTagBuilder*>(&mold), static_cast<KRVTQxTagBuilder*>(&runOff)}) {
        // Calls are counted for each builder alone; after the loop the host holds only those of
        // the run-off, which ran last.
        host->ClearCalls();
        EXPECT_TRUE(KRVTQxTagBuilder::s_ProcessAnnotatedEntities(b, Context()));
        EXPECT_EQ(TQxSnapshotDifference(before, Snapshot()), "");
        // Shows that the step did reach the host, so an unchanged snapshot does not come from a
        // pass that stopped early.
        EXPECT_EQ(host->CallCount("GetAnnotatedEntities"), 1u);
    }
    // The run-off asks for the faces' records only.
    EXPECT_EQ(host->CallCount("GetProgenitors"), 1u);
    EXPECT_TRUE(host->MergeCalls().empty());
}

TEST_F(FaceEditTest, CoreAndCavityFacesGetMoldTagsOnNamedFacesOnly) {
    for (bool core : {true, false}) {
        SCOPED_TRACE(core ? "core" : "cavity");
        Fresh();
        // Two named faces that are not neighbours in the list, with unnamed ones between and after
        // them, show that unnamed faces are skipped without ending the pass.
        TQxNameTagAttrib* first = OldName(faces[0]);
        TQxNameTagAttrib* second = OldName(faces[3]);
        TQxTagBldrMold::s_TagCoreCavity(core, body, OurFeature());
        for (FACE* f : faces) {
            const bool named = f == faces[0] || f == faces[3];
            const std::vector<TQxMoldTagAttrib*> marks = Marks<TQxMoldTagAttrib>(f);
            ASSERT_EQ(marks.size(), named ? 1u : 0u);
            EXPECT_EQ(FeatureTags(f), named ? 1u : 0u);
            if (!named) continue;
            // The same call gives type 1 for the core and 2 for the cavity, and leaves both name
            // lists empty.
            EXPECT_EQ(marks[0]->GetMoldType(), core ? 1u : 2u);
            EXPECT_TRUE(marks[0]->GetPrimary().empty() && marks[0]->GetSecondary().empty());
        }
        ASSERT_EQ(host->MergeCalls().size(), 2u);
        // One merge for each named face, in face order, each made with the name tag the face
        // already had.
        EXPECT_EQ(host->MergeCalls()[0].first, first);
        EXPECT_EQ(host->MergeCalls()[1].first, second);
        EXPECT_EQ(TableMismatch(), "");
    }
    // A null body must simply return.
    TQxTagBldrMold::s_TagCoreCavity(true, nullptr, OurFeature());
}

TEST_F(FaceEditTest, CoreCavityKernelErrorOnOneFaceLeavesTheNextTagged) {
    OldName(faces[0]);
    OldName(faces[1]);
    // The faces listed without a kernel query, so the first face's bracket meets the failure.
    host->AnswerFor("get_all_faces", body, std::vector<FACE*>(faces.begin(), faces.end()));
    // Only the next kernel call fails. It falls in the work on faces[0], so that face must end
    // with neither mark nor feature tag, while faces[1] gets both.
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    TQxTagBldrMold::s_TagCoreCavity(true, body, OurFeature());
    EXPECT_TRUE(Marks<TQxMoldTagAttrib>(faces[0]).empty());
    EXPECT_EQ(FeatureTags(faces[0]), 0u);
    EXPECT_EQ(Marks<TQxMoldTagAttrib>(faces[1]).size(), 1u);
    EXPECT_EQ(FeatureTags(faces[1]), 1u);
    // The tables must still agree after the failed face, so its undone work may leave no entry
    // behind.
    EXPECT_EQ(TableMismatch(), "");
}

} // namespace
