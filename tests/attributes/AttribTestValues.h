#pragma once

// Small builders the attribute tests share.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "name/FeatureId.h"
#include "name/GenTag.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "testkit/ModelNames.h"

namespace attrib_test {

// An identifier of one feature per node, outside any pattern.
inline KRVTQxFeatureIdentifier Id(std::initializer_list<std::uint32_t> nodes) {
    KRVTQxFeatureIdentifier id;
    for (std::uint32_t n : nodes) id.push_back(KRVTQxFeatureId(n, 0xFFFFFFFFu));
    return id;
}
inline KRVTQxFeatureIdentifier Id(std::uint32_t node) { return Id({node}); }

inline KRVTQxGenTag Tag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

inline std::vector<ENTITY*> Entities(ENTITY* body, outcome (*get)(ENTITY*, ENTITY_LIST&)) { return TQxListed(body, get); }

} // namespace attrib_test
