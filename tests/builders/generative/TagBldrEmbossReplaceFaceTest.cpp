#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/EmbossTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/generative/TagBldrEmboss.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/Queries.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

// A block whose faces a wrap onto a curved face replaced, and the annotations it left:
// face 2 extended onto face 1 through a tag with a low state bit set (first, so that a
// wrong copy would take face 1), face 0 extended onto faces 1 and 3 (unnamed) and 5
// (named), face 4 coming in (it had two names), an edge coming in, and face 5 turned over.
class EmbossReplaceFaceTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        host->SetCombinerMode(TQxCombinerMode::eNest);
        ASSERT_TRUE(KRV::api_bracket([&] { block = KRV::make_block({0, 0, 0}, {1, 1, 1}); }).ok());
        faces = TQxListed<FACE>(block, api_get_faces);
        edge = TQxListed<EDGE>(block, api_get_edges)[0];
        ASSERT_TRUE(KRV::api_bracket([&] {
            for (std::size_t i : {0u, 2u, 4u, 5u}) new TQxBaseTagAttrib(faces[i], earlier, 40 + static_cast<std::uint32_t>(i));
            new TQxGenTagAttrib(faces[4], earlier, Tag(8, 0, 0x4));
            new TQxGenTagAttrib(edge, earlier, Tag(8, 0, 0x2));
            ENTITY* extend = new TQxAttribTagEmbeddedName(faces[0], KRVTQxEmbeddedName(1));
            auto* held = new TQxAttribTagEmbeddedName(faces[2], KRVTQxEmbeddedName(2));
            held->set_state(0x2);
            ENTITY* incoming = new TQxAttribTagEmbeddedName(faces[4], KRVTQxEmbeddedName(3));
            annotations = {
                step.annotate<REPLACE_FACE_EXTEND_ANNO>(static_cast<ENTITY*>(held), static_cast<ENTITY*>(faces[1])),
                step.annotate<REPLACE_FACE_EXTEND_ANNO>(extend,
                                                        static_cast<ENTITY*>(step.list({faces[1], faces[3], faces[5]}))),
                step.annotate<REPLACE_FACE_INCOMING_FACE_ANNO>(incoming, static_cast<ENTITY*>(faces[4])),
                step.annotate<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>(static_cast<ENTITY*>(edge)),
                step.annotate<INTR_ANNO_REVERSED_FACE>(static_cast<ENTITY*>(faces[5])),
            };
        }).ok());
        api_note_state(stream);
    }
    void Release() override {
        step.finish();
        KRV::api_bracket([&] { block->lose(); });
    }
    bool Pass(std::uint32_t stage, std::uint32_t scope) {
        TQxTagBldrEmbossReplaceFace b(scope, stage, feature);
        return TQxTagBldrEmbossReplaceFace::s_ProcessAnnotations(&b, annotations);
    }
    // The reversed tags of this feature under the face's first name.
    std::vector<TQxReversedFaceTagAttrib*> Reversed(std::size_t face) const {
        return TagsOf<TQxReversedFaceTagAttrib>(TQxNameTagAttrib::FindOn(faces[face]), feature);
    }
    std::vector<ENTITY*> Roots() const { return {block}; }

    const KRVTQxFeatureIdentifier earlier = Id(3);
    const KRVTQxFeatureIdentifier feature = Id(9);
    BODY* block = nullptr;
    std::vector<FACE*> faces;
    EDGE* edge = nullptr;
    KRV::modelling_step step;
    std::vector<ENTITY*> annotations;
};

TEST_F(EmbossReplaceFaceTest, StagesOneAndThreeInTheirScopeOnly) {
    for (const std::uint32_t stage : {1u, 2u, 3u})
        for (const std::uint32_t scope : {12u, 1u}) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << ", scope " << scope);
            const bool one = stage == 1 && scope == 12;
            const bool three = stage == 3 && scope == 12;
            // A pass that acts is also run with each of its kernel calls failing.
            if (one || three) {
                ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return Pass(stage, scope); });
            } else {
                ASSERT_TRUE(Pass(stage, scope));
            }

            // The extended face: its name copied onto each unnamed output, one reversed tag
            // (false) per copy combined into it; the named output is passed by.
            for (std::size_t out : {1u, 3u}) {
                const std::vector<TQxBaseTagAttrib*> copied = TagsOf<TQxBaseTagAttrib>(faces[out], earlier);
                ASSERT_EQ(copied.size(), one ? 1u : 0u) << "face " << out;
                if (one) { EXPECT_EQ(copied.front()->GetBaseNumber(), 40u) << "face " << out; }
            }
            const std::vector<TQxBaseTagAttrib*> passedBy = TagsOf<TQxBaseTagAttrib>(faces[5], earlier);
            ASSERT_EQ(passedBy.size(), 1u);
            EXPECT_EQ(passedBy.front()->GetBaseNumber(), 45u);
            ASSERT_EQ(Reversed(0).size(), one ? 2u : 0u);
            for (TQxReversedFaceTagAttrib* r : Reversed(0)) EXPECT_FALSE(r->IsReversed());
            // A source with a low state bit set does nothing.
            EXPECT_EQ(Reversed(2).size(), 0u);
            // The incoming face and edge.
            const std::vector<TQxEmbossBottomFaceTagAttrib*> bottoms = TagsOf<TQxEmbossBottomFaceTagAttrib>(faces[4], feature);
            ASSERT_EQ(bottoms.size(), one ? 1u : 0u);
            if (one) {
                EXPECT_EQ(bottoms.front()->GetProgenitorId().GetKind(), 0u);
                EXPECT_EQ(bottoms.front()->GetProgenitorId().GetName(), KRVTQxEmbeddedName());
            }
            EXPECT_EQ(TagsOf<TQxGenTagAttrib>(faces[4], earlier).size(), one ? 0u : 1u);
            EXPECT_EQ(TagsOf<TQxBaseTagAttrib>(faces[4], earlier).size(), 1u);
            EXPECT_EQ(TagsOf<TQxNameTagAttrib>(edge, earlier).size(), one ? 0u : 1u);
            // The turned-over face.
            ASSERT_EQ(Reversed(5).size(), three ? 1u : 0u);
            if (three) { EXPECT_TRUE(Reversed(5).front()->IsReversed()); }

            EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
            api_note_state(stream);
            if (one || three) { ASSERT_TRUE(api_undo(1, stream).ok()); }
        }
}

TEST_F(EmbossReplaceFaceTest, TwoReversalsCancelAndUndoRestoresTheFlag) {
    ASSERT_TRUE(Pass(3, 12));
    api_note_state(stream);
    ASSERT_EQ(Reversed(5).size(), 1u);
    TQxReversedFaceTagAttrib* reversed = Reversed(5).front();
    EXPECT_TRUE(reversed->IsReversed());

    ASSERT_TRUE(Pass(3, 12));
    api_note_state(stream);
    ASSERT_EQ(Reversed(5).size(), 1u);
    EXPECT_EQ(Reversed(5).front(), reversed);
    EXPECT_FALSE(reversed->IsReversed());

    ASSERT_TRUE(api_undo(1, stream).ok());
    ASSERT_EQ(Reversed(5).size(), 1u);
    EXPECT_TRUE(Reversed(5).front()->IsReversed());
    EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
}

} // namespace
