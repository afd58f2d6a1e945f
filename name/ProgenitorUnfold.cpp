/*
 * Fills, compares and matches bend-line ids. Equality wants the same names for every line kind,
 * while matching relaxes that by kind, so two unequal ids can still match.
 */
#include "name/ProgenitorUnfold.h"

using namespace KRVTQxProgenitorRules;

void KRVTQxUnfoldBendLineProgenitorId::SetData(ELineType lineType, EEntityType entityType, const NameSet& names,
                                               const KRVTQxGenTag& genTag) {
    m_lineType = lineType;
    m_entityType = entityType;
    m_names = names;
    m_genTag = genTag;
}

bool KRVTQxUnfoldBendLineProgenitorId::operator==(const KRVTQxUnfoldBendLineProgenitorId& o) const {
    return m_lineType == o.m_lineType && m_entityType == o.m_entityType && m_genTag == o.m_genTag &&
           SameNames(m_names, o.m_names);
}

bool KRVTQxUnfoldBendLineProgenitorId::MatchesProgenitor(const KRVTQxUnfoldBendLineProgenitorId& other) const {
    if (m_entityType != other.m_entityType || m_genTag != other.m_genTag || m_lineType != other.m_lineType) {
        return false;
    }
    // With kind, entity code and tag already equal, centrelines named {3, 5} and {3, 5, 8} match,
    // but {3, 5} and {3, 7} do not.
    switch (m_lineType) {
    case eCentreLine:
        return Includes(m_names, other.m_names) || Includes(other.m_names, m_names);
    case eExtentLine:
        return SameNames(m_names, other.m_names);
    case eCosmeticExtentLine:
    case eCosmeticExtentLineSecondFlag:
        return true;
    // An id with no line kind ends here, so two default ids are equal yet do not match.
    default:
        return false;
    }
}

std::uint32_t KRVTQxUnfoldBendLineProgenitorId::ProgenitorId() const {
    // The empty test must come first, as begin() of an empty set has no name to read.
    return m_lineType == eExtentLine && !m_names.empty() ? m_names.begin()->NameCookie() : 0;
}

void KRVTQxUnfoldBendLineProgenitorId::swap_stl_memory_for_roll(KRVTQxUnfoldBendLineProgenitorId* other) {
    if (other != nullptr) SwapStlMemoryForRoll(m_names, other->m_names);
}
