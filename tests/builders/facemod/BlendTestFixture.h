#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BlendTagAttrib.h"
#include "builders/facemod/TagBldrBlend.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/ModellingStep.h"
#include "testkit/FaceModBench.h"
#include "testkit/ModelNames.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/builders/BenchTest.h"
#include "tests/builders/facemod/FaceModStepFixture.h"

namespace blend_test {

inline const KRVTQxFeatureIdentifier& OurFeature() {
    static const KRVTQxFeatureIdentifier f = tqx_testkit::Id({{7, 1}});
    return f;
}
using facemod_test::EarlierFeature;
using facemod_test::N;
using facemod_test::Names;

// The chamfered block on the face-modification host, with a modelling step for the
// blend's annotations and records; each case may start over on a fresh block.
class BlendTest : public facemod_test::FaceModStepTest {
public:
    void SetUp() override {
        FaceModStepTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        step.reset();
        block.reset();
        FaceModStepTest::TearDown();
    }
    // A new block and step, and a host without records of earlier cases.
    void Fresh(const TQxChamferOptions& options = {}) { FreshOn(new TQxFaceModHost, options); }
    void FreshOn(TQxFaceModHost* newHost, const TQxChamferOptions& options = {}) {
        step.reset();
        block.reset();
        TagUtil::delete_tag_callbacks();
        host = newHost;
        host->SetEdgesUnderFaceKind(true);
        TagUtil::set_tag_callbacks(host);
        block = std::make_unique<TQxChamferedBlock>(options);
        step = std::make_unique<KRV::modelling_step>();
        annotated.clear();
    }
    // A holder on the input face of a copy of its old name: a tag of feature `oldName`.
    ATTRIB_TAG* Holder(ENTITY* face, std::uint32_t name, std::uint32_t oldName) {
        ATTRIB_TAG* h = nullptr;
        Made([&] {
            auto* old = new TQxEdgeBlendTagAttrib(face, tqx_testkit::Id(oldName), N(oldName));
            auto* copy = dynamic_cast<TQxNameTagAttrib*>(old->CopyNameToEntity(nullptr));
            h = new TQxAttribTag_NameTagAttribCopyHolder(face, N(name), copy);
        });
        return h;
    }
    TQxNameTagAttrib* OldName(FACE* face, std::uint32_t name = 90) {
        TQxNameTagAttrib* t = nullptr;
        Made([&] { t = new TQxEdgeBlendTagAttrib(face, EarlierFeature(), N(name)); });
        return t;
    }
    void* Record(ENTITY* entity, std::int32_t type, std::vector<ENTITY*> secondary, std::vector<ENTITY*> list,
                 std::vector<std::int32_t> numbers = {}) {
        return RecordOf<BlendProgenitor>(entity, type, std::move(secondary), std::move(list), std::move(numbers));
    }
    // The input block's edges and vertices by index, the input faces.
    EDGE* InEdge(int i) const { return block->inputEdges[static_cast<std::size_t>(i)]; }
    VERTEX* InVertex(int i) const { return block->inputVertices[static_cast<std::size_t>(i)]; }
    FACE* InFace(int i) const { return block->inputFaces[static_cast<std::size_t>(i)]; }
    FACE* Chamfer() const { return block->chamfer; }
    std::vector<ENTITY*> Roots() const { return {block->body, block->input}; }

    template <class T>
    std::vector<T*> Ours(const ENTITY* e) const {
        return tqx_testkit::TagsOf<T>(e, OurFeature());
    }

    std::unique_ptr<TQxChamferedBlock> block;
};

} // namespace blend_test
