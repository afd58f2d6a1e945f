// Naming an extrusion of an N-edge profile (N = 10 to 10^4) by the sweep builder, through
// its two paths: the kernel's annotations (TQxTagBldrSweep) and its progenitor records
// (TQxTagBldrSweep_01), in tagging scope 1 and inside a history, as an application names
// a feature. Each iteration builds the extrusion as the operation leaves it (the fixture's
// build and the operation, with the sweep's progenitor builder registered) and then runs
// one naming pass; the manual time (the Time column) is the naming pass's alone, so the
// complexity fit (BigO, RMS) is the pass's; the CPU column is the whole iteration's,
// build and teardown included. Counters: entities (named per pass, 4N + 2), items_per_second
// (entities named per second), ns_per_entity (the pass), baseline_ns_per_entity (the build
// and operation of the same iteration) and naming_to_baseline (the pass's time as a
// fraction of the baseline's). ns_per_entity must stay flat as N grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/generative/TagBldrSweep.h"
#include "platform/kernel/History.h"
#include "testkit/BuilderBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

KRVTQxFeatureIdentifier Feature(std::uint32_t node) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(node, KRVTQxFeatureId::c_noArrayElem));
    return id;
}

// The results of the extrusion that carry a name of the pass's kind afterwards.
template <class Name>
std::size_t NamedResults(const TQxExtrudedPolygon& p) {
    std::size_t named = 0;
    auto count = [&](const auto& entities) {
        for (ENTITY* e : entities) named += Name::FindLeafOn(e) != nullptr;
    };
    count(p.lateralFaces);
    count(p.lateralEdges);
    count(p.topEdges);
    count(p.backVertices);
    count(std::vector<ENTITY*>{p.startCap, p.endCap});
    return named;
}

struct ByAnnotations {
    using Name = TQxGenTagAttrib;
    static bool Run(TQxExtrudedPolygon& p, const KRVTQxFeatureIdentifier& feature) {
        TQxTagBldrSweep builder(1, feature, 0, false, 0, &p.names);
        return KRVTQxTagBuilder::s_ProcessAnnotations(&builder, p.annotations);
    }
};

struct ByRecords {
    using Name = TQxSweepGenTagAttrib;
    static bool Run(TQxExtrudedPolygon& p, const KRVTQxFeatureIdentifier& feature) {
        TQxTagBldrSweep_01 builder(1, feature, &p.names, 0, false, 0);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, p.Context());
    }
};

template <class Path>
void BM_NameExtrusion(benchmark::State& state) {
    TQxRegisterAttributeTypes();
    const auto n = static_cast<std::size_t>(state.range(0));
    const KRVTQxFeatureIdentifier sketch = Feature(1), feature = Feature(2);
    double namingNs = 0, baselineNs = 0;
    std::size_t entities = 0;
    for (auto _ : state) {
        auto* host = new TQxBuilderHost;
        TagUtil::set_tag_callbacks(host);
        HISTORY_STREAM* history = nullptr;
        api_create_history(history);
        api_set_default_history(history);
        bool named = false;
        {
            Clock::time_point t0 = Clock::now();
            TQxExtrudedPolygon polygon(n);
            polygon.TagInputsAsSketch(sketch);
            TQxProgenitorBldrSweep* carriers = TQxTagBldrSweep::CreateProgenitorBldr(&polygon.names, false);
            TQxTagBldrSweep::SetAttribTagCallbacks(carriers);
            polygon.Extrude(*host);
            TQxTagBldrSweep::ClearAndDeleteAttribTagCallbacks(carriers);
            baselineNs += NsSince(t0);

            t0 = Clock::now();
            named = Path::Run(polygon, feature);
            const double ns = NsSince(t0);
            namingNs += ns;
            state.SetIterationTime(ns * 1e-9);
            entities = NamedResults<typename Path::Name>(polygon);
        }
        api_delete_history(history);
        TagUtil::delete_tag_callbacks();
        if (!named || entities != 4 * n + 2) {
            state.SkipWithError("the pass did not name every result of the extrusion");
            break;
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    const double perPass = static_cast<double>(entities);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entities));
    state.SetComplexityN(static_cast<std::int64_t>(entities));
    state.counters["entities"] = perPass;
    if (runs > 0 && perPass > 0) {
        state.counters["ns_per_entity"] = namingNs / runs / perPass;
        state.counters["baseline_ns_per_entity"] = baselineNs / runs / perPass;
        state.counters["naming_to_baseline"] = baselineNs > 0 ? namingNs / baselineNs : 0;
    }
}

// N = 10 to 10^4 profile edges; the complexity is fitted over the entities named.
void Sizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10, 10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();
}
BENCHMARK_TEMPLATE(BM_NameExtrusion, ByAnnotations)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_NameExtrusion, ByRecords)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
