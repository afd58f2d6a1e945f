/*
 * Compares, matches and ranks blend ids built on two sets of input names. Matching is split into
 * two independent tests: the first reads the primary names and, outside the inclusion kind, also
 * the vertex type and order count, while the second reads the secondary names alone. Neither calls
 * the other, so the caller decides how to combine them.
 */
#include "name/ProgenitorBlend.h"

#include "name/ProgenitorRules.h"

using namespace KRVTQxProgenitorRules;

KRVTQxBlendProgenitorId::KRVTQxBlendProgenitorId(EProgType kind, const NameSet& primary, const NameSet& secondary,
                                                 EVertexType vertexType, const KRVTQxOrderCountData& orderCount)
    : m_kind(kind), m_primary(primary), m_secondary(secondary), m_vertexType(vertexType), m_orderCount(orderCount) {}

void KRVTQxBlendProgenitorId::SetData(EProgType kind, const NameSet& primary, const NameSet& secondary,
                                      EVertexType vertexType, const KRVTQxOrderCountData& orderCount) {
    m_kind = kind;
    m_primary = primary;
    m_secondary = secondary;
    m_vertexType = vertexType;
    m_orderCount = orderCount;
}

bool KRVTQxBlendProgenitorId::operator==(const KRVTQxBlendProgenitorId& o) const {
    return m_kind == o.m_kind && SameNames(m_primary, o.m_primary) && SameNames(m_secondary, o.m_secondary) &&
           m_vertexType == o.m_vertexType && m_orderCount == o.m_orderCount;
}

bool KRVTQxBlendProgenitorId::IsNull() const {
    return m_kind == eNoProgType && m_primary.empty() && m_secondary.empty() && m_vertexType == eNoVertex &&
           m_orderCount.Count() == 0;
}

bool KRVTQxBlendProgenitorId::MatchesProgenitor_Pass1(const KRVTQxBlendProgenitorId& other,
                                                      std::uint32_t namingVersion) const {
    const bool selfIncludes = m_kind == eMatchByInclusion;
    const bool otherIncludes = other.m_kind == eMatchByInclusion;
    // With two inclusion ids neither is singled out as the including one, so both directions are
    // tried; with one, its own set is the first argument.
    if (selfIncludes && otherIncludes) {
        return Includes(m_primary, other.m_primary) || Includes(other.m_primary, m_primary);
    }
    if (selfIncludes) return Includes(m_primary, other.m_primary);
    if (otherIncludes) return Includes(other.m_primary, m_primary);
    // The kinds are not compared here, so ids of two different non-inclusion kinds can match
    // although operator== tells them apart.
    return SameNames(m_primary, other.m_primary) && m_vertexType == other.m_vertexType &&
           OrderCountsMatch(m_orderCount, other.m_orderCount, namingVersion);
}

bool KRVTQxBlendProgenitorId::MatchesProgenitor_Pass2(const KRVTQxBlendProgenitorId& other) const {
    return SameNames(m_secondary, other.m_secondary);
}

KRVTQxMergeSelector::ESelection KRVTQxBlendProgenitorId::Select(const KRVTQxBlendProgenitorId& other) const {
    // A decided result ends the choice here; this form relies on eUndecided converting to false.
    if (const ESelection s = NullFirst(IsNull(), other.IsNull())) return s;
    return SmallestOfSets(m_primary, other.m_primary);
}

void KRVTQxBlendProgenitorId::swap_stl_memory_for_roll(KRVTQxBlendProgenitorId* other) {
    if (other == nullptr) return;
    // Only the name sets are exchanged. The kind, vertex type and order count stay with their own
    // ids, so a caller that needs those moved must do it separately.
    SwapStlMemoryForRoll(m_primary, other->m_primary);
    SwapStlMemoryForRoll(m_secondary, other->m_secondary);
}
