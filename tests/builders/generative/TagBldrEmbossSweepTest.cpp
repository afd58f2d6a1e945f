/*
 * Checks the tags that the emboss sweep builder puts on an extruded square. The fixture names the
 * inputs as a sketch would, then extrudes with the sweep progenitor builder registered, so that
 * the annotations refer to carriers of those names. Pass reads the annotations and writes the
 * tags: rim tags on lateral faces and one bottom tag on the start cap. Each pass is undone before
 * the next scope is tried, so every round starts from the same model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "attributes/EmbossTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/generative/TagBldrEmboss.h"
#include "builders/generative/TagBldrSweep.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ApiBracket.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;

// The extruded square, its inputs named by a sketch and its carriers made by the sweep
// progenitor builder.
class EmbossSweepTest : public HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        square = std::make_unique<TQxExtrudedSquare>();
        // The inputs need their names before the extrusion, since the carriers are made from them
        // while it runs.
        ASSERT_TRUE(KRV::api_bracket([&] { square->TagInputsAsSketch(sketch); }).ok());
        TQxProgenitorBldrSweep* progenitors = TQxTagBldrSweep::CreateProgenitorBldr(&square->names, false);
        ASSERT_NE(progenitors, nullptr);
        TQxTagBldrSweep::SetAttribTagCallbacks(progenitors);
        square->Extrude(*host);
        TQxTagBldrSweep::ClearAndDeleteAttribTagCallbacks(progenitors);
        // A copy annotation names nothing either.
        ASSERT_TRUE(KRV::api_bracket([&] {
            // Links the carrier of profile edge 0 to the end cap; the test then expects the end
            // cap to have no name at all.
            square->annotations.push_back(square->step.annotate<COPY_ANNOTATION>(
                static_cast<ENTITY*>(square->carriers.at(square->profileEdges[0])), static_cast<ENTITY*>(square->endCap)));
        }).ok());
        api_note_state(stream);
    }
    void Release() override { square.reset(); }
    bool Pass(std::uint32_t scope) {
        TQxTagBldrEmbossSweep b(scope, feature, c_bottom);
        return TQxTagBldrEmbossSweep::s_ProcessAnnotations(&b, square->annotations);
    }
    // The input must already have a generated tag, because the result of FindOn is used without a
    // null check.
    const KRVTQxGenTag& SketchTag(const ENTITY* input) const {
        return TQxGenTagAttrib::FindOn(input)->GetGenTag();
    }
    std::vector<ENTITY*> Roots() const { return {square->body, square->profileBody, square->pathBody}; }

    // Handed to the builder and expected back as the kind of the bottom tag.
    static constexpr std::uint32_t c_bottom = 5;
    const KRVTQxFeatureIdentifier sketch = Id(7);
    const KRVTQxFeatureIdentifier feature = Id(9);
    std::unique_ptr<TQxExtrudedSquare> square;
};

TEST_F(EmbossSweepTest, LateralFacesBecomeRimsAndTheStartCapTheBottom) {
    // The scope makes no difference to this builder: all three values must give the same tags.
    for (const std::uint32_t scope : {0u, 1u, 13u}) {
        SCOPED_TRACE(::testing::Message() << "scope " << scope);
        const TQxFailureSweep sweep = ExpectFailedPassesChangeNothing(*host, Roots(), [&] { return Pass(scope); });
        const std::size_t n = square->lateralFaces.size();
        for (std::size_t i = 0; i < n; ++i) {
            // For a square, face 3 takes edge 3 and vertices 3 and 0; the modulo closes the loop.
            // A face therefore expects three rim tags, one for each input.
            SCOPED_TRACE(::testing::Message() << "lateral face " << i);
            // Its edge's lateral annotation, and the vertex annotations it is right and left of.
            const std::vector<const ENTITY*> inputs = {square->profileEdges[i], square->profileVertices[i],
                                                       square->profileVertices[(i + 1) % n]};
            // The profile input's sketch name on the path's number.
            const std::uint32_t path = SketchTag(square->pathEdge).GetProfileNumber();
            std::vector<KRVTQxGenTag> expected;
            for (const ENTITY* input : inputs)
                expected.push_back(Tag(SketchTag(input).GetProfileNumber(), path, SketchTag(input).GetFlags()));
            std::vector<KRVTQxGenTag> got;
            for (TQxEmbossRimFaceTagAttrib* rim : TagsOf<TQxEmbossRimFaceTagAttrib>(square->lateralFaces[i], feature)) {
                got.push_back(rim->GetProgenitorId().ProfileTag());
                // A swept rim has neither a midplace index nor wrapper data, unlike a rim made by
                // thickening, which carries a wrapper position.
                EXPECT_FALSE(rim->GetProgenitorId().GetMidplaceIndex());
                EXPECT_EQ(rim->GetProgenitorId().GetWrapperData(), KRVTQxWrapperDataCutXBend());
            }
            // The order of tags on a face does not matter, so both lists are sorted. Comparing
            // them as lists still catches a missing or doubled tag.
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected);
        }
        const std::vector<TQxEmbossBottomFaceTagAttrib*> bottoms =
            TagsOf<TQxEmbossBottomFaceTagAttrib>(square->startCap, feature);
        // Stops the test here if the count is wrong, because front() on an empty list would be
        // undefined.
        ASSERT_EQ(bottoms.size(), 1u);
        EXPECT_EQ(bottoms.front()->GetProgenitorId().GetKind(), c_bottom);
        EXPECT_EQ(bottoms.front()->GetProgenitorId().GetName(), KRVTQxEmbeddedName());
        // Asked without a feature, so a name from any feature would be counted here, whereas the
        // next check counts this feature's names alone.
        EXPECT_EQ(TagsOf<TQxNameTagAttrib>(square->endCap).size(), 0u);
        EXPECT_EQ(TagsOnEdgesAndVertices<TQxNameTagAttrib>(square->body, feature), 0u);
        EXPECT_EQ(TQxTableMismatch(*host, Roots()), "");
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
    }
}

} // namespace
