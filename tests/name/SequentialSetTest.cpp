#include "name/SequentialSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "builders/generative/LoftWireBreakupKey.h"
#include "name/EmbeddedNameHash.h"
#include "name/EmbeddedName.h"

namespace {

// The slot as the builders' notes state it: the multiplier -1043968403 sign-extended,
// 64-bit arithmetic, the sum not wrapped. It must agree with the library's formula.
std::uint32_t ReferenceSlot(std::uint32_t n, std::uint32_t m) {
    const std::uint64_t p = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(std::int64_t{-1043968403}) + 12345u;
    return static_cast<std::uint32_t>((((p >> 16) & 0x7FFFu) + n) % m);
}

TEST(HashSlot, MatchesTheStatedExamples) {
    struct Case {
        std::uint32_t n, m, slot;
    };
    for (const Case& c : {Case{1, 37, 4}, Case{0xFFFFFFFFu, 37, 25}, Case{0, 37, 0}}) {
        EXPECT_EQ(KRVTQxHashSlot(c.n, c.m), c.slot) << c.n;
        EXPECT_EQ(KRVTQxPtrIntHash()(c.n, c.m), c.slot) << c.n;
        EXPECT_EQ(KRVTQxEmbeddedNameHash()(KRVTQxEmbeddedName(c.n), c.m), c.slot) << c.n;
    }
}

TEST(HashSlot, AgreesWithTheSignedMultiplierFormOnEveryModulus) {
    // Moduli 2^k - 1 take the division-free path; the others divide.
    std::vector<std::uint32_t> moduli = {1, 2, 31, 37, 510, 511, 1000, 1023, 2047, 4095, 65535, 65536,
                                         131071, 2097151, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
    std::vector<std::uint32_t> keys = {0, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFFu, 0x80000000u};
    for (std::uint32_t top = 0; top < 40000; top += 97)
        keys.push_back(0xFFFFFFFFu - top); // sums past 2^32
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i)
        keys.push_back(rng());
    for (std::uint32_t m : moduli)
        for (std::uint32_t n : keys)
            ASSERT_EQ(KRVTQxHashSlot(n, m), ReferenceSlot(n, m)) << "n=" << n << " m=" << m;
}

// The division-free reduction over its whole domain (sums below 2^33), at the
// values where too few folds would leave m or more.
TEST(HashSlot, DivisionFreeReductionIsExactAtItsEdges) {
    for (unsigned k = 9; k <= 32; ++k) {
        const std::uint64_t m = (std::uint64_t{1} << k) - 1;
        std::vector<std::uint64_t> xs = {0, 1, m - 1, m, m + 1, 2 * m - 1, 2 * m, 2 * m + 1, m * m,
                                         0xFFFFFFFFu, 0x100000000u, 0x100007FFEu, (std::uint64_t{1} << 33) - 1};
        for (std::uint64_t q = 1; q < (std::uint64_t{1} << 33) / m; q = q * 3 + 1)
            for (std::uint64_t d : {std::uint64_t{0}, m - 1})
                xs.push_back(q * m + d);
        for (std::uint64_t x : xs)
            if (x < (std::uint64_t{1} << 33)) {
                ASSERT_EQ(dwtq_detail::TQxMersenneMod(x, static_cast<std::uint32_t>(m), k), x % m)
                    << "x=" << x << " k=" << k;
            }
    }
}

// Home slot 0 for every key: all keys collide.
struct CollidingHash {
    std::uint32_t operator()(std::uint32_t, std::uint32_t) const { return 0; }
};
// Home slot m - 1, the last possible one: probes wrap at once.
struct LastSlotHash {
    std::uint32_t operator()(std::uint32_t, std::uint32_t m) const { return m - 1; }
};

template <class Set>
void ExpectLoadBound(const Set& s) {
    if (s.index_length() != 0) {
        EXPECT_LE(static_cast<double>(s.size()), 0.8 * static_cast<double>(s.index_length()));
    }
}

// Sets of plain numbers and of embedded names behave alike.
template <class Set>
struct Keys;
template <>
struct Keys<KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash>> {
    static std::uint32_t Make(std::uint32_t n) { return n; }
};
template <>
struct Keys<KRVTQxSequentialSet<KRVTQxEmbeddedName, KRVTQxEmbeddedNameHash>> {
    static KRVTQxEmbeddedName Make(std::uint32_t n) { return KRVTQxEmbeddedName(n); }
};

template <class Set>
class SequentialSetTyped : public ::testing::Test {};
using SetTypes = ::testing::Types<KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash>,
                                  KRVTQxSequentialSet<KRVTQxEmbeddedName, KRVTQxEmbeddedNameHash>>;
TYPED_TEST_SUITE(SequentialSetTyped, SetTypes);

TYPED_TEST(SequentialSetTyped, ScansBelowSixteenAndIndexesFromThe16th) {
    TypeParam s;
    auto key = [](std::uint32_t i) { return Keys<TypeParam>::Make(i * 7919u + 3u); };
    for (std::uint32_t i = 0; i < 15; ++i)
        ASSERT_EQ(s.insert(key(i)), static_cast<std::int32_t>(i));
    EXPECT_EQ(s.index_length(), 0u);
    for (std::uint32_t i = 0; i < 15; ++i)
        EXPECT_EQ(s.find_index(key(i)), static_cast<std::int32_t>(i));
    EXPECT_EQ(s.find_index(key(99)), -1);

    EXPECT_EQ(s.insert(key(15)), 15);
    EXPECT_GE(s.index_length(), 2 * s.capacity());
    for (std::uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(s.find_index(key(i)), static_cast<std::int32_t>(i));
    EXPECT_EQ(s.find_index(key(99)), -1);
    EXPECT_TRUE(s.find(key(99)) == s.end());
    EXPECT_EQ(*s.find(key(4)), key(4));
}

TYPED_TEST(SequentialSetTyped, PresentKeyKeepsItsFirstPositionInEitherMode) {
    for (std::uint32_t count : {5u, 40u}) {
        TypeParam s;
        for (std::uint32_t i = 0; i < count; ++i)
            s.insert(Keys<TypeParam>::Make(i + 1));
        const std::size_t indexBefore = s.index_length();
        EXPECT_EQ(s.insert(Keys<TypeParam>::Make(3)), 2) << count;
        EXPECT_EQ(s.size(), static_cast<std::int32_t>(count));
        EXPECT_EQ(s.index_length(), indexBefore);
    }
}

TYPED_TEST(SequentialSetTyped, IterationFollowsInsertionOrder) {
    TypeParam s;
    std::vector<std::uint32_t> order;
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t n = rng() % 1000;
        if (s.find_index(Keys<TypeParam>::Make(n)) < 0)
            order.push_back(n);
        s.insert(Keys<TypeParam>::Make(n));
    }
    ASSERT_EQ(s.size(), static_cast<std::int32_t>(order.size()));
    std::size_t i = 0;
    for (const auto& k : s)
        EXPECT_EQ(k, Keys<TypeParam>::Make(order[i++]));
}

TEST(SequentialSet, RebuildsExactlyWhenTheLoadPassesFourFifths) {
    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> s;
    std::size_t length = 0;
    int rebuilds = 0;
    for (std::uint32_t i = 0; i < 5000; ++i) {
        const std::size_t before = s.index_length();
        s.insert(i * 2654435761u);
        ExpectLoadBound(s);
        if (s.index_length() != before) {
            ++rebuilds;
            // A rebuild comes only from a load above 0.8 (or the 16th element),
            // and sizes the index from the element capacity.
            const bool overLoad = before != 0 && static_cast<float>(s.size()) / static_cast<float>(before) > 0.8f;
            EXPECT_TRUE(s.size() == 16 || overLoad) << "size " << s.size();
            EXPECT_GE(s.index_length(), 2 * s.capacity());
            length = s.index_length();
        }
    }
    EXPECT_GT(rebuilds, 3);
    EXPECT_EQ(length, s.index_length());
}

TEST(SequentialSet, ReserveBuildsOneIndexForTheWholeFill) {
    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> s;
    s.reserve(1000);
    std::size_t length = 0;
    for (std::uint32_t i = 1; i <= 1000; ++i) {
        s.insert(i);
        if (i == 16)
            length = s.index_length();
    }
    EXPECT_GE(length, 2000u);
    EXPECT_EQ(s.index_length(), length);
}

TEST(SequentialSet, UncheckedAppendDuplicatesAndDropsTheIndexUntilTheNextSearchingInsert) {
    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> s;
    for (std::uint32_t i = 0; i < 20; ++i)
        s.insert(i);
    ASSERT_NE(s.index_length(), 0u);

    EXPECT_EQ(s.insert(7u, true), 20);
    EXPECT_EQ(s.size(), 21);
    EXPECT_EQ(s.index_length(), 0u);
    EXPECT_EQ(s.find_index(7u), 7);
    EXPECT_EQ(s.insert(7u), 7);           // present: no rebuild, still scanning
    EXPECT_EQ(s.index_length(), 0u);
    EXPECT_EQ(s.insert(100u), 21);        // adds: the index comes back
    EXPECT_NE(s.index_length(), 0u);
    EXPECT_EQ(s.find_index(7u), 7);
    EXPECT_EQ(s.insert(7u), 7);
    EXPECT_EQ(s[20], 7u);
}

TEST(SequentialSet, ClearRestartsPositionsInScanModeAndKeepsCapacity) {
    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> s;
    for (std::uint32_t i = 0; i < 100; ++i)
        s.insert(i);
    const std::size_t capacity = s.capacity();
    s.clear();
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.index_length(), 0u);
    EXPECT_EQ(s.capacity(), capacity);
    EXPECT_EQ(s.find_index(5u), -1);
    EXPECT_EQ(s.insert(42u), 0);
}

