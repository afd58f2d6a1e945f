#pragma once

#include <optional>
#include <ostream>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/FlangeTagAttrib.h"
#include "platform/kernel/ModellingStep.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "tests/builders/sheetmetal/BendTestFixture.h"

namespace flange_test {

using namespace bend_test;

// A flange name as the case tables write it.
struct Flange {
    std::uint32_t side = 0, nearFar = 0, extrude = 0, edge = 0;
    Name tag;
    bool operator==(const Flange& o) const {
        return side == o.side && nearFar == o.nearFar && extrude == o.extrude && edge == o.edge && tag == o.tag;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Flange& f) {
    return os << "{" << f.side << ", " << f.nearFar << ", " << f.extrude << ", " << f.edge << ", " << f.tag << "}";
}
inline std::ostream& operator<<(std::ostream& os, const std::optional<Flange>& f) {
    if (!f) return os << "none";
    return os << *f;
}

inline Flange FlangeFrom(const KRVTQxFlangeProgenitorId& id) {
    return {id.GetSideType(), id.GetNearFarCapType(), id.GetExtrudeCapType(), id.GetEdgeName().NameCookie(),
            NameOf(id.GetGenTag())};
}
inline std::optional<Flange> FlangeOn(const ENTITY* face) {
    const TQxFlangeTagAttrib* t = TQxFlangeTagAttrib::FindLeafOn(face);
    if (t == nullptr) return std::nullopt;
    return FlangeFrom(t->GetProgenitor());
}
inline KRVTQxFlangeProgenitorId FlangeId(std::uint32_t side, std::uint32_t nearFar, std::uint32_t extrude,
                                         std::uint32_t edge, const KRVTQxGenTag& tag) {
    using Id = KRVTQxFlangeProgenitorId;
    return Id(static_cast<Id::ESideType>(side), static_cast<Id::ENearFarCapType>(nearFar),
              static_cast<Id::EExtrudeCapType>(extrude), KRVTQxEmbeddedName(edge), tag);
}

constexpr std::uint32_t c_marker = 0x4000000;

// The bend fixture with the sweep's records: carriers made on an entity and the faces
// listed with their records for the body's operation.
class FlangeTest : public BendTest {
protected:
    ATTRIB_TAG* GenCarrier(ENTITY* on, std::uint32_t primary, std::uint32_t secondary, std::uint32_t flags) {
        ATTRIB_TAG* made = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] {
            made = new TQxAttribTagEmbeddedGenTag(on, primary, secondary, 2, flags, 0, KRVTQxOrderCountData(0, 0));
        }).ok());
        return made;
    }
    void Record(KRV::modelling_step& step, const void* context, FACE* face, int type, ATTRIB_TAG* profile,
                ATTRIB_TAG* path = nullptr) {
        host->AddAnnotatedEntity(context, face);
        host->AddProgenitor(context, face, step.record<SweepProgenitor>({type, {profile, path}, {}, {}}));
    }
    // The sweep of the bend body as the flange tests read it: front a lateral face from
    // `lateral`, profile the start cap, back the end cap.
    void RecordSweep(KRV::modelling_step& step, TQxBendBody& b, ATTRIB_TAG* lateral) {
        Record(step, &b, b.front, 8, lateral);
        Record(step, &b, b.profile, 6, nullptr);
        Record(step, &b, b.back, 7, nullptr);
    }
    template <class T, class... A>
    T* Give(ENTITY* on, A&&... args) {
        T* made = nullptr;
        EXPECT_TRUE(KRV::api_bracket([&] { made = new T(on, std::forward<A>(args)...); }).ok());
        return made;
    }
};

} // namespace flange_test
