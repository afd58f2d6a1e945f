// find_attrib over chains of 1, 8 and 64 attributes (the match is the last one); the save
// and restore of models of 10^3, 10^4 and 10^5 named attributes against plain
// fwrite/fread of the same number of bytes and of the attributes' raw values, timed in
// turn within one benchmark (counters: ns per name, the stream's bytes per attribute, and
// file_ratio / raw_ratio, the save and restore's speed as a fraction of each baseline's);
// the building of wires of 10^3, 10^4 and 10^5 edges (counter ns_per_edge); and, for N = 10
// to 10^4, inside a history as an application works: a shell of N faces built by insertion
// and a body of N + 2 faces (a prism of N sides) lost, each against the making of what it
// works on in the same iteration (the manual time, and so the complexity fit, is the
// insertion's or the loss's alone; counters ns_per_face and to_making, the time as a
// fraction of the making's, which must stay flat as N grows).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Prism.h"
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

// One iteration's work in a history of its own: `make` (timed as the baseline), then
// `work` (timed as the iteration), each one API call, then `tidy` (untimed); the history
// goes afterwards.
template <class Make, class Work, class Tidy>
void timed_in_history(benchmark::State& state, std::size_t faces, Make make, Work work, Tidy tidy) {
    double makeNs = 0, workNs = 0;
    for (auto _ : state) {
        HISTORY_STREAM* history = nullptr;
        api_create_history(history);
        api_set_default_history(history);
        Clock::time_point t0 = Clock::now();
        KRV::api_bracket(make);
        makeNs += ns_since(t0);
        t0 = Clock::now();
        KRV::api_bracket(work);
        const double ns = ns_since(t0);
        workNs += ns;
        state.SetIterationTime(ns * 1e-9);
        KRV::api_bracket(tidy);
        api_delete_history(history);
    }
    const double runs = static_cast<double>(state.iterations());
    state.SetComplexityN(static_cast<std::int64_t>(faces));
    state.counters["ns_per_face"] = workNs / runs / static_cast<double>(faces);
    state.counters["to_making"] = makeNs > 0 ? workNs / makeNs : 0;
}

void BM_shell_insert_faces(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<FACE*> faces;
    BODY* body = nullptr;
    auto make = [&] {
        faces.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const double z = static_cast<double>(i);
            std::vector<VERTEX*> v;
            for (const KRV::position& p : {KRV::position(0, 0, z), {1, 0, z}, {0, 1, z}}) v.push_back(KRV::make_vertex(p));
            faces.push_back(KRV::make_planar_face(
                {KRV::make_straight_edge(v[0], v[1]), KRV::make_straight_edge(v[1], v[2]), KRV::make_straight_edge(v[2], v[0])}));
        }
        body = KRV::make_body({});
    };
    auto insert = [&] {
        SHELL* shell = body->lump()->shell();
        for (FACE* f : faces) shell->add_face(f);
    };
    timed_in_history(state, n, make, insert, [&] { body->lose(); });
}

void BM_lose_body_of_faces(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<KRV::position> profile;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
        profile.push_back({std::cos(a), std::sin(a), 0});
    }
    KRV::prism made;
    timed_in_history(
        state, n + 2, [&] { made = KRV::make_prism(profile, {0, 0, 1}); }, [&] { made.body->lose(); }, [] {});
}

// N = 10 to 10^4 faces; the complexity is fitted over the manual time.
void FaceCounts(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(10, 10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();
}
BENCHMARK(BM_shell_insert_faces)->Apply(FaceCounts);
BENCHMARK(BM_lose_body_of_faces)->Apply(FaceCounts);

} // namespace

BENCHMARK_MAIN();