TEST(SequentialSet, CopiesAreIndependentAndSwapExchangesWholeContents) {
    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> big, small;
    for (std::uint32_t i = 0; i < 50; ++i)
        big.insert(1000 + i);
    small.insert(1u);
    small.insert(2u);

    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> copy(big);
    EXPECT_EQ(copy.index_length(), big.index_length());
    copy.insert(5u);
    EXPECT_EQ(big.find_index(5u), -1);
    EXPECT_EQ(copy.find_index(1049u), 49);

    swap(big, small);
    EXPECT_EQ(big.size(), 2);
    EXPECT_EQ(big.index_length(), 0u);
    EXPECT_EQ(big.find_index(2u), 1);
    EXPECT_EQ(small.size(), 50);
    EXPECT_NE(small.index_length(), 0u);
    EXPECT_EQ(small.find_index(1049u), 49);
    EXPECT_EQ(small.find_index(2u), -1);
}

TEST(SequentialSet, AllKeysCollidingStillFindsEveryKeyAndWrapsAround) {
    KRVTQxSequentialSet<std::uint32_t, CollidingHash> colliding;
    KRVTQxSequentialSet<std::uint32_t, LastSlotHash> wrapping;
    for (std::uint32_t i = 0; i < 300; ++i) {
        ASSERT_EQ(colliding.insert(i * 3), static_cast<std::int32_t>(i));
        ASSERT_EQ(wrapping.insert(i * 3), static_cast<std::int32_t>(i));
    }
    for (std::uint32_t i = 0; i < 300; ++i) {
        EXPECT_EQ(colliding.find_index(i * 3), static_cast<std::int32_t>(i));
        EXPECT_EQ(wrapping.find_index(i * 3), static_cast<std::int32_t>(i));
        EXPECT_EQ(colliding.find_index(i * 3 + 1), -1);
        EXPECT_EQ(wrapping.find_index(i * 3 + 1), -1);
    }
    ExpectLoadBound(colliding);
    ExpectLoadBound(wrapping);
}

