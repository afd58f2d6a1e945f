/*
 * Checks the builder that marks tweaked and reblended faces and hands blends to a sub-builder.
 * Each case puts records on a block's face, runs the static processing step over the context, and
 * then reads the tags, the used names and the host's table. The order of the records matters,
 * since the first one that decides settles the face's mark.
 */
#include <gtest/gtest.h>

#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/TagBldrTweakReblend.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "tests/builders/facemod/BlendTestFixture.h"

namespace {

using namespace blend_test;

class TweakReblend : public BlendTest {
public:
    void SetUp() override {
        BlendTest::SetUp();
        // Both tags stay on the face when two meet, so the counts in the tests show each tag that
        // was made.
        host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
    }
    void Tweak(FACE* face, bool reversed) { RecordOf<TweakProgenitor>(face, 0, {}, {}, {reversed ? 1 : 0}); }
    void Reblend(FACE* face) { RecordOf<ReblendProgenitor>(face, 0, {}, {}); }
    // The first name goes on a carrier of input face 0, the second on one of input face 1.
    void BlendOf(FACE* face, std::uint32_t a, std::uint32_t b) {
        Record(face, 1, {}, {Carrier(InFace(0), a), Carrier(InFace(1), b)});
    }
    // The face tracked and named by an earlier feature.
    void Moved(FACE* face) {
        host->SetTaperTracked(face, 1);
        OldName(face);
    }
};

TEST_F(TweakReblend, EachFaceIsMarkedOnceAndBlendedOnce) {
    struct Case {
        const char* name;
        // A pointer to member, because the block it is applied to is made anew for each case.
        FACE* TQxChamferedBlock::*face;
        std::vector<int> records; // 0 tweak, 1 turned-over tweak, 2 reblend, 3 and 4 blends
        std::size_t tweakTags, reversedTags, blendTags;
    };
    const std::vector<Case> cases = {
        {"the first tweak decides, a later reblend passes", &TQxChamferedBlock::top, {0, 1, 2}, 1, 0, 0},
        {"the first turned over", &TQxChamferedBlock::left, {1, 0}, 0, 1, 0},
        {"a reblend first, the turned-over tweak after it decides", &TQxChamferedBlock::front, {2, 1}, 0, 1, 0},
        {"two reblends mark once", &TQxChamferedBlock::right, {2, 2}, 1, 0, 0},
        {"the first blend goes to the face step, which reads both", &TQxChamferedBlock::chamfer, {3, 4, 2}, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Set again after Fresh(), since the tag counts below rely on this mode.
        host->SetCombinerMode(TQxCombinerMode::eLeaveBoth);
        FACE* face = (*block).*c.face;
        Moved(face);
        for (int r : c.records) {
            if (r <= 1) Tweak(face, r == 1);
            else if (r == 2) Reblend(face);
            else BlendOf(face, r == 3 ? 12 : 11, r == 3 ? 14 : 13);
        }
        TQxTagBldrTweakReblend builder(2, OurFeature(), &block->names);
        builder.SetNamingVersion(4);
        ASSERT_TRUE(TQxTagBldrTweakReblend::s_ProcessAnnotatedEntities(&builder, Context()));
        EXPECT_EQ(Ours<TQxTweakReblendTagAttrib>(face).size(), c.tweakTags);
        EXPECT_EQ(Ours<TQxReversedFaceTagAttrib>(face).size(), c.reversedTags);
        EXPECT_EQ(Ours<TQxBlendTagAttrib>(face).size(), c.blendTags);
        EXPECT_EQ(Used(), c.blendTags > 0 ? (Names{N(11), N(12), N(13), N(14)}) : Names{});
        ASSERT_NE(builder.BlendSubBuilder(), nullptr);
        // The version was set on the outer builder only, so it has to be passed on to the
        // sub-builder.
        EXPECT_EQ(builder.BlendSubBuilder()->GetNamingVersion(), 4u);
        EXPECT_EQ(host->TableDifference(TQxRegisteredNames(Roots())), "");
    }
}

TEST_F(TweakReblend, EachPassHasItsOwnBlendSubBuilder) {
    // Run twice, then the destructor: the leak checker sees every sub-builder freed.
    BlendOf(Chamfer(), 11, 12);
    // The caller owns this builder and deletes it at the end of the test.
    auto* progenitors = TQxTagBldrTweakReblend::CreateProgenitorBldr(&block->names);
    ASSERT_NE(progenitors, nullptr);
    {
        TQxTagBldrTweakReblend builder(2, OurFeature(), &block->names);
        ASSERT_TRUE(TQxTagBldrTweakReblend::s_ProcessAnnotatedEntities(&builder, Context()));
        ASSERT_TRUE(TQxTagBldrTweakReblend::s_ProcessAnnotatedEntities(&builder, Context()));
        // One tag from each pass: the second run adds its own and does not replace the first.
        EXPECT_EQ(Ours<TQxBlendTagAttrib>(Chamfer()).size(), 2u);
    }
    // Its progenitor builder is a blend's: a named input face gets the blend's carrier.
    ATTRIB_TAG* made = nullptr;
    Made([&] { made = progenitors->make_progenitor_tag(InFace(2)); });
    EXPECT_TRUE(TQxAttribTagEmbeddedName::is_this(made));
    delete progenitors;
}

} // namespace
