#pragma once
// PLACEHOLDER until the stream forms land; replaced at merge.
#include "name/FeatureId.h"
#include "platform/kernel/SaveStream.h"
inline void write_feature_identifier(const KRVTQxFeatureIdentifier& id) {
    write_int(static_cast<int>(id.size()));
    for (const KRVTQxFeatureId& f : id) { write_int(static_cast<int>(f.NodeId())); write_int(static_cast<int>(f.ArrayElemId())); }
}
inline void read_feature_identifier(KRVTQxFeatureIdentifier& id, int version) {
    if (version < 7) (void)read_int();
    const int n = read_count(2);
    for (int i = 0; i < n; ++i) { std::uint32_t a = static_cast<std::uint32_t>(read_int()); std::uint32_t b = static_cast<std::uint32_t>(read_int()); id.push_back(KRVTQxFeatureId(a, b)); }
}
