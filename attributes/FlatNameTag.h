#pragma once

#include "attributes/NameTagAttrib.h"

// Class, identifier and payload of two names, leaving their nested names out.
template <class Self>
bool TQxSameFlatName(const Self& self, TQxNameTagAttrib* other) {
    return self.SameIdAndFields(other);
}

// A feature name tag under the eIgnored rule, whatever its fields say: nested names take
// no part in equality or digest, and IsEqualUpTo is IsEqual.
template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields>
class TQxFlatNameTag
    : public TQxFeatureNameTag<Self, Kind, Copy, Fields, TQxNestedNamesOf<Fields, TQxNestedNameRule::eIgnored>> {
    using Base = TQxFeatureNameTag<Self, Kind, Copy, Fields, TQxNestedNamesOf<Fields, TQxNestedNameRule::eIgnored>>;

public:
    using Base::Base;
};
