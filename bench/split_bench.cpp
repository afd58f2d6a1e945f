// Naming an imprint of N new vertices and N new edges on one tool edge (N = 10 to 10^4) by
// the split builder 02, in tagging scope 1 inside a history: every vertex and edge shares
// one blank name and one tool, so the position and face-record maps rank lists of N. Each
// iteration builds the imprint (the fixture, the carriers and 2N annotations; each new edge
// has one coedge, so it is given face records) and runs one pass. The manual time is the
// pass's alone; counters: ns_per_entity (the pass, per new vertex or edge) and
// baseline_ns_per_entity (the build before it, in the same run). ns_per_entity must stay
// flat as N grows (no worse than N log N, the ranking's sort).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/SplitTagAttrib.h"
#include "builders/split/TagBldrSplit.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"
#include "testkit/SplitBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

void BM_NameImprint(benchmark::State& state) {
    TQxRegisterAttributeTypes();
    const auto n = static_cast<std::size_t>(state.range(0));
    KRVTQxFeatureIdentifier feature;
    feature.push_back(KRVTQxFeatureId(7, KRVTQxFeatureId::c_noArrayElem));
    double pass = 0, baseline = 0;
    for (auto _ : state) {
        TQxBenchSession session;
        const auto t0 = Clock::now();
        TQxSplitImprint imprint;
        CURVE* toolCurve = imprint.Line({0, 0, 0}, {1, 0, 0});
        session.host->AnswerFor("param_range_curve", toolCurve, PdGeInterval(0, static_cast<double>(n)));
        ENTITY* tool = imprint.Consume(imprint.toolEdge);
        ENTITY* blank = imprint.Consume(imprint.faces[0]);
        std::vector<ENTITY*> annotations;
        annotations.reserve(2 * n);
        KRV::api_bracket([&] {
            for (std::size_t i = 0; i < n; ++i) {
                const double x = static_cast<double>(i);
                VERTEX* v = KRV::make_vertex({x, 0, 0});
                EDGE* e = KRV::make_straight_edge(KRV::make_vertex({x, 1, 0}), KRV::make_vertex({x + 0.5, 1, 0}));
                new COEDGE(e, FORWARD);
                annotations.push_back(imprint.step.annotate<IMPRINT_ANNOTATION>(tool, blank, static_cast<ENTITY*>(v)));
                annotations.push_back(imprint.step.annotate<IMPRINT_ANNOTATION>(tool, blank, static_cast<ENTITY*>(e)));
            }
        });
        baseline += NsSince(t0);
        TQxTagBldrSplit_02 builder(1, feature, toolCurve, &imprint.names);
        const auto t1 = Clock::now();
        const bool named = KRVTQxTagBuilder::s_ProcessAnnotations(&builder, annotations);
        const double ns = NsSince(t1);
        if (!named) state.SkipWithError("the pass failed");
        pass += ns;
        state.SetIterationTime(ns * 1e-9);
    }
    const double entities = static_cast<double>(2 * n) * static_cast<double>(state.iterations());
    state.counters["ns_per_entity"] = pass / entities;
    state.counters["baseline_ns_per_entity"] = baseline / entities;
    state.SetComplexityN(static_cast<std::int64_t>(n));
}

BENCHMARK(BM_NameImprint)->RangeMultiplier(10)->Range(10, 10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
