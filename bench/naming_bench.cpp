// Naming an extrusion of an N-edge profile (N = 10 to 10^4) by the sweep builder, through
// its two paths: the kernel's annotations (TQxTagBldrSweep) and its progenitor records
// (TQxTagBldrSweep_01), in tagging scope 1 and inside a history, as an application names
// a feature. Each iteration builds the extrusion as the operation leaves it (the fixture's
// build and the operation, with the sweep's progenitor builder registered) and runs one
// naming pass; then, with a new host and history, it builds an equal extrusion and attaches
// the names the pass made (the same classes with the same identifiers, tags and leaves on
// the same faces, edges and vertices, each inside its entity's partition scope) by the
// attribute constructors in one bracket: the direct attachment, naming without the
// builder, under the conditions the pass had. The manual time (the Time column) is the
// pass's alone, so the complexity fit (BigO, RMS) is the pass's; the CPU column is the
// whole iteration's, builds and teardown included. Counters: entities (named per pass,
// 4N + 2), items_per_second (entities named per second), ns_per_entity (the pass),
// baseline_ns_per_entity (the build and operation before it), naming_to_baseline (the
// pass's time as a fraction of the baseline's), direct_ns_per_entity (the direct
// attachment) and builder_overhead (the pass's time over the direct attachment's: the
// builder's own share). ns_per_entity must stay flat as N grows; builder_overhead should
// stay at 2 or below at every size, and flat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "builders/generative/TagBldrSweep.h"
#include "name/ChangePolicy.h"
#include "name/Scopes.h"
#include "platform/kernel/History.h"
#include "testkit/BuilderBench.h"
#include "builders/generative/TagBldrLoft.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Topology.h"
#include "testkit/LoftBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

KRVTQxFeatureIdentifier Feature(std::uint32_t node) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(node, KRVTQxFeatureId::c_noArrayElem));
    return id;
}

// The results of the extrusion that the pass names, in a fixed order, so that the
// entities of two equal extrusions pair up.
std::vector<ENTITY*> Results(const TQxExtrudedPolygon& p) {
    std::vector<ENTITY*> out(p.lateralFaces.begin(), p.lateralFaces.end());
    out.insert(out.end(), p.lateralEdges.begin(), p.lateralEdges.end());
    out.insert(out.end(), p.topEdges.begin(), p.topEdges.end());
    out.insert(out.end(), p.backVertices.begin(), p.backVertices.end());
    out.push_back(p.startCap);
    out.push_back(p.endCap);
    return out;
}

// An extrusion as the operation leaves it: the profile tagged as a sketch tags it, the
// carriers of the sweep's progenitor builder, the annotations and records.
struct Operated {
    Operated(std::size_t n, TQxBuilderHost& host, const KRVTQxFeatureIdentifier& sketch) : polygon(n) {
        polygon.TagInputsAsSketch(sketch);
        TQxProgenitorBldrSweep* carriers = TQxTagBldrSweep::CreateProgenitorBldr(&polygon.names, false);
        TQxTagBldrSweep::SetAttribTagCallbacks(carriers);
        polygon.Extrude(host);
        TQxTagBldrSweep::ClearAndDeleteAttribTagCallbacks(carriers);
    }
    TQxExtrudedPolygon polygon;
};

// What the direct attachment takes of a name the pass made: its identifier, its tag and
// one word (the side leaf's flags, or the coedge direction).
struct Planned {
    KRVTQxFeatureIdentifier feature;
    KRVTQxGenTag tag;
    std::uint32_t word = 0;
    bool leaf = false;
    bool operator==(const Planned& o) const {
        return feature == o.feature && tag == o.tag && word == o.word && leaf == o.leaf;
    }
};

// A recording host installed and a history of its own, for one naming.
using Session = TQxBenchSession;

struct ByAnnotations {
    using Name = TQxGenTagAttrib;
    static bool Run(TQxExtrudedPolygon& p, const KRVTQxFeatureIdentifier& feature) {
        TQxTagBldrSweep builder(1, feature, 0, false, 0, &p.names);
        return KRVTQxTagBuilder::s_ProcessAnnotations(&builder, p.annotations);
    }
    static Planned Plan(const Name& made) {
        const TQxGenTagDisambiguationAttrib* side = TQxGenTagDisambiguationAttrib::FindLeafOn(&made);
        return {made.GetFeatureIdentifier(), made.GetGenTag(), side != nullptr ? side->GetFlags() : 0, side != nullptr};
    }
    static void Attach(ENTITY* e, const Planned& p) {
        auto* made = new TQxGenTagAttrib(e, p.feature, p.tag);
        if (p.leaf) new TQxGenTagDisambiguationAttrib(made, p.word);
    }
};

struct ByRecords {
    using Name = TQxSweepGenTagAttrib;
    static bool Run(TQxExtrudedPolygon& p, const KRVTQxFeatureIdentifier& feature) {
        TQxTagBldrSweep_01 builder(1, feature, &p.names, 0, false, 0);
        return KRVTQxTagBuilder::s_ProcessAnnotatedEntities(&builder, p.Context());
    }
    static Planned Plan(const Name& made) {
        return {made.GetFeatureIdentifier(), made.GetGenTag(), made.GetCoedgeDirection(), false};
    }
    static void Attach(ENTITY* e, const Planned& p) { new TQxSweepGenTagAttrib(e, p.feature, p.tag, p.word); }
};

