#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "name/GUID.h"

extern char** environ;

namespace {

using u32 = std::uint32_t;

struct Words4 {
    u32 w[4];
    bool operator==(const Words4& o) const { return std::equal(w, w + 4, o.w); }
};

std::ostream& operator<<(std::ostream& os, const Words4& x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%08x %08x %08x %08x)", x.w[0], x.w[1], x.w[2], x.w[3]);
    return os << buf;
}

Words4 WordsOf(const KRVTQxGUID& g) {
    Words4 x;
    g.GetGUID(x.w);
    return x;
}

KRVTQxGUID Words(u32 w0, u32 w1, u32 w2, u32 w3) {
    KRVTQxGUID g(KRVTQxGUID::eCreateNil);
    const u32 words[4] = {w0, w1, w2, w3};
    g.SetGUID(words);
    return g;
}

std::wstring NameOf(const KRVTQxGUID& g) {
    wchar_t text[28];
    g.GetName(text);
    return text;
}

// A text-form buffer holding s (at most 27 characters), zero-filled.
struct Text {
    wchar_t buf[28] = {};
    explicit Text(const std::wstring& s) { std::copy(s.begin(), s.begin() + std::min<std::size_t>(s.size(), 27), buf); }
};

// Sets the algorithmic flag for the life of the scope.
struct AlgorithmicScope {
    bool saved = KRVTQxGUID::GetAlgorithmic();
    explicit AlgorithmicScope(bool on) { KRVTQxGUID::SetAlgorithmic(on); }
    ~AlgorithmicScope() { KRVTQxGUID::SetAlgorithmic(saved); }
};

// Four big-endian words from 32 hexadecimal digits.
Words4 FromHex(const char* hex) {
    Words4 x{};
    for (int i = 0; i < 4; ++i) {
        x.w[i] = static_cast<u32>(std::stoul(std::string(hex + 8 * i, 8), nullptr, 16));
    }
    return x;
}

} // namespace

TEST(GUID, ConstructorsMapTheirFields) {
    EXPECT_EQ(WordsOf(KRVTQxGUID(0x01020304, 0x0506, 0x0708, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10)),
              (Words4{{0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10}}));
    const KRVTQ_GUID record{0xDEADBEEF, 0xCAFE, 0xF00D, {0x80, 0, 0, 1, 0xFF, 0xFE, 0xFD, 0xFC}};
    const KRVTQxGUID fromRecord(record);
    EXPECT_EQ(WordsOf(fromRecord), (Words4{{0xDEADBEEF, 0xCAFEF00D, 0x80000001, 0xFFFEFDFC}}));
    KRVTQ_GUID back{};
    fromRecord.GetGUID(back);
    EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);

    EXPECT_EQ(WordsOf(KRVTQxGUID(std::uint64_t(1), std::uint64_t(0))), (Words4{{0, 1, 0, 0}}));
    EXPECT_EQ(WordsOf(KRVTQxGUID(0x0102030405060708ull, 0x090A0B0C0D0E0F10ull)),
              (Words4{{0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10}}));

    EXPECT_TRUE(KRVTQxGUID(KRVTQxGUID::eCreateNil).IsNull());
    EXPECT_TRUE(KRVTQxGUID::c_nil.IsNull());
    const KRVTQxGUID a, b;
    EXPECT_FALSE(a.IsNull());
    EXPECT_NE(a, b);
}

