// Records, undoes and redoes N attribute changes (one API bracket, one state) for N =
// 10^3, 10^4 and 10^5, and reports the time per change of each phase; the baseline is the
// same bracket over attributes in no history, which records nothing. Per-change times
// should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/History.h"

namespace {

// 1000 attributes fill 15 vertices (960) and leave 40 on a sixteenth.
constexpr int k_perVertex = 64;

struct Model {
    std::vector<VERTEX*> vertices;
    std::vector<ATTRIB_GEN_INTEGER*> attribs;

    // For an unrecorded model logging goes off before the first vertex is made, so that its
    // vertices and attributes join no history.
    Model(int n, bool inHistory) {
        set_logging(inHistory ? 1 : 0);
        while (static_cast<int>(attribs.size()) < n) {
            vertices.push_back(KRV::make_vertex({static_cast<double>(vertices.size()), 0, 0}));
            // The second test can stop partway through a vertex, so exactly n attributes exist
            // even when n is no multiple of 64.
            for (int i = 0; i < k_perVertex && static_cast<int>(attribs.size()) < n; ++i)
                attribs.push_back(new ATTRIB_GEN_INTEGER(vertices.back(), "n", i));
        }
        // On again for both kinds of model, so the timed brackets run under the same setting.
        set_logging(1);
        // Closes the making into a state of its own, so that a later api_undo(1) takes back the
        // increments and not the model.
        api_note_state();
    }
    ~Model() {
        for (VERTEX* v : vertices) v->lose();
        api_prune_history(nullptr, 0);
    }
    void change_all() {
        KRV::api_bracket([&] {
            for (ATTRIB_GEN_INTEGER* a : attribs) a->set_value(a->value() + 1);
        });
    }
};

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Averages over iterations and changes: 0.002 s in 2 iterations of 1000 changes gives 1000 ns.
void per_change(benchmark::State& state, const char* name, double seconds, int n) {
    state.counters[name] = benchmark::Counter(seconds * 1e9 / (static_cast<double>(state.iterations()) * n));
}

void BM_record_undo_redo(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model model(n, true);
    double record = 0, undo = 0, redo = 0;
    for (auto _ : state) {
        auto t = clock_type::now();
        model.change_all();
        // Makes the bracket one step for api_undo(1); its cost counts as recording.
        api_note_state();
        record += seconds_since(t);
        t = clock_type::now();
        api_undo(1);
        undo += seconds_since(t);
        t = clock_type::now();
        api_redo(1);
        redo += seconds_since(t);
        // The redo leaves the values one higher for the next iteration. Pruning here keeps the
        // history from growing with the iteration count, and the pause keeps its cost out of the
        // Time column.
        state.PauseTiming();
        api_prune_history(nullptr, 0);
        state.ResumeTiming();
    }
    per_change(state, "record_ns", record, n);
    per_change(state, "undo_ns", undo, n);
    per_change(state, "redo_ns", redo, n);
}
BENCHMARK(BM_record_undo_redo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_baseline_unrecorded(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model model(n, false);
    double change = 0;
    for (auto _ : state) {
        const auto t = clock_type::now();
        // No state is noted here, so change_ns is the bracket alone, while record_ns also holds
        // api_note_state.
        model.change_all();
        change += seconds_since(t);
    }
    per_change(state, "change_ns", change, n);
}
BENCHMARK(BM_baseline_unrecorded)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
