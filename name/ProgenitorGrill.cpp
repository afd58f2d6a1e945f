#include "name/ProgenitorGrill.h"

#include "name/ProgenitorRules.h"

using KRVTQxProgenitorRules::NullFirst;

namespace {
constexpr KRVTQxMergeSelector::ESelection c_this = KRVTQxMergeSelector::eSelectThis;
constexpr KRVTQxMergeSelector::ESelection c_other = KRVTQxMergeSelector::eSelectOther;
} // namespace

// Null is type 0 on this side but any type up to 0 on the other, so a negative
// type keeps itself against 0 or a negative type, and against a positive one
// because it is smaller. Two null ids keep this one; otherwise the smaller wins.
KRVTQxMergeSelector::ESelection KRVTQxGrillSplitProgenitorId::Select(const KRVTQxGrillSplitProgenitorId& other) const {
    const KRVTQxMergeSelector::ESelection prefix = NullFirst(m_splitType == 0, other.m_splitType <= 0, c_this);
    if (prefix != KRVTQxMergeSelector::eUndecided) return prefix;
    return m_splitType > other.m_splitType ? c_other : c_this;
}

std::uint32_t KRVTQxGrillOffsetProgenitorId::ProgenitorId() const {
    if (IsNull()) return 0;
    return static_cast<std::uint32_t>(m_surfaceNum) * 100u + static_cast<std::uint32_t>(m_offsetType);
}

// Two null ids keep this one. Otherwise the smaller offset type, then the smaller
// surface number wins; equal ids keep this one.
KRVTQxMergeSelector::ESelection KRVTQxGrillOffsetProgenitorId::Select(const KRVTQxGrillOffsetProgenitorId& other) const {
    const KRVTQxMergeSelector::ESelection prefix = NullFirst(IsNull(), other.IsNull(), c_this);
    if (prefix != KRVTQxMergeSelector::eUndecided) return prefix;
    if (m_offsetType != other.m_offsetType) return m_offsetType < other.m_offsetType ? c_this : c_other;
    return m_surfaceNum > other.m_surfaceNum ? c_other : c_this;
}
