/*
 * Checks the taper-reblend builder, its progenitor builder and its stage callback, and in part the
 * tweak-reblend builder, by comparing tags and recorded host calls with tables. While the
 * modelling runs, the stage decides which sub-builder answers for a progenitor carrier; afterwards
 * the main builder runs the blend, then the taper, then its own records. Start creates the
 * progenitor builder, hands it to the main builder and sets up the sub-builders, and Stop takes
 * them down in reverse. Callback blocks are counted, because a block may belong to the kernel's
 * list or to the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/TagBldrTaper.h"
#include "builders/facemod/TagBldrTaperReblend.h"
#include "builders/facemod/TagBldrTweakReblend.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "testkit/CallText.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;

// The reblend builders collect reversed marks on the face, so the combiner leaves both names there.
class Reblend : public BlendTest {
public:
    void SetUp() override {
        BlendTest::SetUp();
        host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
    }
    // The builders hold pointers to names kept in the block, so they have to go before the base
    // class takes down its state.
    void TearDown() override {
        Stop();
        BlendTest::TearDown();
    }
    // The builder with its sub-builders, before the operation.
    void Start() {
        // Stopping first lets a test call Start more than once without losing an earlier pair. The
        // progenitor builder comes next because the main builder's constructor takes it, and the
        // sub-builders come last because the main builder creates them.
        Stop();
        progenitors = TQxTagBldrTaperReblend::CreateProgenitorBldr(&block->names);
        builder = std::make_unique<TQxTagBldrTaperReblend>(2, OurFeature(), &block->names, progenitors);
        builder->SetNamingVersion(9);
        builder->InitializeSubFeatureUtilities(2, 0, OurFeature(), &blendNames, &taperNames, 0u, nullptr);
    }
    // The builder goes first (it may still reach its progenitor builder), then that one.
    void Stop() {
        builder.reset();
        if (progenitors == nullptr) return;
        // Who frees the progenitor builder depends on whether it was registered. A registered one
        // must leave the kernel's list as it is deleted, or the list would keep a dangling
        // pointer; one that was not registered is deleted directly.
        if (get_attrib_tag_callbacks_list().contains(progenitors))
            KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(progenitors);
        else
            delete progenitors;
        // Cleared so that the Stop in TearDown does not delete it a second time after a test or
        // Start has called Stop.
        progenitors = nullptr;
    }
    void* ReblendRecord(FACE* face) { return RecordOf<ReblendProgenitor>(face, 0, {}, {}); }

    TQxMapNameBuilder blendNames, taperNames;
    TQxProgenitorBldrTaperReblend* progenitors = nullptr;
    std::unique_ptr<TQxTagBldrTaperReblend> builder;
};

TEST_F(Reblend, TheProgenitorBuilderAsksTheSubBuilderOfTheStage) {
    struct Case {
        TaperReblendComputeStage stage;
        bool subBuilders;
        bool taperCarrier, blendCarrier;
    };
    const std::vector<Case> cases = {
        {eTaperReblendNoStage, true, false, false},          {eTaperReblendTaperStage, true, true, false},
        {eTaperReblendIntermediateStage, true, false, false}, {eTaperReblendBlendStage, true, false, true},
        {eTaperReblendTaperStage, false, false, false},      {eTaperReblendBlendStage, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.subBuilders ? "" : ", no sub-builders"));
        Fresh();
        // Both name maps know the face, so either sub-builder could answer. The class of the
        // carrier then tells which one did: a taper-name carrier for the taper, an embedded-name
        // carrier for the blend.
        taperNames.names[InFace(0)] = blendNames.names[InFace(0)] = N(11);
        // A separate progenitor builder is tested so that the rounds without sub-builders can
        // leave it bare. In the other rounds it borrows the sub-builders that Start made, which
        // still belong to the main builder.
        TQxProgenitorBldrTaperReblend own(&block->names);
        if (c.subBuilders) {
            Start();
            own.SetSubProgenitorBuilders(builder->TaperProgenitorBuilder(), builder->BlendProgenitorBuilder());
            EXPECT_EQ(progenitors->TaperProgenitorBuilder(), builder->TaperProgenitorBuilder());
        }
        TQxTagBldrTaperReblend::s_SetComputeStage(&own, c.stage);
        // A missing progenitor builder must be accepted; this call passes if it returns.
        TQxTagBldrTaperReblend::s_SetComputeStage(nullptr, c.stage);
        ATTRIB_TAG* made = nullptr;
        Made([&] { made = own.make_progenitor_tag(InFace(0)); });
        EXPECT_EQ(TQxAttribTagTaperName::is_this(made), c.taperCarrier);
        EXPECT_EQ(TQxAttribTagEmbeddedName::is_this(made), c.blendCarrier);
        if (made != nullptr) {
            EXPECT_EQ(made->owner(), InFace(0));
        }
    }
}

TEST_F(Reblend, TheStageCallbackTellsTheApplication) {
    // Just an address to recognise: the callback must hand this same pointer back in the recorded
    // calls.
    int context = 0;
    using tqx_testkit::ArgumentsText;
    auto set = [&](TaperReblendComputeStage s) {
        return TQxCallRecorder::Call{"SetComputeStage", ArgumentsText(static_cast<void*>(&context), s)};
    };
    auto process = [&](TaperReblendComputeStage s) {
        return TQxCallRecorder::Call{"ProcessSubFeatures", ArgumentsText(static_cast<void*>(&context), s)};
    };
    struct Case {
        const char* name;
        bool start;
        int stage;
        bool withContext;
        std::vector<TQxCallRecorder::Call> calls;
    };
    // Starting a stage sets it: 0 is the taper, 1 the intermediate stage, 2 the blend, and 3 is
    // unknown and makes no call. Ending one first resets to no stage and then processes the
    // sub-features of the stage that ended, so end 2 gives a reset followed by the blend. An
    // unknown number such as 5 or -1 still resets but processes nothing. Without a context nothing
    // is called.
    const std::vector<Case> cases = {
        {"start 0", true, 0, true, {set(eTaperReblendTaperStage)}},
        {"start 1", true, 1, true, {set(eTaperReblendIntermediateStage)}},
        {"start 2", true, 2, true, {set(eTaperReblendBlendStage)}},
        {"start 3", true, 3, true, {}},
        {"end 0", false, 0, true, {set(eTaperReblendNoStage), process(eTaperReblendTaperStage)}},
        {"end 1", false, 1, true, {set(eTaperReblendNoStage), process(eTaperReblendIntermediateStage)}},
        {"end 2", false, 2, true, {set(eTaperReblendNoStage), process(eTaperReblendBlendStage)}},
        {"end 5", false, 5, true, {set(eTaperReblendNoStage)}},
        {"end -1", false, -1, true, {set(eTaperReblendNoStage)}},
        {"start without a context", true, 0, false, {}},
        {"end without a context", false, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB* cb =
            TQxTagBldrTaperReblend::CreateTQxTaperReblendComputeStage(c.withContext ? &context : nullptr);
        ASSERT_NE(cb, nullptr);
        host->ClearCalls();
        // As the kernel calls it.
        if (c.start) cb->start_stage(c.stage);
        else cb->end_stage(c.stage);
        std::vector<TQxCallRecorder::Call> calls;
        for (const auto& call : host->Calls())
            if (call.operation == "SetComputeStage" || call.operation == "ProcessSubFeatures") calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
        TQxTagBldrTaperReblend::DeleteTQxTaperReblendComputeStage(cb);
    }
}

TEST_F(Reblend, StageCallbacksAreMadeAndDeletedByClass) {
    const std::int64_t before = KRV::live_callback_blocks();
    // With allocation made to fail, both factories must answer null instead of throwing.
    KRV::test_fail_callback_allocation(true);
    EXPECT_EQ(TQxTagBldrTaperReblend::CreateTQxTaperReblendComputeStage(nullptr), nullptr);
    EXPECT_EQ(TQxTagBldrTaperReblend::CreateProgenitorBldr(nullptr), nullptr);
    KRV::test_fail_callback_allocation(false);
    // This object is of the kernel's base class, not the one the factory makes. The delete
    // function must leave it alone, so the live count stays one higher until the plain delete
    // below.
    auto* other = new ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB;
    TQxTagBldrTaperReblend::DeleteTQxTaperReblendComputeStage(other);
    TQxTagBldrTaperReblend::DeleteTQxTaperReblendComputeStage(nullptr);
    EXPECT_EQ(KRV::live_callback_blocks(), before + 1) << "a callback of another class stays";
    delete other;
    TQxTagBldrTaperReblend::DeleteTQxTaperReblendComputeStage(
        TQxTagBldrTaperReblend::CreateTQxTaperReblendComputeStage(nullptr));
    EXPECT_EQ(KRV::live_callback_blocks(), before);
}

TEST_F(Reblend, TaperReblendRunsBlendThenTaperThenMarksEachRecord) {
    Start();
    // The sub-builders get their own name maps, and these are the names those maps will report as
    // used. They must be passed on to block->names, 501 after the blend and 601 after the taper,
    // so the position of those two calls shows when each sub-builder finished.
    blendNames.reported = {N(501)};
    taperNames.reported = {N(601)};
    // The blend: the chamfer from two input faces. The taper: the front face tilted about
    // an edge carrier. The reblend: the top face, tracked and named, with two records.
    Record(Chamfer(), 1, {}, {Carrier(InFace(0), 11), Carrier(InFace(1), 12)});
    ATTRIB_TAG* edge = nullptr;
    Made([&] { edge = new TQxAttribTagTaperName(InEdge(0), KRVTQxEmbeddedName(), 21u, nullptr); });
    RecordOf<TaperProgenitor>(block->front, 6, {edge}, {});
    host->SetTaperTracked(block->front, 1);
    host->SetTaperTracked(block->top, 2);
    // Of the faces given records here, the top face is the one that already has a name, so both
    // combiner calls expected below come from its two reblend records. The chamfer and the front
    // face get their tags without the combiner.
    TQxNameTagAttrib* old = OldName(block->top);
    ReblendRecord(block->top);
    ReblendRecord(block->top);
    host->ClearCalls();
    ASSERT_TRUE(TQxTagBldrTaperReblend::s_ProcessAnnotatedEntities(builder.get(), Context()));

    using tqx_testkit::ArgumentsText;
    auto used = [](TQxMapNameBuilder* names, std::uint32_t n) {
        return TQxCallRecorder::Call{"AddUsedName", ArgumentsText(static_cast<void*>(names), N(n))};
    };
    // The order of the two kinds of call is what counts, so the combiner's arguments are blanked
    // while those of AddUsedName are kept to tell the maps apart.
    std::vector<TQxCallRecorder::Call> calls;
    for (const auto& call : host->Calls())
        if (call.operation == "AddUsedName" || call.operation == "AttributeCombinerProcessAttributes")
            calls.push_back(call.operation == "AddUsedName" ? call : TQxCallRecorder::Call{call.operation, ""});
    const TQxCallRecorder::Call combined{"AttributeCombinerProcessAttributes", ""};
    EXPECT_EQ(calls, (std::vector<TQxCallRecorder::Call>{used(&blendNames, 11), used(&blendNames, 12),
                                                          used(&block->names, 501), used(&taperNames, 21),
                                                          used(&block->names, 601), combined, combined}));
    EXPECT_EQ(Ours<TQxBlendTagAttrib>(Chamfer()).size(), 1u);
    EXPECT_EQ(Ours<TQxTweakTagAttrib>(block->front).size(), 1u);
    // With the combiner leaving both names, the two records add a tag each instead of folding into
    // one.
    EXPECT_EQ(Ours<TQxTaperReblendTagAttrib>(block->top).size(), 2u);
    EXPECT_EQ(host->MergeCalls().front().first, old);
    EXPECT_EQ(tqx_testkit::TagsOf<TQxFeatureTagAttrib>(block->top, OurFeature()).size(), 2u);
    EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
}

TEST_F(Reblend, SubBuildersGetTheNamingVersionAndAreFreedOnce) {
    // Two chamfer records of single edge carriers: the blend merges the second tag into the
    // first through the host, with the naming version the reblend was given.
    Start();
    // Start gave the builder 9 and then set up the sub-builders, so finding 12 in the merges
    // proves that a later change still reaches the blend.
    builder->SetNamingVersion(12);
    Record(Chamfer(), 1, {}, {Carrier(InEdge(0), 21)});
    Record(Chamfer(), 1, {}, {Carrier(InEdge(1), 22)});
    ASSERT_TRUE(TQxTagBldrTaperReblend::s_ProcessAnnotatedEntities(builder.get(), Context()));
    // Without this the loop over the merges would pass even if there were none.
    ASSERT_FALSE(host->FaceMerges().empty());
    for (const TQxFaceMergeCall& m : host->FaceMerges()) EXPECT_EQ(m.namingVersion, 12u);

    // One sub progenitor builder handed to the kernel, one not: each goes once.
    const std::int64_t before = KRV::live_callback_blocks();
    // The blend's progenitor builder is now in the kernel's list and the taper's is not.
    // Initialising again has to free both by their different routes and create two new ones, so
    // the live count comes out unchanged. Freeing one twice or leaving one behind would show in
    // that count.
    TQxTagBldrTaperReblend::SetAttribTagCallbacks(builder->BlendProgenitorBuilder());
    TQxTagBldrTaperReblend::SetAttribTagCallbacks(progenitors);
    builder->InitializeSubFeatureUtilities(2, 0, OurFeature(), &blendNames, &taperNames, 0u, nullptr);
    EXPECT_EQ(KRV::live_callback_blocks(), before) << "the earlier sub progenitor builders went";
    EXPECT_FALSE(get_attrib_tag_callbacks_list().contains(builder->BlendProgenitorBuilder()));
    // This time the taper's is the registered one, so both routes are used again when the main
    // builder goes, and the count falls by two. The reblend progenitor builder outlives it and
    // must drop its pointers to the freed pair.
    TQxTagBldrTaperReblend::SetAttribTagCallbacks(builder->TaperProgenitorBuilder());
    builder.reset();
    EXPECT_EQ(KRV::live_callback_blocks(), before - 2);
    EXPECT_EQ(progenitors->TaperProgenitorBuilder(), nullptr) << "the registered reblend builder forgets them";
    EXPECT_EQ(progenitors->BlendProgenitorBuilder(), nullptr);
    TQxTagBldrTaperReblend::ClearAndDeleteAttribTagCallbacks(progenitors);
    // It has just been deleted through the kernel's list, so Stop must not find it again.
    progenitors = nullptr;
}

TEST_F(Reblend, AFailingKernelCallLeavesNamesAndTable) {
    struct Case {
        const char* name;
        std::function<std::function<bool()>(Reblend&)> arrange;
    };
    const std::vector<Case> cases = {
        {"taper reblend",
         [](Reblend& t) -> std::function<bool()> {
             t.Start();
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(0), 21)});
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InEdge(1), 22)});
             t.host->SetTaperTracked(t.block->top, 2);
             t.OldName(t.block->top);
             t.Made([&] { new TQxMatchedAttrib(t.block->top, EarlierFeature(), N(5), true); });
             t.ReblendRecord(t.block->top);
             t.ReblendRecord(t.block->top);
             // A plain pointer is enough, since the fixture owns this builder and keeps it beyond
             // the passes.
             TQxTagBldrTaperReblend* b = t.builder.get();
             const void* context = t.Context();
             return [b, context] { return TQxTagBldrTaperReblend::s_ProcessAnnotatedEntities(b, context); };
         }},
        {"tweak reblend",
         [](Reblend& t) -> std::function<bool()> {
             t.Record(t.Chamfer(), 1, {}, {t.Carrier(t.InFace(0), 11), t.Carrier(t.InFace(1), 12)});
             for (FACE* f : {t.block->top, t.block->front}) {
                 t.host->SetTaperTracked(f, 2);
                 t.OldName(f);
             }
             t.Made([&] { new TQxReversedFaceTagAttrib(t.block->front, OurFeature(), true); });
             t.RecordOf<TweakProgenitor>(t.block->top, 0, {}, {}, {0});
             t.RecordOf<TweakProgenitor>(t.block->front, 0, {}, {}, {1});
             // Shared ownership keeps this builder alive after the arranging function returns, and
             // std::function needs a callable that can be copied, which rules out a unique_ptr
             // capture.
             auto b = std::make_shared<TQxTagBldrTweakReblend>(2, OurFeature(), &t.block->names);
             const void* context = t.Context();
             return [b, context] { return TQxTagBldrTweakReblend::s_ProcessAnnotatedEntities(b.get(), context); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Set again after Fresh, so that these cases do not rely on the mode from SetUp lasting
        // through it.
        host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
        const std::function<bool()> pass = c.arrange(*this);
        bench_test::ExpectFailedPassesChangeNothing(*host, Roots(), pass);
    }
}

// ---- the face step both reblend builders share

TEST_F(Reblend, ProcessFaceByReversedTrackedNamedAndOwnReversedMark) {
    struct Case {
        bool reversed, tracked, named, ownReversed;
        // What the face holds afterwards.
        std::size_t reblendTags, combinerCalls, featureTags, ownReversedTags;
        bool dependency, matchedLeft;
    };
    // The first four rows are unreversed faces. A tracked one gets a reblend tag and loses its
    // matched attribute, and if it is named the tag is combined and a feature tag added. An
    // untracked one gets no tag: a named face takes a dependency instead, an unnamed one nothing,
    // and both keep the matched attribute.
    const std::vector<Case> cases = {
        {false, true, true, false, 1, 1, 1, 0, false, false},
        {false, true, false, false, 1, 0, 0, 0, false, false},
        {false, false, true, false, 0, 0, 0, 0, true, true},
        {false, false, false, false, 0, 0, 0, 0, false, true},
        {true, true, true, true, 0, 0, 0, 0, false, false},
        {true, true, true, false, 0, 1, 1, 1, false, false},
        {true, false, true, true, 0, 0, 0, 0, false, true},
        {true, false, true, false, 0, 1, 0, 1, false, true},
        {true, true, false, false, 0, 0, 0, 0, false, true},
    };
    struct Builder {
        const char* name;
        std::function<void(Reblend&, bool, FACE*)> run;
        std::function<std::size_t(Reblend&, FACE*)> reblendTags;
    };
    const std::vector<Builder> builders = {
        {"taper reblend",
         [](Reblend& t, bool reversed, FACE* face) {
             // There is no progenitor builder and no sub-builders are set up, so the face step has
             // to work without them.
             TQxTagBldrTaperReblend b(2, OurFeature(), &t.block->names, nullptr);
             t.Made([&] { b.ProcessFace(reversed, face); });
         },
         [](Reblend& t, FACE* f) { return t.Ours<TQxTaperReblendTagAttrib>(f).size(); }},
        {"tweak reblend",
         [](Reblend& t, bool reversed, FACE* face) {
             TQxTagBldrTweakReblend b(2, OurFeature(), &t.block->names);
             t.Made([&] { b.ProcessFace(reversed, face); });
         },
         [](Reblend& t, FACE* f) { return t.Ours<TQxTweakReblendTagAttrib>(f).size(); }},
    };
    for (const Builder& b : builders)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(b.name) + (c.reversed ? ", reversed" : "") + (c.tracked ? ", tracked" : "") +
                         (c.named ? ", named" : "") + (c.ownReversed ? ", own reversed mark" : ""));
            Fresh();
            host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
            FACE* face = block->top;
            if (c.tracked) host->SetTaperTracked(face, 1);
            if (c.named) OldName(face);
            Made([&] {
                if (c.ownReversed) new TQxReversedFaceTagAttrib(face, OurFeature(), true);
                // Another feature's reversed mark, first in the chain, is passed by.
                if (c.named) new TQxReversedFaceTagAttrib(face, EarlierFeature(), true);
                // Present in each row, so a missing matched attribute afterwards is the work of
                // the face step.
                new TQxMatchedAttrib(face, EarlierFeature(), N(5), true);
            });
            b.run(*this, c.reversed, face);
            // The reversed rows turn on this feature's own mark. If it is there it is removed,
            // with no combiner call; if not, one is made and combined. Tracking adds a feature tag
            // in the second case and clears the matched attribute in both. A reversed face without
            // a name is left as it was, even when tracked.
            EXPECT_EQ(b.reblendTags(*this, face), c.reblendTags);
            EXPECT_EQ(host->MergeCalls().size(), c.combinerCalls);
            EXPECT_EQ(tqx_testkit::TagsOf<TQxFeatureTagAttrib>(face, OurFeature()).size(), c.featureTags);
            // Ours filters by feature, so the earlier feature's mark that named faces carry is not
            // counted here.
            const auto reversedTags = Ours<TQxReversedFaceTagAttrib>(face);
            EXPECT_EQ(reversedTags.size(), c.ownReversedTags);
            if (!reversedTags.empty()) {
                EXPECT_TRUE(reversedTags.front()->IsReversed());
            }
            EXPECT_EQ(TagUtil::GetFDA(face) != nullptr, c.dependency);
            EXPECT_EQ(TQxMatchedAttrib::FindLeafOn(face) != nullptr, c.matchedLeft);
            EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
        }
}

} // namespace
