#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "builders/split/TagBldrSlice.h"
#include "name/SliceProgenitorId.h"
#include "platform/kernel/Vectors.h"
#include "testkit/SplitBench.h"

class TQxAttribTagSliceProgenitor;
class TQxContourMatchAttrib;

// The split imprint's bodies (the named blank block, the tool sheet and wire) for a slice:
// slice carriers and contour-match marks made by hand, and the wire bodies a slice leaves
// (kept with the fixture). Every change runs in a kernel call of its own.
class TQxSliceBench : public TQxSplitImprint {
public:
    // The split progenitor builder stays registered, as the split fixture has it; the
    // slice tests make their carriers by hand or through their own builder.
    TQxSliceBench() = default;

    // A slice carrier on the entity with the kernel status word `state`.
    TQxAttribTagSliceProgenitor* Carrier(ENTITY* on, const KRVTQxSliceProgenitorId& id, CURVE* first = nullptr,
                                         CURVE* second = nullptr, int state = 0);
    TQxContourMatchAttrib* Mark(ENTITY* on, std::uint32_t kind, const KRVTQxGenTag& tag = KRVTQxGenTag(),
                                std::uint32_t name = 0);
    // A wire body of straight edges through the points, and one of a single closed edge
    // (a circle of radius 1 around `centre` in z, starting and ending at one vertex).
    BODY* Wire(const std::vector<KRV::position>& points, bool closed = false);
    BODY* ClosedWire(const KRV::position& centre);
    // A body whose one lump's one shell holds a wire of straight edges through the points.
    BODY* ShellWire(const std::vector<KRV::position>& points);
    static std::vector<EDGE*> EdgesOf(ENTITY* root);
    static std::vector<VERTEX*> VerticesOf(ENTITY* root);
    // Runs f in a kernel call of its own; a failure throws.
    static void Made(const std::function<void()>& f);
};
