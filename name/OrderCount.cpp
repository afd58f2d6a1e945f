/*
 * Ranks ordered tags for sorting, with later fields deciding only when earlier ones tie.
 */
#include "name/OrderCount.h"

bool KRVTQxOrderedGenTag::operator<(const KRVTQxOrderedGenTag& o) const {
    if (m_tag != o.m_tag) {
        return m_tag < o.m_tag;
    }
    if (Order() != o.Order()) {
        return Order() < o.Order();
    }
    return Count() < o.Count();
}