// The pass's names, one per result; empty when a result has none.
template <class Path>
std::vector<Planned> PlanOf(const std::vector<ENTITY*>& results) {
    std::vector<Planned> plan;
    for (ENTITY* e : results) {
        const typename Path::Name* made = Path::Name::FindLeafOn(e);
        if (made == nullptr) return {};
        plan.push_back(Path::Plan(*made));
    }
    return plan;
}

template <class Path>
bool AttachDirectly(const std::vector<ENTITY*>& results, const std::vector<Planned>& plan) {
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        for (std::size_t i = 0; i < results.size(); ++i) {
            KRVTQxSetActivePartition scope(results[i]);
            Path::Attach(results[i], plan[i]);
        }
    });
}

template <class Path>
void BM_NameExtrusion(benchmark::State& state) {
    TQxRegisterAttributeTypes();
    const auto n = static_cast<std::size_t>(state.range(0));
    const KRVTQxFeatureIdentifier sketch = Feature(1), feature = Feature(2);
    double namingNs = 0, baselineNs = 0, directNs = 0;
    std::size_t entities = 0;
    for (auto _ : state) {
        bool named = false, same = false;
        std::vector<Planned> plan;
        {
            Session session;
            Clock::time_point t0 = Clock::now();
            Operated passed(n, *session.host, sketch);
            baselineNs += NsSince(t0);

            t0 = Clock::now();
            named = Path::Run(passed.polygon, feature);
            const double ns = NsSince(t0);
            namingNs += ns;
            state.SetIterationTime(ns * 1e-9);
            plan = PlanOf<Path>(Results(passed.polygon));
            entities = plan.size();
        }
        {
            Session session;
            Operated direct(n, *session.host, sketch);
            const std::vector<ENTITY*> targets = Results(direct.polygon);
            const Clock::time_point t0 = Clock::now();
            same = !plan.empty() && AttachDirectly<Path>(targets, plan);
            directNs += NsSince(t0);
            same = same && PlanOf<Path>(targets) == plan;
        }
        if (!named || entities != 4 * n + 2) {
            state.SkipWithError("the pass did not name every result of the extrusion");
            break;
        }
        if (!same) {
            state.SkipWithError("the direct attachment did not make the pass's names");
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
        state.counters["direct_ns_per_entity"] = directNs / runs / perPass;
        state.counters["builder_overhead"] = directNs > 0 ? namingNs / directNs : 0;
    }
}

// N = 10 to 10^4 profile edges; the complexity is fitted over the entities named.
void Sizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10, 10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();
}
BENCHMARK_TEMPLATE(BM_NameExtrusion, ByAnnotations)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_NameExtrusion, ByRecords)->Apply(Sizes);

// Numbering a broken-up profile wire (TQxTagBldrLoft_01::ProcessWireBreakUpData): an
// open wire of N edges (N = 10 to 10^4) whose edges share a primary number in groups of
// three, so N / 3 groups of look-alike names fill the map past its linear mode. The Time
// column is the numbering pass alone; baseline_ns_per_name is the making of the named
// wire before it, in the same run. ns_per_name must stay flat as N grows.
void BM_ProcessWireBreakUpData(benchmark::State& state) {
    TQxRegisterAttributeTypes();
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<KRV::position> points;
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i <= n; ++i) points.push_back({static_cast<double>(i), 0, 0});
    for (std::size_t i = 0; i < n; ++i) numbers.push_back(static_cast<std::uint32_t>(i / 3 + 1));
    double passNs = 0, baselineNs = 0;
    for (auto _ : state) {
        Session session;
        Clock::time_point t0 = Clock::now();
        BODY* wire = TQxNumberedWire(points, numbers, {});
        baselineNs += NsSince(t0);
        TQxTagBldrLoft_01 builder(1, 0, Feature(2), false, false);
        t0 = Clock::now();
        const bool done = wire != nullptr && TQxTagBldrLoft::s_ProcessWireBreakUpData(&builder, wire->wire());
        const double ns = NsSince(t0);
        passNs += ns;
        state.SetIterationTime(ns * 1e-9);
        const bool counted = done && TQxOrderCountAttrib::FindLeafOn(TQxGenTagAttrib::FindOn(wire->wire()->coedge()->edge()));
        KRV::api_bracket([&] {
            if (wire != nullptr) wire->lose();
        });
        if (!counted) {
            state.SkipWithError("the wire's names were not numbered");
            break;
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
    state.SetComplexityN(static_cast<std::int64_t>(n));
    if (runs > 0) {
        state.counters["ns_per_name"] = passNs / runs / static_cast<double>(n);
        state.counters["baseline_ns_per_name"] = baselineNs / runs / static_cast<double>(n);
    }
}
BENCHMARK(BM_ProcessWireBreakUpData)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
