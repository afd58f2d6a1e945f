#include "name/ProgenitorImport.h"

#include "name/ProgenitorRules.h"

bool KRVTQxImportOvrinPrimaryData::operator<(const KRVTQxImportOvrinPrimaryData& o) const {
    const int byGuid = m_guid.Compare(o.m_guid);
    if (byGuid != 0) return byGuid < 0;
    return m_sequence.Order() < o.m_sequence.Order();
}

bool KRVTQxImportOvrinPrimaryData::Matches(const KRVTQxImportOvrinPrimaryData& o) const {
    return m_guid == o.m_guid && KRVTQxProgenitorRules::OrderCountsMatch(m_sequence, o.m_sequence, 140);
}

// The tie index decides between primary data of one place in the order, equal or
// not: deciding only between equal ones would leave ids that differ in the
// sequence count unordered against each other yet ordered against a third, which
// is no strict weak order and breaks the maps keyed by these ids.
bool KRVTQxImportOvrinProgenitorId::operator<(const KRVTQxImportOvrinProgenitorId& o) const {
    if (m_primary < o.m_primary) return true;
    if (o.m_primary < m_primary) return false;
    return m_tieIndex < o.m_tieIndex;
}

// A non-null id beats a null one; two null ids take the other. Otherwise the
// smaller first GUID word wins; equal words take the other.
KRVTQxMergeSelector::ESelection KRVTQxImportOvrinProgenitorId::Select(const KRVTQxImportOvrinProgenitorId& other) const {
    const KRVTQxMergeSelector::ESelection prefix = KRVTQxProgenitorRules::NullFirst(IsNull(), other.IsNull());
    if (prefix != KRVTQxMergeSelector::eUndecided) return prefix;
    std::uint32_t self[4], theirs[4];
    m_primary.GetUUID().GetGUID(self);
    other.m_primary.GetUUID().GetGUID(theirs);
    return self[0] < theirs[0] ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
}
