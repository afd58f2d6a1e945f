// Naming an imprint of N new vertices and N new edges on one tool edge (N = 10 to 10^4) by
// the split builder 02, in tagging scope 1 inside a history: every vertex and edge shares
// one blank name and one tool, so the position and face-record maps rank lists of N. Each
// iteration builds the imprint (the fixture, the carriers and 2N annotations; each new edge
// has one coedge, so it is given face records) and runs one pass. The manual time is the
// pass's alone; counters: ns_per_entity (the pass, per new vertex or edge) and
// baseline_ns_per_entity (the build before it, in the same run), direct_ns_per_entity (the
// same tags attached by their constructors in one bracket, with a new host and history)
// and builder_overhead (the pass over the direct attachment). Every tag of one tool
// stands under one quick-lookup key; the test host's table indexes each (key, attribute)
// pair, so an entry goes in or out in O(log n), and ns_per_entity must stay flat as N
// grows (no worse than N log N, the ranking's sort), builder_overhead with it.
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
#include "builders/framework/BuilderLoop.h"
#include "platform/kernel/Topology.h"
#include "testkit/SplitBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// N new vertices and N new edges (each edge with one coedge, so it is given face records).
struct Made {
    std::vector<VERTEX*> vertices;
    std::vector<EDGE*> edges;
};
Made MakeNew(std::size_t n) {
    Made m;
    KRV::api_bracket([&] {
        for (std::size_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i);
            m.vertices.push_back(KRV::make_vertex({x, 0, 0}));
            m.edges.push_back(KRV::make_straight_edge(KRV::make_vertex({x, 1, 0}), KRV::make_vertex({x + 0.5, 1, 0})));
            new COEDGE(m.edges.back(), FORWARD);
        }
    });
    return m;
}

void BM_NameImprint(benchmark::State& state) {
    TQxRegisterAttributeTypes();
    const auto n = static_cast<std::size_t>(state.range(0));
    KRVTQxFeatureIdentifier feature;
    feature.push_back(KRVTQxFeatureId(7, KRVTQxFeatureId::c_noArrayElem));
    double pass = 0, baseline = 0, direct = 0;
    for (auto _ : state) {
        {
            TQxBenchSession session;
            const auto t0 = Clock::now();
            TQxSplitImprint imprint;
            CURVE* toolCurve = imprint.Line({0, 0, 0}, {1, 0, 0});
            session.host->AnswerFor("param_range_curve", toolCurve, PdGeInterval(0, static_cast<double>(n)));
            ENTITY* tool = imprint.Consume(imprint.toolEdge);
            ENTITY* blank = imprint.Consume(imprint.faces[0]);
            const Made made = MakeNew(n);
            std::vector<ENTITY*> annotations;
            annotations.reserve(2 * n);
            KRV::api_bracket([&] {
                for (std::size_t i = 0; i < n; ++i) {
                    annotations.push_back(imprint.step.annotate<IMPRINT_ANNOTATION>(tool, blank, static_cast<ENTITY*>(made.vertices[i])));
                    annotations.push_back(imprint.step.annotate<IMPRINT_ANNOTATION>(tool, blank, static_cast<ENTITY*>(made.edges[i])));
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
        {
            // The same tags attached without the builder, under the same application.
            TQxBenchSession session;
            TQxSplitImprint imprint;
            const Made made = MakeNew(n);
            const KRVTQxEmbeddedName name(11);
            const KRVTQxSplitProgenitorId id(KRVTQxEmbeddedName(6), KRVTQxSplitProgenitorId::eEdge);
            const auto t2 = Clock::now();
            KRV::api_bracket([&] {
                for (std::size_t i = 0; i < n; ++i) {
                    TQxNameInPartition(made.vertices[i], [&] {
                        new TQxSplitVertexTagAttrib(made.vertices[i], feature, name, id, {{1, 0.5, 1, 1}});
                    });
                    TQxNameInPartition(made.edges[i], [&] { new TQxSplitEdgeTagAttrib(made.edges[i], feature, name, id); });
                }
            });
            direct += NsSince(t2);
        }
    }
    const double entities = static_cast<double>(2 * n) * static_cast<double>(state.iterations());
    state.counters["ns_per_entity"] = pass / entities;
    state.counters["baseline_ns_per_entity"] = baseline / entities;
    state.counters["direct_ns_per_entity"] = direct / entities;
    state.counters["builder_overhead"] = pass / direct;
    state.SetComplexityN(static_cast<std::int64_t>(n));
}

BENCHMARK(BM_NameImprint)->RangeMultiplier(10)->Range(10, 10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
