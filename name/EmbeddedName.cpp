/*
 * Settles a merge by unsigned cookie order, so null (0) beats any nonzero cookie.
 */
#include "name/EmbeddedName.h"

KRVTQxMergeSelector::ESelection KRVTQxEmbeddedName::Select(const KRVTQxEmbeddedName& other) const {
    return m_cookie < other.m_cookie ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
}

