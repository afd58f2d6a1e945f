#pragma once

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"

// Class, identifier and payload of two names, leaving their nested names out.
template <class Self>
bool TQxSameFlatName(const Self& self, TQxNameTagAttrib* other) {
    if (!Self::is_this(other)) return false;
    const auto* o = static_cast<const Self*>(other);
    return o->GetFeatureIdentifier() == self.GetFeatureIdentifier() && o->fields() == self.fields();
}

// A feature name tag whose equality and digest stop at its own payload: nested names take
// no part in either, and the nested-name limit is not used.
template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields>
class TQxFlatNameTag : public TQxFeatureNameTag<Self, Kind, Copy, Fields> {
    using Base = TQxFeatureNameTag<Self, Kind, Copy, Fields>;

public:
    using Base::Base;

    bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t) override {
        return TQxSameFlatName(static_cast<const Self&>(*this), other);
    }
    // Under a limit of 0 no nested name is digested.
    void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t) override {
        Base::AppendDigestValues(values, 0);
    }
};