TEST(GUID, OrdersByItsTwoUnsigned64BitHalves) {
    // first half = w1 w0, second half = w3 w2
    EXPECT_LT(Words(1, 0, 0, 0), Words(0, 1, 0, 0));
    EXPECT_LT(Words(0, 0, 0xFFFFFFFF, 0), Words(0, 0, 0, 1));
    EXPECT_LT(Words(0, 0, 0, 0xFFFFFFFF), Words(1, 0, 0, 0));
    EXPECT_LT(Words(0x7FFFFFFF, 0, 0, 0), Words(0x80000000u, 0, 0, 0));
    EXPECT_EQ(Words(1, 2, 3, 4).Compare(Words(1, 2, 3, 4)), 0);
    EXPECT_EQ(Words(0, 2, 0, 0).Compare(Words(5, 1, 0, 0)), 1);
    EXPECT_EQ(Words(5, 1, 0, 0).Compare(Words(0, 2, 0, 0)), -1);

    // Against an independent sort of many GUIDs by their halves.
    std::mt19937 rng(7);
    std::vector<KRVTQxGUID> guids;
    for (int i = 0; i < 300; ++i) {
        // Few distinct values per word so that ties in each half happen.
        guids.push_back(Words(rng() % 3, rng() % 3 * 0x80000000u, rng() % 3, rng() % 2 * 0x80000001u));
    }
    std::vector<KRVTQxGUID> byHalves = guids;
    const auto halves = [](const KRVTQxGUID& g) {
        const Words4 x = WordsOf(g);
        return std::make_tuple(std::uint64_t(x.w[1]) << 32 | x.w[0], std::uint64_t(x.w[3]) << 32 | x.w[2]);
    };
    std::stable_sort(byHalves.begin(), byHalves.end(),
                     [&](const KRVTQxGUID& l, const KRVTQxGUID& r) { return halves(l) < halves(r); });
    std::stable_sort(guids.begin(), guids.end());
    EXPECT_TRUE(guids == byHalves);
    for (std::size_t i = 1; i < guids.size(); ++i) {
        const KRVTQxGUID& l = guids[i - 1];
        const KRVTQxGUID& r = guids[i];
        EXPECT_TRUE(l <= r && r >= l);
        EXPECT_EQ(l < r, !(l == r));
        EXPECT_EQ(r > l, l < r);
    }
}

