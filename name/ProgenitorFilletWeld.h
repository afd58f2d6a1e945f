#pragma once

// What a face made by a fillet weld came from: the names of the input entities,
// the face's role and its place among look-alike siblings.

#include <cstdint>

#include "name/OrderCountData.h"
#include "name/ProgenitorPayloadData.h"
#include "name/ProgenitorRules.h"

class KRVTQxFilletWeldProgenitorId {
public:
    using NameSet = KRVTQxProgenitorRules::NameSet;

    // Role bits of the flags; the others carry no role.
    enum : std::int32_t {
        c_front = 0x4,
        c_back = 0x8,
        c_weld = 0x10,
        c_support = 0x20,
        c_support1 = 0x40,
        c_support2 = 0x80,
        c_supportAll = c_support1 | c_support2
    };

    KRVTQxFilletWeldProgenitorId() = default;
    KRVTQxFilletWeldProgenitorId(const NameSet& names, const std::int32_t& flags, const KRVTQxOrderCountData& orderCount)
        : m_names(names), m_flags(flags), m_orderCount(orderCount) {}

    // The order count takes part.
    bool operator==(const KRVTQxFilletWeldProgenitorId& o) const {
        return MatchesProgenitor_Pass1(o) && m_orderCount == o.m_orderCount;
    }
    bool operator!=(const KRVTQxFilletWeldProgenitorId& o) const { return !(*this == o); }

    NameSet GetProgenitors() const { return m_names; }
    std::int32_t GetFlags() const { return m_flags; }
    KRVTQxOrderCountData GetOrderCountData() const { return m_orderCount; }

    void SetData(const NameSet& names, std::int32_t flags, const KRVTQxOrderCountData& orderCount) {
        m_names = names;
        m_flags = flags;
        m_orderCount = orderCount;
    }
    void SetOrderCount(const KRVTQxOrderCountData& orderCount) { m_orderCount = orderCount; }

    // The setters only add bits.
    void SetFront() { m_flags |= c_front; }
    void SetBack() { m_flags |= c_back; }
    void SetWeld() { m_flags |= c_weld; }
    void SetSupport() { m_flags |= c_support; }
    void SetSupport1() { m_flags |= c_support1; }
    void SetSupport2() { m_flags |= c_support2; }
    void SetSupportAll() { m_flags |= c_supportAll; }
    bool IsFront() const { return Has(c_front); }
    bool IsBack() const { return Has(c_back); }
    bool IsWeld() const { return Has(c_weld); }
    bool IsSupport() const { return Has(c_support); }
    bool IsSupport1() const { return Has(c_support1); }
    bool IsSupport2() const { return Has(c_support2); }
    bool IsSupportAll() const { return Has(c_supportAll); }

    bool IsNull() const {
        return m_names.empty() && m_flags == 0 && m_orderCount.Order() == 0 && m_orderCount.Count() == 0;
    }
    bool IsNotNull() const { return !IsNull(); }

    // The strict pass: the same names in the same role; the order count is left
    // to the second pass.
    bool MatchesProgenitor_Pass1(const KRVTQxFilletWeldProgenitorId& o) const {
        return KRVTQxProgenitorRules::SameNames(m_names, o.m_names) && m_flags == o.m_flags;
    }
    bool MatchesProgenitor_Pass2(const KRVTQxFilletWeldProgenitorId& o, std::uint32_t mode) const {
        return KRVTQxProgenitorRules::OrderCountsMatch(m_orderCount, o.m_orderCount, mode);
    }

    // A non-null id beats a null one; then the smaller smallest name. Everything
    // else, equal smallest names included, takes the other.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxFilletWeldProgenitorId& other) const {
        const KRVTQxMergeSelector::ESelection prefix = KRVTQxProgenitorRules::NullFirst(IsNull(), other.IsNull());
        if (prefix != KRVTQxMergeSelector::eUndecided) return prefix;
        return KRVTQxProgenitorRules::SmallestOfSets(m_names, other.m_names);
    }

    // Null does nothing.
    void swap_stl_memory_for_roll(KRVTQxFilletWeldProgenitorId* other) {
        if (other != nullptr) KRVTQxProgenitorRules::SwapStlMemoryForRoll(m_names, other->m_names);
    }

private:
    bool Has(std::int32_t bits) const { return (m_flags & bits) == bits; }

    NameSet m_names;
    std::int32_t m_flags = 0;
    KRVTQxOrderCountData m_orderCount;
};

// Holds a name set: delete it as its own type.
class KRVTQxFilletWeldProgenitorData : public TQxIdProgenitorData<KRVTQxFilletWeldProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;
};
