#pragma once

#include <memory>
#include <string>
#include <vector>

#include "attributes/FaceEditTagAttrib.h"
#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "testkit/FailureSweep.h"
#include "tests/builders/facemod/TagBldrTaperFixture.h"

namespace faceedit_test {

using facemod_test::EarlierFeature;
using facemod_test::N;
using facemod_test::Names;
using taper_test::OurFeature;

// The taper bench (the named unit block, side faces tracked, combiner nesting, a
// modelling step) for the face-edit builders, with what their checks read.
class FaceEditTest : public taper_test::TaperTest {
public:
    using TaperTest::body;
    using TaperTest::edges;
    using TaperTest::faces;
    using TaperTest::vertices;
    void TearDown() override {
        done.clear();
        TaperTest::TearDown();
    }
    // A new modelling step for the next pass; the finished one stays until the test ends,
    // so that the host never meets a context it listed for an earlier step.
    void NextStep() {
        done.push_back(std::move(step));
        step = std::make_unique<KRV::modelling_step>();
        annotated.clear();
    }
    // The tags of class T and the feature on the entity and nested under its first name tag.
    template <class T>
    std::vector<T*> Marks(const ENTITY* e, const KRVTQxFeatureIdentifier& feature = OurFeature()) const {
        std::vector<T*> out = tqx_testkit::TagsOf<T>(e, feature);
        if (TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(e))
            for (T* t : tqx_testkit::TagsOf<T>(name, feature)) out.push_back(t);
        return out;
    }
    std::size_t FeatureTags(const ENTITY* e) const { return tqx_testkit::TagsOf<TQxFeatureTagAttrib>(e, OurFeature()).size(); }
    static bool DependsOn(ENTITY* e, std::uint32_t nodeId) {
        const TQxFeatureDependencyAttrib* fda = TagUtil::GetFDA(e);
        return fda != nullptr && fda->GetNodeIds().find_index(nodeId) >= 0;
    }
    TQxNameSnapshot Snapshot() const { return TQxTakeNameSnapshot(*host, Roots()); }

    std::vector<std::unique_ptr<KRV::modelling_step>> done;
};

} // namespace faceedit_test