// Random searching inserts, unchecked appends and lookups against a plain model;
// appends leave long scans behind. Insert(c, key, append) and KeyAt(c, i) adapt
// the set and the map.
template <class C, class Insert, class KeyAt>
void RunAgainstModel(C& c, Insert insert, KeyAt keyAt) {
    std::vector<std::uint32_t> model;
    std::unordered_map<std::uint32_t, std::int32_t> first;
    std::mt19937 rng(11);
    for (int step = 0; step < 20000; ++step) {
        const std::uint32_t key = rng() % 3000;
        const unsigned op = rng() % 10;
        if (op < 5) {
            const auto it = first.find(key);
            const std::int32_t expected = it != first.end() ? it->second : static_cast<std::int32_t>(model.size());
            if (it == first.end()) {
                first[key] = expected;
                model.push_back(key);
            }
            ASSERT_EQ(insert(c, key, false), expected);
        } else if (op == 5) {
            first.emplace(key, static_cast<std::int32_t>(model.size()));
            model.push_back(key);
            ASSERT_EQ(insert(c, key, true), static_cast<std::int32_t>(model.size() - 1));
        } else {
            const auto it = first.find(key);
            ASSERT_EQ(c.find_index(key), it == first.end() ? -1 : it->second);
        }
    }
    ASSERT_EQ(c.size(), static_cast<std::int32_t>(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(keyAt(c, static_cast<std::int32_t>(i)), model[i]);
}

TEST(SequentialSet, AgreesWithAModelUnderMixedOperations) {
    using Set = KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash>;
    Set s;
    RunAgainstModel(
        s, [](Set& c, std::uint32_t k, bool append) { return c.insert(k, append); },
        [](const Set& c, std::int32_t i) { return c[i]; });
}

TEST(HashedMap, AgreesWithAModelUnderMixedOperations) {
    using Map = KRVTQxHashedMap<std::uint32_t, std::uint32_t, KRVTQxPtrIntHash>;
    Map m;
    RunAgainstModel(
        m, [](Map& c, std::uint32_t k, bool append) { return c.insert(k, k + 1, append); },
        [](const Map& c, std::int32_t i) {
            EXPECT_EQ(c.at_position(i).second, c.at_position(i).first + 1);
            return c.at_position(i).first;
        });
}

// Keys in sequence (as names are handed out) fill one long run of the index with no
// empty slot; keys must stay findable and absent ones absent however the run is
// filled. The map's keys are the set's in a struct that is not compared by bytes,
// so the index holds home slots instead of keys.
struct WrappedKey {
    std::uint32_t n;
    bool operator==(const WrappedKey& o) const { return n == o.n; }
};
struct WrappedKeyHash {
    std::uint32_t operator()(const WrappedKey& k, std::uint32_t m) const { return KRVTQxHashSlot(k.n, m); }
};

template <class C, class Make>
void FillInSequenceThenMixInAbsentKeys(C& c, Make make) {
    constexpr std::uint32_t c_count = 120000;
    std::unordered_map<std::uint32_t, std::int32_t> first;
    for (std::uint32_t i = 1; i <= c_count; ++i) {
        first[i] = static_cast<std::int32_t>(i - 1);
        ASSERT_EQ(c.insert(make(i)), static_cast<std::int32_t>(i - 1));
    }
    std::mt19937 rng(5);
    for (int step = 0; step < 40000; ++step) {
        // Half of them land among the keys already there.
        const std::uint32_t key = step % 2 == 0 ? rng() % (2 * c_count) + 1 : rng();
        const auto it = first.find(key);
        const std::int32_t expected = it != first.end() ? it->second : c.size();
        if (step % 3 == 0) {
            ASSERT_EQ(c.find_index(make(key)), it != first.end() ? expected : -1) << key;
        } else {
            first.emplace(key, expected);
            ASSERT_EQ(c.insert(make(key)), expected) << key;
        }
    }
    for (const auto& [key, position] : first)
        ASSERT_EQ(c.find_index(make(key)), position) << key;
    for (std::uint32_t key = 2 * c_count + 1; key < 2 * c_count + 2000; ++key) {
        if (first.count(key) == 0) {
            ASSERT_EQ(c.find_index(make(key)), -1) << key;
        }
    }
}

TEST(SequentialSet, KeysInSequenceAndAbsentKeysAmongThemAreFoundExactly) {
    KRVTQxSequentialSet<std::uint32_t, KRVTQxPtrIntHash> set;
    FillInSequenceThenMixInAbsentKeys(set, [](std::uint32_t n) { return n; });
    KRVTQxSequentialSet<WrappedKey, WrappedKeyHash> wrapped;
    FillInSequenceThenMixInAbsentKeys(wrapped, [](std::uint32_t n) { return WrappedKey{n}; });
}

// Few home slots: long runs where insertions move entries aside. Unchecked
// appends of present keys and the rebuilds after them must keep every lookup on
// the first element of a key, while later insertions shift the duplicates.
struct FewHomesHash {
    std::uint32_t operator()(std::uint32_t n, std::uint32_t m) const { return (n % 5) % m; }
};

TEST(SequentialSet, FirstElementOfAKeyWinsOverAppendedDuplicatesThroughRebuilds) {
    KRVTQxSequentialSet<std::uint32_t, FewHomesHash> s;
    std::unordered_map<std::uint32_t, std::int32_t> first;
    std::mt19937 rng(9);
    for (std::uint32_t round = 0; round < 30; ++round) {
        for (int i = 0; round > 0 && i < 4; ++i) // duplicates of keys from earlier rounds
            s.insert((rng() % round) * 100 + rng() % 20, true);
        // The first of these rebuilds the index; the others move entries aside.
        for (std::uint32_t i = 0; i < 20; ++i) {
            const std::uint32_t key = round * 100 + i;
            first[key] = s.insert(key);
        }
        ASSERT_NE(s.index_length(), 0u);
        for (const auto& [key, position] : first)
            ASSERT_EQ(s.find_index(key), position) << "round " << round << " key " << key;
    }
    for (const auto& [key, position] : first)
        ASSERT_EQ(s.insert(key), position);
}

// The loft builders' key (a number and an edge-or-vertex flag, hashed by the number
// only), with the values the test files.
using BreakupKey = TQxLoftWireBreakupKey;
using BreakupMap = KRVTQxHashedMap<BreakupKey, std::vector<int>, TQxLoftWireBreakupKeyHash>;

TEST(HashedMap, TheBreakupKeySlotIsItsNumbersWhateverTheFlag) {
    const TQxLoftWireBreakupKeyHash hash;
    for (bool isEdge : {false, true}) {
        EXPECT_EQ(hash(BreakupKey{0, isEdge}, 37u), 0u);
        EXPECT_EQ(hash(BreakupKey{1, isEdge}, 37u), 4u);
        EXPECT_EQ(hash(BreakupKey{1, isEdge}, KRVTQxSlotModulus(37)), 4u);
    }
}

TEST(HashedMap, AccessByKeyInsertsAnEmptyValueOnceAndInsertKeepsTheFirstValue) {
    for (std::uint32_t extra : {0u, 30u}) { // scanning, then indexed
        BreakupMap map;
        for (std::uint32_t i = 0; i < extra; ++i)
            map.insert(BreakupKey{1000 + i, true}, std::vector<int>{});
        map[BreakupKey{5, true}].push_back(1);
        map[BreakupKey{5, false}].push_back(2);
        map[BreakupKey{5, true}].push_back(3);
        EXPECT_EQ(map.size(), static_cast<std::int32_t>(extra + 2));
        EXPECT_EQ(map.insert(BreakupKey{5, true}, std::vector<int>{9}), static_cast<std::int32_t>(extra));
        EXPECT_EQ(map.find(BreakupKey{5, true})->second, (std::vector<int>{1, 3}));
        EXPECT_EQ(map.at_position(static_cast<std::int32_t>(extra + 1)).second, std::vector<int>{2});
        EXPECT_TRUE(map.find(BreakupKey{6, true}) == map.end());
    }
}

TEST(HashedMap, SixteenthKeySwitchesToTheIndexAndOrderAndValuesSurvive) {
    KRVTQxHashedMap<std::uint32_t, std::uint32_t, KRVTQxPtrIntHash> map;
    for (std::uint32_t i = 0; i < 15; ++i)
        map.insert(i * 11, i);
    EXPECT_EQ(map.index_length(), 0u);
    map.insert(15u * 11, 15u);
    EXPECT_NE(map.index_length(), 0u);
    for (auto& entry : map)
        entry.second += 100;
    std::uint32_t i = 0;
    for (const auto& entry : map) {
        EXPECT_EQ(entry.first, i * 11);
        EXPECT_EQ(entry.second, i + 100);
        ++i;
    }
    EXPECT_EQ(map.find_index(14u * 11), 14);

    KRVTQxHashedMap<std::uint32_t, std::uint32_t, KRVTQxPtrIntHash> other;
    other[7] = 70;
    map.swap(other);
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map[7], 70u);
    EXPECT_EQ(other.size(), 16);
}


// The thicken name index's element: a name and the tags made for it, where only the
// list may change in place.
struct NameGroup {
    KRVTQxEmbeddedName name;
    std::vector<std::uint32_t> tags;
    static constexpr auto c_mappedPart = &NameGroup::tags;
    bool operator==(const NameGroup& o) const { return name == o.name; }
};
struct NameGroupHash {
    std::uint32_t operator()(const NameGroup& g, std::uint32_t m) const { return KRVTQxEmbeddedNameHash()(g.name, m); }
};
using NameGroupSet = KRVTQxSequentialSet<NameGroup, NameGroupHash>;

static_assert(std::is_same<decltype(std::declval<NameGroupSet&>().mapped_at(0)), std::vector<std::uint32_t>&>::value,
              "the changeable part alone, never the element with its name");
static_assert(std::is_same<decltype(std::declval<NameGroupSet&>()[0]), const NameGroup&>::value,
              "whole elements stay const");
static_assert(!dwtq_detail::TQxHasMappedPart<std::uint32_t>::value &&
                  !dwtq_detail::TQxHasMappedPart<KRVTQxEmbeddedName>::value,
              "plain keys have no changeable part");

// Tags appended in place through the position an insertion answers, as the thicken
// index files them, from scanning to indexed: positions, order and look-ups stay those of
// the names, and every list holds its own tags.
TEST(SequentialSet, ChangeablePartGrowsInPlaceWhileOrderAndLookupsHold) {
    NameGroupSet s;
    std::vector<std::uint32_t> order;                                 // names by first insertion
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> model; // tags by name
    std::mt19937 rng(13);
    auto check = [&](std::uint32_t tag) {
        ASSERT_EQ(s.size(), static_cast<std::int32_t>(order.size())) << tag;
        EXPECT_EQ(s.index_length() != 0, s.size() >= 16) << tag;
        std::size_t i = 0;
        for (const NameGroup& g : s) {
            ASSERT_EQ(g.name, KRVTQxEmbeddedName(order[i])) << tag;
            ASSERT_EQ(g.tags, model[order[i]]) << tag;
            ASSERT_EQ(s.find_index(NameGroup{g.name, {}}), static_cast<std::int32_t>(i)) << tag;
            ASSERT_EQ(s.find_mapped(NameGroup{g.name, {}}), &s.mapped_at(static_cast<std::int32_t>(i))) << tag;
            ++i;
        }
        EXPECT_EQ(s.find_index(NameGroup{KRVTQxEmbeddedName(999u), {}}), -1);
        EXPECT_EQ(s.find_mapped(NameGroup{KRVTQxEmbeddedName(999u), {}}), nullptr);
    };
    for (std::uint32_t tag = 1; tag <= 200; ++tag) {
        // New names come slower than tags, so lists grow on both sides of the 16th name.
        const std::uint32_t name = 1 + rng() % (5 + tag / 4);
        if (model.count(name) == 0) order.push_back(name);
        model[name].push_back(tag);
        s.mapped_at(s.insert(NameGroup{KRVTQxEmbeddedName(name), {}})).push_back(tag);
        check(tag);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(s.size(), 16);
}

} // namespace
