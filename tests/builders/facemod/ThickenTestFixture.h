#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/ThickenTagAttrib.h"
#include "builders/facemod/TagBldrMidSurface.h"
#include "builders/facemod/TagBldrThickenSolid.h"
#include "platform/kernel/ApiBracket.h"
#include "testkit/ThickenBench.h"
#include "tests/builders/BenchTest.h"
#include "tests/builders/facemod/FaceModStepFixture.h"

namespace thicken_test {

inline const KRVTQxFeatureIdentifier& OurFeature() {
    static const KRVTQxFeatureIdentifier f = tqx_testkit::Id({{7, 1}});
    return f;
}
using facemod_test::EarlierFeature;
using facemod_test::N;
using facemod_test::Names;

// What a thicken tag says, for comparison: the flags as the tag builds them from
// isOffset and vertexGeneratedFace (a face, no local operation).
struct ThickenTag {
    std::uint32_t name;
    double offset;
    bool isOffset;
    bool vertexGeneratedFace;
    std::pair<std::int32_t, std::int32_t> orderCount;
    std::uint32_t Flags() const { return TQxThickenTagFields::Flags(isOffset, false, 0, vertexGeneratedFace); }
    bool operator==(const ThickenTag& o) const {
        return name == o.name && offset == o.offset && Flags() == o.Flags() && orderCount == o.orderCount;
    }
};
inline std::ostream& operator<<(std::ostream& os, const ThickenTag& t) {
    return os << "(" << t.name << ", " << t.offset << ", flags " << t.Flags() << ", (" << t.orderCount.first << ", "
              << t.orderCount.second << "))";
}
// The tag's fields; its flags are read back as the (isOffset, vertexGeneratedFace) pair
// that builds them (or as given, when none does).
inline std::vector<ThickenTag> ThickenTags(const ENTITY* e, const KRVTQxFeatureIdentifier& feature = OurFeature()) {
    std::vector<ThickenTag> out;
    for (TQxThickenTagAttrib* t : tqx_testkit::TagsOf<TQxThickenTagAttrib>(e, feature)) {
        ThickenTag tag{t->GetName().NameCookie(), t->GetOffset(), false, false,
                       {t->GetRimFaceBreakUp().Order(), t->GetRimFaceBreakUp().Count()}};
        for (const bool isOffset : {false, true})
            for (const bool vgf : {false, true})
                if (TQxThickenTagFields::Flags(isOffset, false, 0, vgf) == t->GetFlags()) {
                    tag.isOffset = isOffset;
                    tag.vertexGeneratedFace = vgf;
                }
        out.push_back(tag);
    }
    return out;
}

// A host of the face-modification kind with a fresh bench of the family's and the family's
// progenitor builder registered; each test may start over. The bench has the operation's
// modelling step (`step`) and name builder (`names`).
template <class Bench, class Host = TQxFaceModHost>
class BenchTest : public bench_test::HostInHistory<Host>, public facemod_test::StepMaker<BenchTest<Bench, Host>> {
public:
    using bench_test::HostInHistory<Host>::host;
    void Release() override {
        if (progenitor != nullptr) KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(progenitor);
        progenitor = nullptr;
        bench.reset();
    }
    // A new bench, made from `args`, on a host without records of earlier cases, whose
    // operation gets its carriers from `create(names)`.
    template <class Create, class... Args>
    void Start(Create create, Args&&... args) {
        Release();
        TagUtil::delete_tag_callbacks();
        host = new Host;
        TagUtil::set_tag_callbacks(host);
        bench = std::make_unique<Bench>(std::forward<Args>(args)...);
        progenitor = create(&bench->names);
        KRVTQxTagBuilder::SetAttribTagCallbacks(progenitor);
    }
    KRV::modelling_step& Step() { return bench->step; }

    std::unique_ptr<Bench> bench;
    attrib_tag_callbacks* progenitor = nullptr;
};

// The thickened sheet, its carriers made by the thicken progenitor builder.
class ThickenTest : public BenchTest<TQxThickenedSheet> {
public:
    void SetUp() override {
        HostInHistory::SetUp();
        Fresh();
    }
    // A new sheet with named faces, carriers and the thicken's annotations.
    void Fresh(bool nameFaces = true, bool operate = true) {
        Start(&TQxTagBldrThicken::CreateProgenitorBldr);
        sheet = bench.get();
        if (nameFaces) sheet->NameFaces(EarlierFeature());
        if (operate) {
            ASSERT_TRUE(sheet->Thicken());
        }
    }
    std::vector<ENTITY*> Roots() const { return {sheet->body}; }
    Names Used() const { return host->UsedNames(); }

    TQxThickenedSheet* sheet = nullptr;
};

} // namespace thicken_test
