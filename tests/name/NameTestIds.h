#pragma once

#include <initializer_list>

#include "name/FeatureId.h"

inline constexpr std::uint32_t X = KRVTQxFeatureId::c_noArrayElem;

// An identifier written as a list of (node id, array element id) pairs.
inline KRVTQxFeatureIdentifier Ident(std::initializer_list<KRVTQxFeatureId> ids) {
    return KRVTQxFeatureTag(ids.begin(), ids.end());
}
