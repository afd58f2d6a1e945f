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
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/KernelError.h"
#include "testkit/ModelNames.h"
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

    struct Pass {
        std::vector<ENTITY*> roots;
        std::function<bool()> run;
    };
    // Runs a pass with its k-th kernel call failing, k = 0, 1, ..., each time on a fresh
    // bench that `arrange` sets up, until the failure no longer comes within the pass.
    // Whatever it answers, the pass must raise nothing and leave the table equal to the
    // live names.
    void ExpectEachFailureAbsorbed(const std::function<Pass()>& arrange) {
        for (int k = 0;; ++k) {
            SCOPED_TRACE(k);
            ASSERT_LT(k, 1000);
            bench.reset();
            bench = std::make_unique<TQxSliceBench>();
            const Pass pass = arrange();
            KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, k);
            EXPECT_NO_THROW(pass.run());
            // A failure still to come is met by a call of k + 1 kernel calls.
            const bool stillArmed = !KRV::api_bracket([k] {
                                         for (int i = 0; i <= k; ++i) (new APOINT(KRV::position()))->lose();
                                     }).ok();
            KRV::test_clear_hooks();
            EXPECT_EQ(TQxTableMismatch(*host, pass.roots), "");
            if (stillArmed) return;
        }
    }

    const KRVTQxFeatureIdentifier feature = tqx_testkit::Id({{7, 1}});
    std::unique_ptr<TQxSliceBench> bench;
};

} // namespace slice_test
