// find_attrib over chains of 1, 8 and 64 attributes (the match is the last one), and the
// save and restore of a model with 100,000 attributes against a plain fwrite/fread of the
// same number of integers, all as bytes per second in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/kernel/Builders.h"
#include "platform/kernel/GenericAttrib.h"
#include "platform/kernel/Restore.h"

namespace {

constexpr int k_attribs = 100000;

void BM_find_attrib(benchmark::State& state) {
    VERTEX* v = KRV::make_vertex({0, 0, 0});
    new ATTRIB_GEN_INTEGER(v, "target", 1); // oldest: found last
    for (int i = 1; i < state.range(0); ++i) new ATTRIB_GEN_NAME(v, "other");
    for (auto _ : state) benchmark::DoNotOptimize(find_attrib(v, ATTRIB_GENERIC_TYPE, ATTRIB_GEN_NAME_TYPE, ATTRIB_GEN_INTEGER_TYPE));
    v->lose();
}
BENCHMARK(BM_find_attrib)->Arg(1)->Arg(8)->Arg(64);

// 100,000 integer attributes spread over the entities of blocks.
ENTITY_LIST& model() {
    static ENTITY_LIST* list = [] {
        auto* l = new ENTITY_LIST;
        int made = 0;
        while (made < k_attribs) {
            BODY* b = KRV::make_block({0, 0, 0}, {1, 1, 1});
            for (FACE* f = b->lump()->shell()->face(); f != nullptr && made < k_attribs; f = f->next())
                for (int i = 0; i < 100 && made < k_attribs; ++i, ++made) new ATTRIB_GEN_INTEGER(f, "n", made);
            l->add(b);
        }
        return l;
    }();
    return *list;
}

void BM_save_model(benchmark::State& state) {
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        api_save_entity_list(model(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_save_model)->Unit(benchmark::kMillisecond);

void BM_restore_model(benchmark::State& state) {
    std::vector<unsigned char> bytes;
    api_save_entity_list(model(), bytes);
    for (auto _ : state) {
        ENTITY_LIST back;
        api_restore_entity_list(bytes.data(), bytes.size(), back);
        state.PauseTiming();
        for (int i = 0; i < back.count(); ++i) back[i]->lose();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_restore_model)->Unit(benchmark::kMillisecond);

// The baseline: the same number of integers written and read with the C library.
void BM_fwrite_fread_ints(benchmark::State& state) {
    std::vector<int> values(k_attribs, 7), back(k_attribs);
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        std::fwrite(values.data(), sizeof(int), values.size(), f);
        std::rewind(f);
        benchmark::DoNotOptimize(std::fread(back.data(), sizeof(int), back.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * values.size() * sizeof(int)));
}
BENCHMARK(BM_fwrite_fread_ints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
