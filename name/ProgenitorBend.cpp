/*
 * Compares, packs and ranks bend ids. Equality and matching share one field test and differ only
 * in the order count, which equality wants identical and matching hands to the order-count rule.
 * Ranking ignores group and name: each id is reduced to one of four categories, and the two
 * categories index a fixed table.
 */
#include "name/ProgenitorBend.h"

#include "name/ProgenitorRules.h"

namespace {

using Selection = KRVTQxMergeSelector::ESelection;

// The values are the row and column indexes of c_select, so the order here and in the table must
// change together.
enum Category { eBend, eTrimExtend, eReliefInBend, eReliefOutside };

Category CategoryOf(const KRVTQxBendProgenitorId& id) {
    if (id.IsBendReliefRegion()) return id.IsBendRegion() ? eReliefInBend : eReliefOutside;
    return id.IsBendRegion() ? eBend : eTrimExtend;
}

// Row: this id, column: the other. Trim/extend beats bend, any relief beats
// trim/extend, bend beats any relief, and relief in the bend beats relief outside
// it; within a category this id stays. The rule is not transitive.
constexpr Selection c_select[4][4] = {
    {KRVTQxMergeSelector::eSelectThis, KRVTQxMergeSelector::eSelectOther, KRVTQxMergeSelector::eSelectThis,
     KRVTQxMergeSelector::eSelectThis},
    {KRVTQxMergeSelector::eSelectThis, KRVTQxMergeSelector::eSelectThis, KRVTQxMergeSelector::eSelectOther,
     KRVTQxMergeSelector::eSelectOther},
    {KRVTQxMergeSelector::eSelectOther, KRVTQxMergeSelector::eSelectThis, KRVTQxMergeSelector::eSelectThis,
     KRVTQxMergeSelector::eSelectThis},
    {KRVTQxMergeSelector::eSelectOther, KRVTQxMergeSelector::eSelectThis, KRVTQxMergeSelector::eSelectOther,
     KRVTQxMergeSelector::eSelectThis},
};

} // namespace

bool KRVTQxBendProgenitorId::SameExceptOrderCount(const KRVTQxBendProgenitorId& o) const {
    return m_groupId == o.m_groupId && m_region == o.m_region && m_side == o.m_side && m_lateral == o.m_lateral &&
           m_relief == o.m_relief && m_name == o.m_name;
}

bool KRVTQxBendProgenitorId::operator==(const KRVTQxBendProgenitorId& o) const {
    return SameExceptOrderCount(o) && m_orderCount == o.m_orderCount;
}

bool KRVTQxBendProgenitorId::IsNull() const {
    if (m_groupId < 0) return true;
    // A valid group alone does not make an id non-null: group 5 with no kinds, a 0/0 order count
    // and a null name still counts as null.
    return m_region == eNoRegion && m_side == eNoSide && m_lateral == eNoLateral && m_relief == eNoRelief &&
           m_orderCount == KRVTQxOrderCountData(0, 0) && m_name.IsNull();
}

bool KRVTQxBendProgenitorId::MatchesProgenitor(const KRVTQxBendProgenitorId& other, std::uint32_t mode) const {
    return SameExceptOrderCount(other) &&
           KRVTQxProgenitorRules::OrderCountsMatch(m_orderCount, other.m_orderCount, mode);
}

std::uint32_t KRVTQxBendProgenitorId::ProgenitorId() const {
    std::uint32_t key = static_cast<std::uint32_t>(m_groupId);
    for (const std::uint32_t digit : {static_cast<std::uint32_t>(m_region), static_cast<std::uint32_t>(m_side),
                                      static_cast<std::uint32_t>(m_lateral), static_cast<std::uint32_t>(m_relief)}) {
        // Group 12 with kinds 2, 1, 0, 3 gives 122103. A kind of 10 or more carries into the digit
        // before it, so different ids can share a key and equal keys do not prove equal ids.
        key = key * 10u + digit;
    }
    return key;
}

KRVTQxMergeSelector::ESelection KRVTQxBendProgenitorId::Select(const KRVTQxBendProgenitorId& other) const {
    return c_select[CategoryOf(*this)][CategoryOf(other)];
}
