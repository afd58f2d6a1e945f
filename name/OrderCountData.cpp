#include "name/OrderCountData.h"

#include <cmath>
#include <cstdint>

namespace {

// The sub-step constant of the matching rules, as a float.
constexpr float c_epsilon = 1e-5f;

// floorf of x as an exact 64-bit integer. A float-to-int conversion outside
// the target range is undefined, and these sums reach 2^62 for large counts, so
// the value is clamped to a range that every comparison below still decides
// correctly (|order| < 2^31 is far inside it).
std::int64_t FloorToInt(float x) {
    constexpr float c_limit = 4611686018427387904.0f; // 2^62
    const float f = std::floor(x);
    if (!(f > -c_limit)) {
        return -(std::int64_t(1) << 62);
    }
    if (!(f < c_limit)) {
        return std::int64_t(1) << 62;
    }
    return static_cast<std::int64_t>(f);
}

bool IsZeroOrOne(std::int32_t count) {
    return static_cast<std::uint32_t>(count) <= 1u;
}

// s has the smaller count: l must fall in the run of l's siblings that s's
// place covers when l's count is spread over s's.
bool MatchFine(const KRVTQxOrderCountData& s, const KRVTQxOrderCountData& l) {
    if (IsZeroOrOne(s.Count())) {
        return true;
    }
    const float r = static_cast<float>(l.Count()) / static_cast<float>(s.Count());
    const float order = static_cast<float>(s.Order());
    const std::int64_t lo = FloorToInt((order - 1.0f) * r + c_epsilon) + 1;
    const std::int64_t hi = FloorToInt(order * r + c_epsilon);
    return lo <= l.Order() && l.Order() <= hi;
}

// l has the larger count: the ends of the run map to the ends, the rest by
// proportion.
bool MatchEndPreserving(const KRVTQxOrderCountData& s, const KRVTQxOrderCountData& l) {
    if (IsZeroOrOne(s.Count())) {
        return l.Order() == 1;
    }
    if (s.Order() == s.Count()) {
        return l.Order() == l.Count();
    }
    if (l.Order() == l.Count()) {
        return false;
    }
    const float ratio = (static_cast<float>(l.Count()) - 1.0f) / (static_cast<float>(s.Count()) - 1.0f);
    const float x = ratio * (static_cast<float>(s.Order()) - 1.0f) + c_epsilon;
    return l.Order() == FloorToInt(x) + 1;
}

// Before naming version 140: the interval of the finer count must lie inside
// the interval of the coarser one.
bool MatchByInterval(const KRVTQxOrderCountData& a, const KRVTQxOrderCountData& b) {
    if (a.Count() == 0 || b.Count() == 0) {
        return true;
    }
    if (a.Count() == b.Count()) {
        return a.Order() == b.Order();
    }
    const KRVTQxOrderCountData& larger = a.Count() > b.Count() ? a : b;
    const KRVTQxOrderCountData& other = a.Count() > b.Count() ? b : a;
    auto low = [](const KRVTQxOrderCountData& oc) {
        return (static_cast<float>(oc.Order()) - 1.0f) / static_cast<float>(oc.Count());
    };
    auto high = [](const KRVTQxOrderCountData& oc) {
        return static_cast<float>(oc.Order()) / static_cast<float>(oc.Count());
    };
    return low(larger) >= low(other) && high(larger) <= high(other);
}

} // namespace

std::int32_t KRVTQxOrderCountData::InverseOrder() const {
    if (m_count == 0) {
        return 0;
    }
    // Wraps instead of overflowing on nonsense values.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_count) - static_cast<std::uint32_t>(m_order) + 1u);
}

bool KRVTQxOrderCountData::Match(const KRVTQxOrderCountData& a, const KRVTQxOrderCountData& b,
                                 std::uint32_t namingVersion) {
    if (namingVersion < 140) {
        return MatchByInterval(a, b);
    }
    if (a.Count() == b.Count()) {
        return a.Order() == b.Order();
    }
    return a.Count() < b.Count() ? MatchFine(a, b) : MatchEndPreserving(b, a);
}
