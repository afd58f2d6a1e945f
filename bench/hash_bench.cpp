// The insertion-ordered hash containers against the standard containers, with the
// same keys in the same run: insertion into an empty container (destruction
// included), successful and failed lookup in shuffled order, and iteration, for
// 8, 15, 16, 1,000 and 10^6 elements (15 is the last size that scans, 16 the first
// that indexes), with random 32-bit keys and with dense keys 1..n (as names handed
// out in sequence). Each case runs five times, interleaved at random with the
// others; after the usual table the program prints, from the medians, how many
// times faster the library's container is than each standard one (above 1 means
// faster).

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

constexpr std::size_t c_sizes[] = {8, 15, 16, 1000, 1000000};

struct KeySets {
    std::vector<std::uint32_t> inserted; // insertion order
    std::vector<std::uint32_t> hits;     // the same keys, shuffled
    std::vector<std::uint32_t> misses;   // as many keys that are absent, shuffled
};

KeySets MakeKeys(std::size_t n, bool dense) {
    std::mt19937 rng(static_cast<std::uint32_t>(n * 2654435761u + (dense ? 1 : 0)));
    KeySets k;
    if (dense) {
        for (std::size_t i = 1; i <= n; ++i) {
            k.inserted.push_back(static_cast<std::uint32_t>(i));
            k.misses.push_back(static_cast<std::uint32_t>(n + i));
        }
    } else {
        std::unordered_set<std::uint32_t> seen;
        while (k.inserted.size() < n) {
            const std::uint32_t v = rng();
            if (seen.insert(v).second)
                k.inserted.push_back(v);
        }
        while (k.misses.size() < n) {
            const std::uint32_t v = rng();
            if (seen.insert(v).second)
                k.misses.push_back(v);
        }
    }
    k.hits = k.inserted;
    std::shuffle(k.hits.begin(), k.hits.end(), rng);
    std::shuffle(k.misses.begin(), k.misses.end(), rng);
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

template <class C>
void Lookup(benchmark::State& state, const KeySets* k, bool hit) {
    const C& c = Filled<C>(k);
    const std::vector<std::uint32_t>& probe = hit ? k->hits : k->misses;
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
    for (benchmark::internal::Benchmark* b :
         {benchmark::RegisterBenchmark((group + "/insert" + tail).c_str(), Insert<C>, k),
          benchmark::RegisterBenchmark((group + "/hit" + tail).c_str(), Lookup<C>, k, true),
          benchmark::RegisterBenchmark((group + "/miss" + tail).c_str(), Lookup<C>, k, false),
          benchmark::RegisterBenchmark((group + "/iterate" + tail).c_str(), Iterate<C>, k)})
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

    // Per case: ns per element of ours, then standard/ours for each rival.
    void PrintRatios(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups) const {
        std::printf("\nRatios (standard time / library time; above 1 means the library is faster)\n");
        for (const auto& [group, rivals] : groups) {
            std::printf("\n%-5s %-8s %-6s %8s %12s", group.c_str(), "op", "keys", "n", "ours ns/el");
            for (const std::string& r : rivals)
                std::printf(" %14s", r.c_str());
            std::printf("\n");
            for (const char* op : {"insert", "hit", "miss", "iterate"})
                for (const char* keys : {"random", "dense"})
                    for (std::size_t n : c_sizes) {
                        const std::string tail = "/" + std::string(keys) + "/";
                        const std::string prefix = group + "/" + op + tail;
                        const auto ours = m_times.find(prefix + "ours/" + std::to_string(n));
                        if (ours == m_times.end())
                            continue;
                        std::printf("%-5s %-8s %-6s %8zu %12.2f", group.c_str(), op, keys, n,
                                    ours->second / static_cast<double>(n));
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
    for (bool dense : {false, true})
        for (std::size_t n : c_sizes) {
            keys.push_back(std::make_unique<KeySets>(MakeKeys(n, dense)));
            const KeySets* k = keys.back().get();
            const std::string dist = dense ? "dense" : "random";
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
