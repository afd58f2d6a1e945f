// Per-name costs of the naming attributes with the recording host installed: creating,
// splitting and losing names, undoing and redoing that, and saving and restoring them.
// The cost per name must stay flat as the count grows.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "testkit/RecordingHost.h"
#include "testkit/TestNameTags.h"

namespace {

// Builds a one-part identifier, so identifiers differ exactly when their node numbers do.
KRVTQxFeatureIdentifier Id(std::uint32_t node) {
    KRVTQxFeatureIdentifier id;
    id.push_back(KRVTQxFeatureId(node, 0xFFFFFFFFu));
    return id;
}

// `n` named edges on as many blocks as they need, in a history of their own.
struct NamedWire {
    // The callbacks and the default history are set before the first block is made, so the whole
    // build runs with both in place.
    explicit NamedWire(int n) {
        RegisterTestNameTags();
        // The struct keeps a plain pointer to the host and never deletes it itself; teardown goes
        // through delete_tag_callbacks.
        TagUtil::set_tag_callbacks(host = new TQxRecordingHost);
        api_create_history(stream);
        api_set_default_history(stream);
        // A block has 12 edges, so n = 1000 makes 84 blocks: 83 give 996 edges and the last gives
        // only 4, cut off by the made + i < n test.
        for (int made = 0; made < n; made += 12) {
            BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
            bodies.add(block);
            ENTITY_LIST edges;
            api_get_edges(block, edges);
            for (int i = 0; i < edges.count() && made + i < n; ++i) edgeList.add(edges[i]);
        }
        // All names are created inside one bracket, with nodes 1 to n, so no two edges share an
        // identifier.
        KRV::api_bracket([&] {
            edgeList.init();
            std::uint32_t node = 1;
            while (ENTITY* e = edgeList.next()) new TestSameKindTag(e, Id(node++), 0);
        });
        // Closes the build as a state of its own, so that a later single undo step takes back only
        // what came after it.
        api_note_state(stream);
    }
    // The bodies go first, while the history and the callbacks still exist; the stream and then
    // the callbacks follow.
    ~NamedWire() {
        bodies.init();
        while (ENTITY* b = bodies.next()) api_del_entity(b);
        api_delete_history(stream);
        TagUtil::delete_tag_callbacks();
    }
    TQxRecordingHost* host = nullptr;
    HISTORY_STREAM* stream = nullptr;
    ENTITY_LIST bodies;
    ENTITY_LIST edgeList;
};

// Splits each listed edge at the middle of its parameter range, so a range of 0 to 4 is cut at 2.
// The new pieces are not added to the list, so the loop ends after the original edges.
void SplitEdges(const ENTITY_LIST& edges) {
    edges.init();
    while (ENTITY* e = edges.next()) {
        auto* edge = static_cast<EDGE*>(e);
        EDGE* piece = nullptr;
        api_split_edge(edge, 0.5 * (edge->start_param() + edge->end_param()), piece);
    }
}

// Times `work` on a freshly named model of state.range(0) names; making and freeing the
// model are not timed.
template <class Work>
void OnFreshNames(benchmark::State& state, Work work) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can run the destructor while the timer is paused; a
        // plain local would be destroyed after timing resumes.
        auto wire = std::make_unique<NamedWire>(n);
        state.ResumeTiming();
        work(*wire);
        state.PauseTiming();
        wire.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Unlike the benchmarks built on OnFreshNames, this times the whole life of the model: making
// blocks, collecting edges, naming them and tearing everything down.
void BM_CreateNames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        NamedWire wire(n);
        benchmark::DoNotOptimize(wire.host->Table().size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SplitNamedEdges(benchmark::State& state) {
    OnFreshNames(state, [](NamedWire& wire) { SplitEdges(wire.edgeList); });
}

void BM_LoseNames(benchmark::State& state) {
    OnFreshNames(state, [](NamedWire& wire) {
        wire.edgeList.init();
        while (ENTITY* e = wire.edgeList.next()) TagUtil::LoseEntity(e->attrib());
    });
}

void BM_UndoRedoSplits(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NamedWire wire(n);
    SplitEdges(wire.edgeList);
    // Notes the splits as one state, so api_undo(1) reverts all of them together and api_redo(1)
    // brings them back. Each pass thus ends where it began and the same model serves every
    // iteration.
    api_note_state(wire.stream);
    for (auto _ : state) {
        api_undo(1, wire.stream);
        api_redo(1, wire.stream);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SaveRestoreNames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NamedWire wire(n);
    const ENTITY_LIST& list = wire.bodies;
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        // clear() empties the buffer but keeps its capacity, so later passes need not grow it
        // again.
        bytes.clear();
        api_save_entity_list(list, bytes);
        ENTITY_LIST back;
        api_restore_entity_list(bytes.data(), bytes.size(), back, wire.stream);
        // Deleting the restored bodies is kept out of the timing, which covers only the save and
        // the restore.
        state.PauseTiming();
        back.init();
        while (ENTITY* e = back.next()) api_del_entity(e);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

} // namespace

// The range gives 1000, 10000 and 100000 names; a flat cost per name shows as the same items per
// second at all three.
BENCHMARK(BM_CreateNames)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitNamedEdges)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoseNames)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoSplits)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRestoreNames)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
