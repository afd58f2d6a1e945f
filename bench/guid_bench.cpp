// Name-based GUIDs against the raw MD5 of the same bytes, and the text form.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "name/GUID.h"
#include "platform/system/CodePage.h"

namespace {

// Names as an application makes them: plain ASCII.
std::wstring MakeName(std::size_t length) {
    // The letters cycle through the alphabet, so a length of 28 gives a to z followed by "ab".
    std::wstring s;
    for (std::size_t i = 0; i < length; ++i) {
        s.push_back(static_cast<wchar_t>(L'a' + i % 26));
    }
    return s;
}

// The fastest plain use of the crypto library: the method fetched once and one
// context reused, so that the baseline carries no overhead of its own.
class RawMd5 {
public:
    RawMd5() : m_method(EVP_MD_fetch(nullptr, "MD5", nullptr)), m_ctx(EVP_MD_CTX_new()) {}
    ~RawMd5() {
        EVP_MD_CTX_free(m_ctx);
        EVP_MD_free(m_method);
    }
    // The destructor frees both pointers, so a copied object would free them a second time.
    RawMd5(const RawMd5&) = delete;
    RawMd5& operator=(const RawMd5&) = delete;

    void operator()(const std::string& bytes) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // Initialising again resets the context, which lets one context serve all calls without a
        // new allocation.
        EVP_DigestInit_ex(m_ctx, m_method, nullptr);
        EVP_DigestUpdate(m_ctx, bytes.data(), bytes.size());
        EVP_DigestFinal_ex(m_ctx, digest, &size);
        benchmark::DoNotOptimize(digest);
    }

private:
    EVP_MD* m_method;
    EVP_MD_CTX* m_ctx;
};

void BM_NameBasedGuid(benchmark::State& state) {
    const std::wstring name = MakeName(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(KRVTQxGUID(name));
    }
    // Counts characters as bytes, which agrees with the raw MD5 figure because each ASCII
    // character converts to one byte.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RawMd5(benchmark::State& state) {
    // The conversion from wide text is done once before the loop, so only hashing is timed here,
    // while the GUID benchmark pays for all the work of its constructor.
    const std::string bytes = dwtq_sys::WideCharToMultiByte(MakeName(static_cast<std::size_t>(state.range(0))));
    RawMd5 md5;
    for (auto _ : state) {
        md5(bytes);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Both in turn within one run, in batches so that the clock costs little; the
// counter md5_speed_ratio is the GUID's speed as a fraction of raw MD5's.
void BM_NameBasedGuidVsRawMd5(benchmark::State& state) {
    const std::wstring name = MakeName(static_cast<std::size_t>(state.range(0)));
    const std::string bytes = dwtq_sys::WideCharToMultiByte(name);
    RawMd5 md5;
    // Three clock reads serve 64 calls, 32 of each kind, and t1 both ends the GUID batch and
    // starts the MD5 batch. Each iteration of this benchmark is therefore 32 calls of each, which
    // the division by calls below allows for.
    constexpr int c_batch = 32;
    using Clock = std::chrono::steady_clock;
    Clock::duration guidTime{}, md5Time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < c_batch; ++i) {
            benchmark::DoNotOptimize(KRVTQxGUID(name));
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < c_batch; ++i) {
            md5(bytes);
        }
        const auto t2 = Clock::now();
        guidTime += t1 - t0;
        md5Time += t2 - t1;
    }
    const double guidNs = std::chrono::duration<double, std::nano>(guidTime).count();
    const double md5Ns = std::chrono::duration<double, std::nano>(md5Time).count();
    const double calls = static_cast<double>(state.iterations()) * c_batch;
    state.counters["guid_ns"] = guidNs / calls;
    state.counters["md5_ns"] = md5Ns / calls;
    // With 125 ns for a GUID and 100 ns for MD5 the ratio is 0.8; the test avoids dividing by zero
    // when no time was measured.
    state.counters["md5_speed_ratio"] = guidNs > 0 ? md5Ns / guidNs : 0;
}

// Makes 1024 default-constructed GUIDs ahead of the timed loops, so that their creation is not
// measured and the loops do not work on a single value.
std::vector<KRVTQxGUID> RandomGuids() {
    std::vector<KRVTQxGUID> guids;
    for (int i = 0; i < 1024; ++i) {
        guids.emplace_back();
    }
    return guids;
}

void BM_TextEncode(benchmark::State& state) {
    const std::vector<KRVTQxGUID> guids = RandomGuids();
    wchar_t text[28];
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps, so pass 1024 starts again at the first GUID.
        guids[i++ % guids.size()].GetName(text);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextDecode(benchmark::State& state) {
    std::vector<std::wstring> texts;
    for (const KRVTQxGUID& g : RandomGuids()) {
        wchar_t text[28];
        g.GetName(text);
        // The length is given explicitly, so the copy takes all 28 characters and does not look
        // for a terminator.
        texts.emplace_back(text, 28);
    }
    // One object is reused as the target, so no construction falls inside the loop.
    KRVTQxGUID g(KRVTQxGUID::eCreateNil);
    std::size_t i = 0;
    for (auto _ : state) {
        // SetName takes a reference to an array of exactly 28 characters, so the string's data
        // pointer is cast to that type. This relies on every stored text being 28 characters long,
        // as the loop above ensures.
        const auto& text = *reinterpret_cast<const wchar_t(*)[28]>(texts[i++ % texts.size()].data());
        benchmark::DoNotOptimize(g.SetName(text));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// All three MD5-related benchmarks use the same lengths, so their results can be compared row by
// row.
BENCHMARK(BM_NameBasedGuid)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_RawMd5)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_NameBasedGuidVsRawMd5)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_TextEncode);
BENCHMARK(BM_TextDecode);

BENCHMARK_MAIN();
