#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "name/EmbeddedNameHash.h"
#include "name/SequentialSet.h"

class TQxGenTagAttrib;

// The key a broken-up profile wire's look-alike names are grouped by: the primary number
// of their generated tag and whether they name edges or vertices. The split and slice
// builders key their maps by it too.
struct TQxLoftWireBreakupKey {
    std::uint32_t number = 0;
    bool isEdge = false;

    bool operator==(const TQxLoftWireBreakupKey& o) const { return number == o.number && isEdge == o.isEdge; }
    bool operator!=(const TQxLoftWireBreakupKey& o) const { return !(*this == o); }
};

// The number alone decides the slot, so an edge key and a vertex key of one number share
// a home slot and are told apart by equality.
struct TQxLoftWireBreakupKeyHash {
    std::uint32_t operator()(const TQxLoftWireBreakupKey& k, std::uint32_t m) const { return KRVTQxHashSlot(k.number, m); }
    std::uint32_t operator()(const TQxLoftWireBreakupKey& k, const KRVTQxSlotModulus& m) const {
        return KRVTQxHashSlot(k.number, m);
    }
};

// The names of each key, in wire order; keys in the order first met.
using TQxLoftWireBreakupMap =
    KRVTQxHashedMap<TQxLoftWireBreakupKey, std::vector<TQxGenTagAttrib*>, TQxLoftWireBreakupKeyHash,
                    std::equal_to<TQxLoftWireBreakupKey>>;
