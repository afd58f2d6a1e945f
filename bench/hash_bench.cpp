// The insertion-ordered hash containers against the standard containers, with the
// same keys in the same run: insertion into an empty container (destruction
// included), insertion of random absent keys into a filled container
// (insert_absent), successful lookup in shuffled order, failed lookup of random
// absent keys (miss) and of the next keys in sequence (miss_next, keys in sequence only),
// and iteration, for 8, 15, 16, 10^3, 10^4, 10^5 and 10^6 elements (15 is the last
// size that scans, 16 the first that indexes), with random 32-bit keys and with keys
// in sequence 1..n (as names are handed out). Lookups probe at most 10^5 keys per
// pass. Each case runs five times, interleaved at random with the others; after
// the usual table the program prints, from the medians, the library's time per
// element and how many times faster it is than each standard container (above 1
// means faster).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "name/EmbeddedNameHash.h"
#include "name/SequentialSet.h"

namespace {

constexpr std::size_t c_sizes[] = {8, 15, 16, 1000, 10000, 100000, 1000000};
constexpr std::size_t c_maxProbes = 100000;

struct KeySets {
    std::vector<std::uint32_t> inserted; // insertion order
    std::vector<std::uint32_t> hits;     // present keys, shuffled
    std::vector<std::uint32_t> misses;   // random absent keys
    std::vector<std::uint32_t> next;     // keys in sequence only: n+1, n+2, ... shuffled
};

KeySets MakeKeys(std::size_t n, bool sequence) {
    std::mt19937 rng(static_cast<std::uint32_t>(n * 2654435761u + (sequence ? 1 : 0)));
    const std::size_t probes = std::min(n, c_maxProbes);
    KeySets k;
    std::unordered_set<std::uint32_t> seen;
    if (sequence) {
        for (std::size_t i = 1; i <= n; ++i) {
            k.inserted.push_back(static_cast<std::uint32_t>(i));
            seen.insert(static_cast<std::uint32_t>(i));
        }
        for (std::size_t i = 1; i <= probes; ++i)
            k.next.push_back(static_cast<std::uint32_t>(n + i));
    } else {
        while (k.inserted.size() < n) {
            const std::uint32_t v = rng();
            if (seen.insert(v).second)
                k.inserted.push_back(v);
        }
    }
    while (k.misses.size() < probes) {
        const std::uint32_t v = rng();
        if (seen.insert(v).second)
            k.misses.push_back(v);
    }
    k.hits = k.inserted;
    std::shuffle(k.hits.begin(), k.hits.end(), rng);
    k.hits.resize(probes);
    std::shuffle(k.next.begin(), k.next.end(), rng);
    return k;
}

// Uniform faces over the containers compared.
struct OurSet {
    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> c;
    void add(std::uint32_t k) { c.insert(k); }
    bool has(std::uint32_t k) const { return c.find_index(k) >= 0; }
    std::uint64_t sum() const {
        std::uint64_t s = 0;
        for (std::uint32_t k : c)
            s += k;
        return s;
    }
};

template <class Std>
struct StdSet {
    Std c;
    void add(std::uint32_t k) { c.insert(k); }
    bool has(std::uint32_t k) const { return c.find(k) != c.end(); }
    std::uint64_t sum() const {
        std::uint64_t s = 0;
        for (std::uint32_t k : c)
            s += k;
        return s;
    }
};

struct OurMap {
    KRVTQxHashedMap<std::uint32_t, std::uint32_t, KRVTQxPtrIntHash> c;
    void add(std::uint32_t k) { c.insert(k, k ^ 0x5A5Au); }
    bool has(std::uint32_t k) const { return c.find_index(k) >= 0; }
    std::uint64_t sum() const {
        std::uint64_t s = 0;
        for (const auto& e : c)
            s += e.second;
        return s;
    }
};

struct StdMap {
    std::unordered_map<std::uint32_t, std::uint32_t> c;
    void add(std::uint32_t k) { c.emplace(k, k ^ 0x5A5Au); }
    bool has(std::uint32_t k) const { return c.find(k) != c.end(); }
    std::uint64_t sum() const {
        std::uint64_t s = 0;
        for (const auto& e : c)
            s += e.second;
        return s;
    }
};

// Built once per key set, so that repetitions measure lookups only.
template <class C>
const C& Filled(const KeySets* k) {
    static std::map<const KeySets*, std::unique_ptr<C>> built;
    std::unique_ptr<C>& c = built[k];
    if (!c) {
        c = std::make_unique<C>();
        for (std::uint32_t v : k->inserted)
            c->add(v);
    }
    return *c;
}

template <class C>
void Insert(benchmark::State& state, const KeySets* k) {
    for (auto _ : state) {
        C c;
        for (std::uint32_t v : k->inserted)
            c.add(v);
        benchmark::DoNotOptimize(c);
    }
}

// Random absent keys inserted into a filled container, as many copies at a time
// as make about 10^4 insertions, so that copying stays out of the timing.
template <class C>
void InsertAbsent(benchmark::State& state, const KeySets* k) {
    const C& filled = Filled<C>(k);
    const std::size_t copies = std::max<std::size_t>(1, 10000 / k->misses.size());
    std::vector<C> work;
    for (auto _ : state) {
        state.PauseTiming();
        work.assign(copies, filled);
        state.ResumeTiming();
        for (C& c : work)
            for (std::uint32_t v : k->misses)
                c.add(v);
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["keys"] = static_cast<double>(copies * k->misses.size());
}

template <class C>
void Lookup(benchmark::State& state, const KeySets* k, const std::vector<std::uint32_t>* keys) {
    const C& c = Filled<C>(k);
    const std::vector<std::uint32_t>& probe = *keys;
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::uint32_t v : probe)
            found += c.has(v);
        benchmark::DoNotOptimize(found);
    }
}

