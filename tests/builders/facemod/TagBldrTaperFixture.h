#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/TagBldrTaper.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"
#include "testkit/FaceModBench.h"
#include "testkit/ModelNames.h"
#include "testkit/NameTable.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/builders/BenchTest.h"
#include "tests/builders/facemod/FaceModStepFixture.h"

namespace taper_test {

inline const KRVTQxFeatureIdentifier& OurFeature() {
    static const KRVTQxFeatureIdentifier f = tqx_testkit::Id({{8, 1}});
    return f;
}
using facemod_test::EarlierFeature;
using facemod_test::N;
using facemod_test::Names;

// A tweak id as (kind, edge name, edge version, face name, plane number, side).
using IdParts = std::tuple<std::uint32_t, std::uint32_t, std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
inline IdParts PartsOf(const KRVTQxTweakProgenitorId& id) {
    return {id.GetFixedEntityType(), id.GetEdgeName().NameCookie(), id.GetEdgeVersion(), id.GetFaceName().NameCookie(),
            id.GetPlaneNodeId(), id.GetPartingLineSide()};
}

// The unit block on the face-modification host with its side faces tracked under the
// indexes of their bottom edges, names for all its topology (faces 11 to 16, edges 21 to
// 32, vertices 41 to 48 in the kernel's order), the combiner in nest mode, and a
// modelling step for the taper's annotations and records. Each case may start over.
class TaperTest : public facemod_test::FaceModStepTest {
public:
    void SetUp() override {
        FaceModStepTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        step.reset();
        shadows.reset();
        FaceModStepTest::TearDown();
    }
    void Fresh() {
        step.reset();
        shadows.reset();
        KRV::api_bracket([&] {
            for (FACE* f : faces) RemoveAll(f);
            for (EDGE* e : edges) RemoveAll(e);
            for (VERTEX* v : vertices) RemoveAll(v);
        });
        TagUtil::delete_tag_callbacks();
        host = new TQxFaceModHost;
        host->SetCombinerMode(TQxCombinerMode::eNest);
        host->SetEdgesUnderFaceKind(true);
        TagUtil::set_tag_callbacks(host);
        sides = std::make_unique<TQxTaperSides>(body);
        sides->Track(*host);
        names = TQxMapNameBuilder();
        for (std::size_t i = 0; i < faces.size(); ++i) names.names[faces[i]] = N(std::uint32_t(11 + i));
        for (std::size_t i = 0; i < edges.size(); ++i) names.names[edges[i]] = N(std::uint32_t(21 + i));
        for (std::size_t i = 0; i < vertices.size(); ++i) names.names[vertices[i]] = N(std::uint32_t(41 + i));
        step = std::make_unique<KRV::modelling_step>();
        annotated.clear();
    }
    // The shadow faces of a source face at the middles, named: the source 70, shadow i 71 + i.
    void MakeShadows(const std::vector<std::pair<double, double>>& middles) {
        shadows = std::make_unique<TQxShadowFaces>(middles);
        names.names[shadows->source] = N(70);
        for (std::size_t i = 0; i < shadows->shadows.size(); ++i) names.names[shadows->shadows[i]] = N(std::uint32_t(71 + i));
    }
    static void RemoveAll(ENTITY* e) {
        std::vector<ATTRIB*> all;
        for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next()) all.push_back(a);
        for (ATTRIB* a : all)
            if (!a->is_lost() && a->owner() == e) a->lose();
    }
    ATTRIB_TAG* TaperCarrier(ENTITY* e, std::uint32_t name, std::uint32_t number, ENTITY* entity) {
        ATTRIB_TAG* c = nullptr;
        Made([&] { c = new TQxAttribTagTaperName(e, N(name), number, entity); });
        return c;
    }
    // A taper record on the entity: carriers (edge, silhouette face), vent list.
    void* Record(ENTITY* entity, std::int32_t code, std::vector<ENTITY*> carriers = {}, std::vector<ENTITY*> list = {}) {
        return RecordOf<TaperProgenitor>(entity, code, std::move(carriers), std::move(list));
    }
    // An earlier feature's name on the entity.
    TQxNameTagAttrib* OldName(ENTITY* e, std::uint32_t name = 90) {
        TQxNameTagAttrib* t = nullptr;
        Made([&] { t = new TQxTweakTagAttrib(e, EarlierFeature(), N(name), KRVTQxTweakProgenitorId()); });
        return t;
    }
    template <class T>
    std::vector<T*> Ours(const ENTITY* e) const {
        return tqx_testkit::TagsOf<T>(e, OurFeature());
    }
    bool HasFeatureTag(const ENTITY* e) const { return TQxFeatureTagAttrib::FindOn(e) != nullptr; }
    std::vector<ENTITY*> Roots() const {
        std::vector<ENTITY*> roots = {body};
        if (shadows) roots.push_back(shadows->body);
        return roots;
    }
    std::string TableMismatch() const { return TQxTableMismatch(*host, Roots()); }
    FACE* Side(int i) const { return sides->sides[static_cast<std::size_t>(i)]; }
    EDGE* Bottom(int i) const { return sides->bottoms[static_cast<std::size_t>(i)]; }
    KRVTQxEmbeddedName NameOf(ENTITY* e) { return names.GetEmbeddedName(e); }

    std::unique_ptr<TQxTaperSides> sides;
    std::unique_ptr<TQxShadowFaces> shadows;
    TQxMapNameBuilder names;
};

} // namespace taper_test
