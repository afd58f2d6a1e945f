/*
 * Joins, orders and strips paths of feature ids. Joining puts the enclosing path in front, and the
 * check for a joined path relies on that layout to compare both parts in place.
 */
#include "name/FeatureId.h"

#include <algorithm>

KRVTQxFeatureIdentifier::KRVTQxFeatureIdentifier(const KRVTQxFeatureIdentifier& a, const KRVTQxFeatureIdentifier& b) {
    m_ids.reserve(a.size() + b.size());
    m_ids.insert(m_ids.end(), b.m_ids.begin(), b.m_ids.end());
    m_ids.insert(m_ids.end(), a.m_ids.begin(), a.m_ids.end());
}

bool KRVTQxFeatureIdentifier::operator<(const KRVTQxFeatureIdentifier& o) const {
    // Length decides before content: [(9,0)] sorts before [(1,0),(2,0)] here, but after it in the
    // lexicographic order.
    if (m_ids.size() != o.m_ids.size()) {
        return m_ids.size() < o.m_ids.size();
    }
    return std::lexicographical_compare(m_ids.begin(), m_ids.end(), o.m_ids.begin(), o.m_ids.end());
}

bool KRVTQxFeatureIdentifier::IsWithinPatternOccurrence() const {
    // One element at any depth is enough; an empty path gives false.
    return std::any_of(m_ids.begin(), m_ids.end(),
                       [](const KRVTQxFeatureId& id) { return id.ArrayElemId() != KRVTQxFeatureId::c_noArrayElem; });
}

void KRVTQxFeatureIdentifier::RemoveTags(KRVTQxFeatureIdentifier& out, const KRVTQxFeatureIdentifier& lead) const {
    // For [A,B,C] with lead [A,D] the run stops at B, leaving [B,C]; a shorter lead also ends it.
    const auto rest = std::mismatch(m_ids.begin(), m_ids.end(), lead.m_ids.begin(), lead.m_ids.end()).first;
    // out may be this very identifier.
    std::vector<KRVTQxFeatureId> remaining(rest, m_ids.end());
    out.m_ids.swap(remaining);
}

bool KRVTQxFeatureIdentifier::IsModifiedIdEqualToThisId(const KRVTQxFeatureIdentifier& a,
                                                        const KRVTQxFeatureIdentifier& b,
                                                        const KRVTQxFeatureIdentifier& c) {
    // The length test must come first: the comparisons below read b and a without checking for
    // their ends.
    if (c.size() != a.size() + b.size()) {
        return false;
    }
    const auto afterB = c.m_ids.begin() + static_cast<std::ptrdiff_t>(b.size());
    return std::equal(c.m_ids.begin(), afterB, b.m_ids.begin()) && std::equal(afterB, c.m_ids.end(), a.m_ids.begin());
}

void KRVTQxFeatureIdentifier::swap_stl_memory_for_roll(KRVTQxFeatureIdentifier& other) {
    m_ids.swap(other.m_ids);
    m_ids.swap(other.m_ids);
}

// Taking the shared base lets a tag be compared with an identifier without converting it.
bool KRVTQxFeatureIdentifierLexLess::operator()(const TQxFeatureIdSequence& a, const TQxFeatureIdSequence& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}
