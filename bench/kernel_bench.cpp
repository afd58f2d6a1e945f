// find_attrib over chains of 1, 8 and 64 attributes (the match is the last one); the save
// and restore of models of 10^3, 10^4 and 10^5 named attributes against plain
// fwrite/fread of the same number of bytes and of the attributes' raw values, timed in
// turn within one benchmark (counters: ns per name, the stream's bytes per attribute, and
// file_ratio / raw_ratio, the save and restore's speed as a fraction of each baseline's);
// and the building of wires of 10^3, 10^4 and 10^5 edges (counter ns_per_edge).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Restore.h"

namespace {

using Clock = std::chrono::steady_clock;

double ns_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
}

void BM_find_attrib(benchmark::State& state) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    new ATTRIB_GEN_INTEGER(v, "target", 1); // oldest: found last
    for (int i = 1; i < state.range(0); ++i) new ATTRIB_GEN_NAME(v, "other");
    for (auto _ : state) benchmark::DoNotOptimize(find_attrib(v, ATTRIB_GENERIC_TYPE, ATTRIB_GEN_NAME_TYPE, ATTRIB_GEN_INTEGER_TYPE));
    v->lose();
}
BENCHMARK(BM_find_attrib)->Arg(1)->Arg(8)->Arg(64);

// `names` integer attributes spread over the faces of blocks, 100 to a face; made once.
ENTITY_LIST& model(int names) {
    static std::map<int, ENTITY_LIST*> models;
    ENTITY_LIST*& list = models[names];
    if (list == nullptr) {
        list = new ENTITY_LIST;
        int made = 0;
        while (made < names) {
            BODY* b = KRV::make_block({0, 0, 0}, {1, 1, 1});
            for (FACE* f = b->lump()->shell()->face(); f != nullptr && made < names; f = f->next())
                for (int i = 0; i < 100 && made < names; ++i, ++made) new ATTRIB_GEN_INTEGER(f, "n", made);
            list->add(b);
        }
    }
    return *list;
}

// Writes `bytes` to a temporary file and reads them back.
void file_round_trip(const std::vector<unsigned char>& bytes, std::vector<unsigned char>& back) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
}

void BM_save_restore_vs_file(benchmark::State& state) {
    const int names = static_cast<int>(state.range(0));
    ENTITY_LIST& list = model(names);
    std::vector<unsigned char> bytes;
    api_save_entity_list(list, bytes);
    std::vector<unsigned char> fileBack(bytes.size());
    // The raw values: one 4-byte integer per attribute.
    std::vector<unsigned char> raw(static_cast<std::size_t>(names) * sizeof(std::int32_t), 7);
    std::vector<unsigned char> rawBack(raw.size());
    double saveNs = 0, restoreNs = 0, fileNs = 0, rawNs = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        api_save_entity_list(list, bytes);
        saveNs += ns_since(t0);
        ENTITY_LIST back;
        t0 = Clock::now();
        api_restore_entity_list(bytes.data(), bytes.size(), back);
        restoreNs += ns_since(t0);
        t0 = Clock::now();
        file_round_trip(bytes, fileBack);
        fileNs += ns_since(t0);
        t0 = Clock::now();
        file_round_trip(raw, rawBack);
        rawNs += ns_since(t0);
        state.PauseTiming();
        for (int i = 0; i < back.count(); ++i) back[i]->lose();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    const double both = saveNs + restoreNs;
    state.counters["bytes_per_attrib"] = static_cast<double>(bytes.size()) / names;
    state.counters["save_ns_per_name"] = saveNs / runs / names;
    state.counters["restore_ns_per_name"] = restoreNs / runs / names;
    state.counters["file_ratio"] = both > 0 ? fileNs / both : 0;
    state.counters["raw_ratio"] = both > 0 ? rawNs / both : 0;
}
BENCHMARK(BM_save_restore_vs_file)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_build_wire(benchmark::State& state) {
    const int edges = static_cast<int>(state.range(0));
    std::vector<KRV::position> points;
    for (int i = 0; i <= edges; ++i) points.push_back({static_cast<double>(i), static_cast<double>(i % 2), 0});
    double ns = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        BODY* wire = KRV::make_wire(points, false);
        ns += ns_since(t0);
        state.PauseTiming();
        wire->lose();
        state.ResumeTiming();
    }
    state.counters["ns_per_edge"] = ns / static_cast<double>(state.iterations()) / edges;
}
BENCHMARK(BM_build_wire)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
