#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/ContourMatchAttrib.h"
#include "attributes/SliceTagAttrib.h"
#include "builders/split/TagBldrSlice.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/Geometry.h"
#include "testkit/SliceBench.h"
#include "tests/builders/BenchTest.h"

namespace slice_test {

using Id = KRVTQxSliceProgenitorId;
inline KRVTQxEmbeddedName N(std::uint32_t n) { return KRVTQxEmbeddedName(n); }

// (parameter, count, order) of each place of the vertex's slice tag.
using Place = std::tuple<double, int, int>;
inline std::vector<Place> Places(const ENTITY* v) {
    std::vector<Place> out;
    if (const auto* tag = TQxSliceVertexTagAttrib::FindLeafOn(v))
        for (const auto& p : tag->CurvePositions()) out.emplace_back(p.GetParameter(), p.GetCount(), p.GetOrder());
    return out;
}

// A pass whose names come from the generated-name view's creator, a kernel call of its
// own: the first failing call is taken there, so the pass answers true without that name.
// It must raise nothing and leave the table equal to the live names.
inline void ExpectFailureAbsorbed(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots,
                                  const std::function<bool()>& pass) {
    const TQxFailureSweep sweep = TQxSweepKernelFailures(host, roots, pass);
    EXPECT_EQ(sweep.fault, "");
    EXPECT_TRUE(sweep.succeeded);
    EXPECT_TRUE(sweep.absorbed);
}

class SliceTest : public bench_test::HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        bench = std::make_unique<TQxSliceBench>();
    }
    void Release() override { bench.reset(); }

    // Lines through the origin along x and y: a point's parameter is its x or y.
    CURVE* AlongX() { return bench->Line({0, 0, 0}, {1, 0, 0}); }
    CURVE* AlongY() { return bench->Line({0, 0, 0}, {0, 1, 0}); }

    const KRVTQxFeatureIdentifier feature = tqx_testkit::Id({{7, 1}});
    std::unique_ptr<TQxSliceBench> bench;
};

} // namespace slice_test
