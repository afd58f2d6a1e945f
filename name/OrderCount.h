/*
 * Pairs a generated tag with an order and a count, so that siblings sharing one tag can still be
 * told apart and sorted. The base type forwards the tag's numbers, and the derived type adds a
 * second pair for facets and widens the null tests and equality to cover it. No function is
 * virtual, so the static type decides which test runs: through a base reference the facet pair is
 * ignored.
 */
#pragma once

#include <cstdint>

#include "name/GenTag.h"
#include "name/OrderCountData.h"

// A generated tag with its place among look-alike siblings.
class KRVTQxOrderedGenTag {
public:
    KRVTQxOrderedGenTag() = default;
    KRVTQxOrderedGenTag(const KRVTQxGenTag& tag, const KRVTQxOrderCountData& orderCount)
        : m_tag(tag), m_orderCount(orderCount) {}

    const KRVTQxGenTag& GenTag() const { return m_tag; }
    const KRVTQxOrderCountData& OrderCountData() const { return m_orderCount; }
    void SetGenTag(const KRVTQxGenTag& tag) { m_tag = tag; }
    void SetOrderCountData(const KRVTQxOrderCountData& orderCount) { m_orderCount = orderCount; }
    // Replaces the whole tag, since the role setter writes all three of its words; order and count
    // stay as they were.
    void SetLoftProfileFaceTag(std::uint32_t n) { m_tag.SetLoftProfileFaceTag(n); }

    std::uint32_t GetProfileNumber() const { return m_tag.GetProfileNumber(); }
    std::uint32_t GetPathNumber() const { return m_tag.GetPathNumber(); }
    std::uint32_t GetFlags() const { return m_tag.GetFlags(); }
    std::int32_t Order() const { return m_orderCount.Order(); }
    std::int32_t Count() const { return m_orderCount.Count(); }

    // The order is not consulted: a null tag with count 0 is null whatever its order.
    bool IsNull() const { return m_tag.IsNull() && m_orderCount.Count() == 0; }
    bool IsNotNull() const { return m_tag.IsNotNull() || m_orderCount.Count() >= 1; }

    bool operator==(const KRVTQxOrderedGenTag& o) const { return m_tag == o.m_tag && m_orderCount == o.m_orderCount; }
    bool operator!=(const KRVTQxOrderedGenTag& o) const { return !(*this == o); }
    // The tag's words (unsigned), then order and count (signed).
    bool operator<(const KRVTQxOrderedGenTag& o) const;

private:
    KRVTQxGenTag m_tag;
    KRVTQxOrderCountData m_orderCount;
};

// An ordered tag of a lofted flange, with a second place among the facets.
// Ordering ignores the facet place.
class KRVTQxLoftedFlangeOrderedGenTag : public KRVTQxOrderedGenTag {
public:
    KRVTQxLoftedFlangeOrderedGenTag() = default;
    KRVTQxLoftedFlangeOrderedGenTag(const KRVTQxGenTag& tag, const KRVTQxOrderCountData& orderCount,
                                    const KRVTQxOrderCountData& facetOrderCount)
        : KRVTQxOrderedGenTag(tag, orderCount), m_facet(facetOrderCount) {}

    const KRVTQxOrderCountData& FacetOrderCountData() const { return m_facet; }
    void SetOrderCountDataFacet(const KRVTQxOrderCountData& orderCount) { m_facet = orderCount; }
    std::int32_t OrderFacet() const { return m_facet.Order(); }
    std::int32_t CountFacet() const { return m_facet.Count(); }

    // The base test needs its qualified name, as a plain call would recurse. A null base part with
    // facet count 2 is not null.
    bool IsNull() const { return KRVTQxOrderedGenTag::IsNull() && m_facet.Count() == 0; }
    bool IsNotNull() const { return KRVTQxOrderedGenTag::IsNotNull() || m_facet.Count() >= 1; }

    // Tags that differ only in facet place are unequal, yet neither sorts before the other,
    // because operator< comes from the base.
    bool operator==(const KRVTQxLoftedFlangeOrderedGenTag& o) const {
        return KRVTQxOrderedGenTag::operator==(o) && m_facet == o.m_facet;
    }
    bool operator!=(const KRVTQxLoftedFlangeOrderedGenTag& o) const { return !(*this == o); }

private:
    KRVTQxOrderCountData m_facet;
};
