#pragma once

#include <cstdint>

// The place of an entity among look-alike siblings: order is 1-based, count is
// the number of siblings. Null when count is 0.
class KRVTQxOrderCountData {
public:
    KRVTQxOrderCountData() = default;
    KRVTQxOrderCountData(std::int32_t order, std::int32_t count) : m_order(order), m_count(count) {}

    std::int32_t Order() const { return m_order; }
    std::int32_t Count() const { return m_count; }
    void SetData(std::int32_t order, std::int32_t count) {
        m_order = order;
        m_count = count;
    }

    bool IsNull() const { return m_count == 0; }
    // A negative count is neither null nor not null.
    bool IsNotNull() const { return m_count >= 1; }

    bool operator==(const KRVTQxOrderCountData& o) const { return m_order == o.m_order && m_count == o.m_count; }

    // The same place counted from the other end; 0 when there are no siblings.
    std::int32_t InverseOrder() const;

    // Whether a of one computation and b of another stand for the same sibling.
    // Not symmetric: from naming version 140 on, the operand with the larger
    // count decides which rule applies.
    static bool Match(const KRVTQxOrderCountData& a, const KRVTQxOrderCountData& b, std::uint32_t namingVersion);

private:
    std::int32_t m_order = 0;
    std::int32_t m_count = 0;
};
