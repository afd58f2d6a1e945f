#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/SplitTagAttrib.h"
#include "builders/split/TagBldrSplit.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Geometry.h"
#include "testkit/SplitBench.h"
#include "tests/builders/BenchTest.h"

namespace split_test {

inline KRVTQxEmbeddedName N(std::uint32_t n) { return KRVTQxEmbeddedName(n); }
using Kind = KRVTQxSplitProgenitorId::EEntityType;

// The imprint fixture on the builder host, with carriers made by hand where a case needs
// a tool kind the progenitor builder would not give.
class SplitTest : public bench_test::HostInHistory<> {
protected:
    void SetUp() override {
        HostInHistory::SetUp();
        imprint = std::make_unique<TQxSplitImprint>();
    }
    void Release() override { imprint.reset(); }

    void Made(const std::function<void()>& f) { ASSERT_TRUE(KRV::api_bracket([&] { f(); }).ok()); }
    TQxAttribTagSplitProgenitor* ToolCarrier(ENTITY* on, Kind kind, std::uint32_t name, CURVE* curve = nullptr,
                                             SURFACE* surface = nullptr, bool flag = false) {
        TQxAttribTagSplitProgenitor* c = nullptr;
        Made([&] { c = new TQxAttribTagSplitProgenitor(on, KRVTQxSplitProgenitorId(N(name), kind), curve, surface, flag); });
        return c;
    }
    TQxAttribTagEmbeddedName* BlankCarrier(ENTITY* on, std::uint32_t name) {
        TQxAttribTagEmbeddedName* c = nullptr;
        Made([&] { c = new TQxAttribTagEmbeddedName(on, N(name)); });
        return c;
    }
    // The vertex's positions as (kind, parameter, count, order).
    static std::vector<std::tuple<int, double, int, int>> Positions(const VERTEX* v) {
        std::vector<std::tuple<int, double, int, int>> out;
        const auto* tag = TQxSplitVertexTagAttrib::FindLeafOn(v);
        if (tag == nullptr) return out;
        for (const auto& p : tag->GetProfilePositionVect())
            out.emplace_back(p.GetNumber(), p.GetParameter(), p.GetCount(), p.GetOrder());
        return out;
    }
    // A range for the curve, so its parameters are normalised.
    void Range(CURVE* curve, double lower, double upper) {
        host->AnswerFor("param_range_curve", curve, PdGeInterval(lower, upper));
    }

    const KRVTQxFeatureIdentifier feature = tqx_testkit::Id({{7, 1}});
    std::unique_ptr<TQxSplitImprint> imprint;
};

} // namespace split_test
