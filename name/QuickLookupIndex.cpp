/*
 * Equality needs all three fields, but ordering stops at the GUID when either is set, so keys
 * sharing one can be unequal yet equivalent in order.
 */
#include "name/QuickLookupIndex.h"

bool KRVTQxQuickLookupIndex::operator==(const KRVTQxQuickLookupIndex& o) const {
    return m_additionalData == o.m_additionalData && m_id == o.m_id && m_guid == o.m_guid;
}

bool KRVTQxQuickLookupIndex::operator<(const KRVTQxQuickLookupIndex& o) const {
    if (!m_guid.IsNull() || !o.m_guid.IsNull()) {
        return m_guid.Compare(o.m_guid) < 0;
    }
    if (m_additionalData != o.m_additionalData) {
        return m_additionalData < o.m_additionalData;
    }
    return m_id < o.m_id;
}