TEST(GUID, TextFormOfFixedValues) {
    struct Case { Words4 words; const wchar_t* text; };
    const Case cases[] = {
        {{{0, 0, 0, 0}}, L"aaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {{{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}}, L"666666666666666666666666pp"},
        {{{1, 0, 0, 0}}, L"aaaaabaaaaaaaaaaaaaaaaaaaa"},
        // bits 31-30 of w0, w1 go to the 25th character, of w2, w3 to the 26th
        {{{0x80000000u, 0x40000000u, 0, 0xC0000000u}}, L"aaaaaaaaaaaaaaaaaaaaaaaajd"},
        // 0x3E0 = 31 << 5, 0x0001F = 31, 1 << 25 = the first group
        {{{0x000003E0, 0x0000001F, 0x02000000, 0x3FFFFFFF}}, L"aaaa6aaaaaa6baaaaa666666aa"},
    };
    for (const Case& c : cases) {
        KRVTQxGUID g(KRVTQxGUID::eCreateNil);
        g.SetGUID(c.words.w);
        EXPECT_EQ(NameOf(g), c.text) << c.words;
        KRVTQxGUID back(KRVTQxGUID::eCreateNil);
        EXPECT_TRUE(back.SetName(Text(c.text).buf)) << c.words;
        EXPECT_EQ(WordsOf(back), c.words);
    }
}

TEST(GUID, TextFormRoundTripsRandomGuids) {
    std::mt19937 rng(2024);
    for (int i = 0; i < 2000; ++i) {
        const KRVTQxGUID g = i % 2 ? KRVTQxGUID() : Words(rng(), rng(), rng(), rng());
        wchar_t text[28];
        g.GetName(text);
        ASSERT_EQ(std::wcslen(text), 26u);
        EXPECT_EQ(KRVTQxGUID(text), g) << WordsOf(g);
    }
}

// Bad or short text leaves the GUID as it was.
TEST(GUID, SetNameRejectsTextThatGetNameCannotWrite) {
    const std::wstring good = L"abcdefghijklmnopqrstuvwxyz";
    const std::wstring cases[] = {
        L"",
        good.substr(0, 25),         // short: the terminator is not a digit
        L"0" + good.substr(1),      // '0', '7' and capitals are not in the alphabet
        good.substr(0, 10) + L"7" + good.substr(11),
        good.substr(0, 20) + L"A" + good.substr(21),
        good.substr(0, 5) + L"\u00e9" + good.substr(6),
        good.substr(0, 24) + L"qa", // the 25th and 26th carry four bits only
        good.substr(0, 25) + L"6",
    };
    const KRVTQxGUID original = Words(0x12345678, 0x9ABCDEF0, 0x0F0F0F0F, 0xF0F0F0F0);
    for (const std::wstring& bad : cases) {
        KRVTQxGUID g = original;
        EXPECT_FALSE(g.SetName(Text(bad).buf)) << std::string(bad.begin(), bad.end());
        EXPECT_EQ(g, original);
        EXPECT_TRUE(KRVTQxGUID(Text(bad).buf).IsNull());
    }
    KRVTQxGUID g = original;
    EXPECT_TRUE(g.SetName(Text(good.substr(0, 24) + L"pp").buf));
    // Characters after the 26th are not read.
    EXPECT_TRUE(g.SetName(Text(good.substr(0, 24) + L"pp#").buf));
}

// Expected values are the RFC 1321 test suite and digests of the code page
// 1252 bytes computed outside this library.
TEST(GUID, NameBasedGuidIsTheMd5OfTheNarrowedText) {
    struct Case { std::wstring text; const char* md5; };
    const Case cases[] = {
        {L"", "d41d8cd98f00b204e9800998ecf8427e"},
        {L"a", "0cc175b9c0f1b6a831c399e269772661"},
        {L"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {L"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {L"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {L"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {L"\u20ac", "8d39dd7eef115ea6975446ef4082951f"},        // the byte 0x80
        {L"caf\u00e9", "961f50f6282239d09e48f812c1ca7276"},    // 0xE9
        {L"a\u65e5b", "0166d849f21a9d699d896ea2a79a375f"},     // "a?b"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordsOf(KRVTQxGUID(c.text)), FromHex(c.md5)) << c.md5;
    }
}

TEST(GUID, SeededGuidsFollowTheAlgorithmicFlag) {
    {
        AlgorithmicScope on(true);
        EXPECT_TRUE(KRVTQxGUID::GetAlgorithmic());
        EXPECT_EQ(WordsOf(KRVTQxGUID(u32(5u << 24 | 7))), (Words4{{5u << 24, 0, 0, 7}}));
        EXPECT_EQ(WordsOf(KRVTQxGUID(u32(0xFFFFFFFF))), (Words4{{0xFF000000, 0, 0, 0x00FFFFFF}}));
        EXPECT_EQ(KRVTQxGUID(u32(9)), KRVTQxGUID(u32(9)));
    }
    {
        AlgorithmicScope off(false);
        const KRVTQxGUID a(u32(5u << 24 | 7)), b(u32(5u << 24 | 7));
        EXPECT_NE(a, b);
        EXPECT_FALSE(a.IsNull());
        EXPECT_NE(WordsOf(a).w[1] | WordsOf(a).w[2], 0u);
    }
}

TEST(GUID, SeedsKeepTheirPrefixByte) {
    u32 seed = 0;
    KRVTQxGUID::CreateSeed(seed, 5);
    EXPECT_EQ(seed, 5u << 24);
    EXPECT_TRUE(KRVTQxGUID::IncrementSeed(seed));
    EXPECT_EQ(seed, 5u << 24 | 1);
    KRVTQxGUID::ReinitializeSeed(seed);
    EXPECT_EQ(seed, 5u << 24);

    // At the end of the counter the prefix must not change.
    seed = 5u << 24 | 0xFFFFFF;
    EXPECT_FALSE(KRVTQxGUID::IncrementSeed(seed));
    EXPECT_EQ(seed, 5u << 24 | 0xFFFFFF);
    seed = 0xFFFFFFFF;
    EXPECT_FALSE(KRVTQxGUID::IncrementSeed(seed));
    EXPECT_EQ(seed, 0xFFFFFFFFu);
}

TEST(GUID, BumpSeedRaisesTheCounterOnlyForGuidsOfItsOwnPrefix) {
    const u32 p5 = 5u << 24;
    struct Case { const char* why; u32 seed; KRVTQxGUID guid; u32 want; };
    const Case cases[] = {
        {"higher counter", p5 | 3, Words(p5, 0, 0, 9), p5 | 9},
        {"other prefix", p5 | 3, Words(6u << 24, 0, 0, 9), p5 | 3},
        {"lower counter", p5 | 12, Words(p5, 0, 0, 9), p5 | 12},
        {"equal counter", p5 | 9, Words(p5, 0, 0, 9), p5 | 9},
        {"not seeded: w1", p5 | 3, Words(p5, 1, 0, 9), p5 | 3},
        {"not seeded: w2", p5 | 3, Words(p5, 0, 1, 9), p5 | 3},
        {"not seeded: w0 has counter bits", p5 | 3, Words(p5 | 1, 0, 0, 9), p5 | 3},
        {"w3 beyond 24 bits would change the prefix", p5 | 3, Words(p5, 0, 0, 0x01000009), p5 | 3},
        {"the top counter", p5 | 3, Words(p5, 0, 0, 0xFFFFFF), p5 | 0xFFFFFF},
        {"prefix 0", 3, Words(0, 0, 0, 4), 4},
    };
    for (const Case& c : cases) {
        u32 seed = c.seed;
        KRVTQxGUID::BumpSeedIfNecessary(seed, c.guid);
        EXPECT_EQ(seed, c.want) << c.why;
    }
}

TEST(GUID, ArithmeticIsWordByWordWithoutCarry) {
    EXPECT_TRUE((Words(0xFFFFFFFF, 0, 0, 0) + Words(1, 0, 0, 0)).IsNull());
    EXPECT_EQ(Words(0, 0, 0, 0) - Words(1, 2, 3, 4), Words(0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC));
    KRVTQxGUID g = Words(1, 2, 3, 4);
    g += Words(10, 20, 30, 40);
    EXPECT_EQ(g, Words(11, 22, 33, 44));
    g -= Words(1, 2, 3, 4);
    EXPECT_EQ(g, Words(10, 20, 30, 40));
    EXPECT_EQ(g.Add(Words(1, 1, 1, 1)).Subtract(Words(0, 0, 0, 2)), Words(11, 21, 31, 39));
}

// Values derived by hand from the reference algorithm over the bytes of the
// words, least significant first: c0 sums the bytes, c1 sums c0 after each
// byte, both wrapping in 16 signed bits; hash = ((c1 - c0) mod 255) * 256 +
// (-c1 mod 255), each remainder lifted into 0..254.
TEST(GUID, HashIsTheDceHashOfTheWordsLeastSignificantByteFirst) {
    struct Case { KRVTQxGUID g; std::uint16_t want; };
    const Case cases[] = {
        {Words(0, 0, 0, 0), 0},
        {Words(1, 0, 0, 0), 4079},           // byte 0: c0 = 1, c1 = 16 -> x = 239, y = 15
        {Words(0, 0, 0, 0x01000000), 254},   // byte 15: c0 = c1 = 1 -> x = 254, y = 0
        {Words(0x100, 0, 0, 0), 3824},       // byte 1: c0 = 1, c1 = 15 -> x = 240, y = 14
        // c1 = 255 * 136 = 34680 wraps to -30856; c0 = 4080 -> x = 1, y = 254
        {Words(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF), 65025},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.g.Hash(), c.want) << WordsOf(c.g);
    }
}

// The flag is read when the library loads; run a fresh process of this
// program with and without the variable.
TEST(GUID, AlgorithmicFlagIsSetAtLoadWhenTheVariableExistsEvenEmpty) {
    struct Case { const char* env; bool want; };
    const Case cases[] = {{"AlgorithmicGuids=", true}, {"AlgorithmicGuids=0", true}, {nullptr, false}};
    for (const Case& c : cases) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "AlgorithmicGuids=", 17) != 0) {
                env.emplace_back(*e);
            }
        }
        if (c.env != nullptr) {
            env.emplace_back(c.env);
        }
        env.emplace_back(std::string("DWTQ_EXPECT_ALGORITHMIC=") + (c.want ? "1" : "0"));
        std::vector<char*> envp;
        for (std::string& s : env) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=GUIDLoad.FlagMatchesTheEnvironment";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (c.env ? c.env : "no variable");
    }
}

// Runs only in the process started above.
TEST(GUIDLoad, FlagMatchesTheEnvironment) {
    const char* expect = std::getenv("DWTQ_EXPECT_ALGORITHMIC");
    if (expect == nullptr) {
        GTEST_SKIP() << "started by AlgorithmicFlagIsSetAtLoadWhenTheVariableExistsEvenEmpty";
    }
    // The member itself, not the reader that would load it on demand.
    EXPECT_EQ(KRVTQxGUID::c_bAlgorithmic, std::string(expect) == "1");
}
