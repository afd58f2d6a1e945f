#pragma once

#include <cstdint>

#include "name/EmbeddedName.h"

namespace dwtq_detail {

// x mod m for m = 2^k - 1 with k >= 9 and x < 2^33, without a division: 2^k is 1
// modulo m, so the high bits fold onto the low ones until less than 2m is left.
inline std::uint32_t TQxMersenneMod(std::uint64_t x, std::uint32_t m, unsigned k) {
    x = (x & m) + (x >> k);
    if (k < 17) {
        x = (x & m) + (x >> k);
        if (k < 12)
            x = (x & m) + (x >> k);
    }
    return static_cast<std::uint32_t>(x >= m ? x - m : x);
}

} // namespace dwtq_detail

// The modulus m of the slot formula with its reduction worked out once, for callers
// that take many slots with one m (the containers hold one per index).
struct KRVTQxSlotModulus {
    std::uint32_t m = 1;
    unsigned bits = 0; // k when m is 2^k - 1 with k >= 9 (folded); 0 when it divides

    KRVTQxSlotModulus() = default;
    explicit KRVTQxSlotModulus(std::uint32_t modulus)
        : m(modulus), bits(modulus >= 511 && (modulus & (modulus + 1)) == 0
                               ? static_cast<unsigned>(64 - __builtin_clzll(modulus))
                               : 0u) {}
};

// The slot of a 32-bit key number n in [0, m): one step of the classic linear
// congruential generator (multiplier 1103515245, increment 12345) gives 15 bits r,
// and the slot is (r + n) mod m with the sum taken in 64 bits, so it never wraps.
// Only bits 16..30 of the product reach r, so any multiplier congruent to
// 1103515245 modulo 2^31 (such as -1043968403) gives the same slot. m must not be 0.
inline std::uint32_t KRVTQxHashSlot(std::uint32_t n, const KRVTQxSlotModulus& mod) {
    const std::uint32_t r = ((n * 1103515245u + 12345u) >> 16) & 0x7FFFu;
    const std::uint64_t sum = static_cast<std::uint64_t>(r) + n;
    // The containers' index lengths are powers of two, so m is mostly 2^k - 1,
    // which folding reduces faster than a division.
    if (mod.bits != 0)
        return dwtq_detail::TQxMersenneMod(sum, mod.m, mod.bits);
    return static_cast<std::uint32_t>(sum % mod.m);
}

inline std::uint32_t KRVTQxHashSlot(std::uint32_t n, std::uint32_t m) {
    return KRVTQxHashSlot(n, KRVTQxSlotModulus(m));
}

// The hash functor of embedded names, called by the sequential containers as
// hash(key, m) for a slot in [0, m) (or with the modulus worked out).
struct KRVTQxEmbeddedNameHash {
    std::uint32_t operator()(const KRVTQxEmbeddedName& name, std::uint32_t m) const {
        return KRVTQxHashSlot(name.NameCookie(), m);
    }
    std::uint32_t operator()(const KRVTQxEmbeddedName& name, const KRVTQxSlotModulus& m) const {
        return KRVTQxHashSlot(name.NameCookie(), m);
    }
};

// The same function over a plain 32-bit number (node ids and similar keys).
struct KRVTQxPtrIntHash {
    std::uint32_t operator()(std::uint32_t n, std::uint32_t m) const { return KRVTQxHashSlot(n, m); }
    std::uint32_t operator()(std::uint32_t n, const KRVTQxSlotModulus& m) const { return KRVTQxHashSlot(n, m); }
};