template <class C>
void Iterate(benchmark::State& state, const KeySets* k) {
    const C& c = Filled<C>(k);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.sum());
}

// The benchmark names are group/op/keys/container/n; the ratios pair them up.
template <class C>
void RegisterContainer(const std::string& group, const std::string& name, const std::string& keys, std::size_t n,
                       const KeySets* k) {
    const std::string tail = "/" + keys + "/" + name + "/" + std::to_string(n);
    // The machine is shared: the ratios use the median of several repetitions.
    std::vector<benchmark::internal::Benchmark*> cases = {
        benchmark::RegisterBenchmark((group + "/insert" + tail).c_str(), Insert<C>, k),
        benchmark::RegisterBenchmark((group + "/insert_absent" + tail).c_str(), InsertAbsent<C>, k),
        benchmark::RegisterBenchmark((group + "/hit" + tail).c_str(), Lookup<C>, k, &k->hits),
        benchmark::RegisterBenchmark((group + "/miss" + tail).c_str(), Lookup<C>, k, &k->misses),
        benchmark::RegisterBenchmark((group + "/iterate" + tail).c_str(), Iterate<C>, k)};
    if (!k->next.empty())
        cases.push_back(benchmark::RegisterBenchmark((group + "/miss_next" + tail).c_str(), Lookup<C>, k, &k->next));
    for (benchmark::internal::Benchmark* b : cases)
        b->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.1);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred)
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }

    // Per case: ns per element (per key probed for lookups) of ours, then
    // standard/ours for each rival.
    void PrintRatios(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups) const {
        std::printf("\nRatios (standard time / library time; above 1 means the library is faster)\n");
        for (const auto& [group, rivals] : groups) {
            std::printf("\n%-5s %-13s %-6s %8s %12s", group.c_str(), "op", "keys", "n", "ours ns/el");
            for (const std::string& r : rivals)
                std::printf(" %14s", r.c_str());
            std::printf("\n");
            for (const char* op : {"insert", "insert_absent", "hit", "miss", "miss_next", "iterate"})
                for (const char* keys : {"random", "seq"})
                    for (std::size_t n : c_sizes) {
                        const std::string tail = "/" + std::string(keys) + "/";
                        const std::string prefix = group + "/" + op + tail;
                        const auto ours = m_times.find(prefix + "ours/" + std::to_string(n));
                        if (ours == m_times.end())
                            continue;
                        const std::string o = op;
                        const std::size_t probes = std::min(n, c_maxProbes);
                        const std::size_t per = o == "insert_absent" ? std::max<std::size_t>(1, 10000 / probes) * probes
                                                : o == "hit" || o.rfind("miss", 0) == 0 ? probes
                                                                                         : n;
                        std::printf("%-5s %-13s %-6s %8zu %12.2f", group.c_str(), op, keys, n,
                                    ours->second / static_cast<double>(per));
                        for (const std::string& r : rivals) {
                            const auto t = m_times.find(prefix + r + "/" + std::to_string(n));
                            if (t == m_times.end())
                                std::printf(" %14s", "-");
                            else
                                std::printf(" %14.2f", t->second / ours->second);
                        }
                        std::printf("\n");
                    }
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<KeySets>> keys;
    for (bool sequence : {false, true})
        for (std::size_t n : c_sizes) {
            keys.push_back(std::make_unique<KeySets>(MakeKeys(n, sequence)));
            const KeySets* k = keys.back().get();
            const std::string dist = sequence ? "seq" : "random";
            RegisterContainer<OurSet>("set", "ours", dist, n, k);
            RegisterContainer<StdSet<std::unordered_set<std::uint32_t>>>("set", "unordered_set", dist, n, k);
            RegisterContainer<StdSet<std::set<std::uint32_t>>>("set", "std_set", dist, n, k);
            RegisterContainer<OurMap>("map", "ours", dist, n, k);
            RegisterContainer<StdMap>("map", "unordered_map", dist, n, k);
        }

    // Interleave the repetitions unless told otherwise: the machines are shared.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
        }))
        args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"set", {"unordered_set", "std_set"}}, {"map", {"unordered_map"}}});
    benchmark::Shutdown();
    return 0;
}
