/*
 * Matches trim ids in two passes, by tool entity and then by place on it, and joins both for the
 * older rule. The u and v parameters are not compared, so ids that differ only there still match.
 */
#include "name/ProgenitorTrim.h"

using KRVTQxProgenitorRules::OrderCountsMatch;

namespace {
KRVTQxOrderCountData Inverted(const KRVTQxOrderCountData& oc) { return {oc.InverseOrder(), oc.Count()}; }
} // namespace

bool KRVTQxTrimProgenitorId::MatchesProgenitor_Pass1(const KRVTQxTrimProgenitorId& o, std::uint32_t) const {
    return SameProgenitor(o);
}

bool KRVTQxTrimProgenitorId::MatchesProgenitor_Pass2(const KRVTQxTrimProgenitorId& o, std::uint32_t namingVersion,
                                                     bool inverse) const {
    // Inverts copies, leaving the other id's order counts as they were; u and v are both inverted
    // or neither.
    const KRVTQxOrderCountData u = inverse ? Inverted(o.m_u) : o.m_u;
    const KRVTQxOrderCountData v = inverse ? Inverted(o.m_v) : o.m_v;
    return OrderCountsMatch(m_u, u, namingVersion) && OrderCountsMatch(m_v, v, namingVersion);
}

bool KRVTQxTrimProgenitorId::MatchProgenitorId_uptoR14(const KRVTQxTrimProgenitorId& o,
                                                       std::uint32_t namingVersion) const {
    return SameProgenitor(o) && MatchesProgenitor_Pass2(o, namingVersion, false);
}
