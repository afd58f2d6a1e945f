#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "name/ProgenitorImport.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {
using Primary = KRVTQxImportOvrinPrimaryData;
using Id = KRVTQxImportOvrinProgenitorId;
using OC = KRVTQxOrderCountData;

KRVTQxGUID Guid(std::uint32_t w0, std::uint32_t w1 = 0, std::uint32_t w2 = 0, std::uint32_t w3 = 0) {
    KRVTQxGUID g(KRVTQxGUID::eCreateNil);
    const std::uint32_t words[4] = {w0, w1, w2, w3};
    g.SetGUID(words);
    return g;
}
Primary P(const KRVTQxGUID& guid, std::int32_t order, std::int32_t count) { return Primary(guid, OC(order, count)); }
Id I(const KRVTQxGUID& guid, std::int32_t order, std::int32_t count, std::uint32_t tie) {
    return Id(P(guid, order, count), tie);
}
} // namespace

TEST(ProgenitorImport, Nullness) {
    const KRVTQxGUID nil = Guid(0);
    struct Case { const char* what; Id id; bool null; };
    const Case cases[] = {
        {"nil GUID, count 0: the order is not looked at", I(nil, 3, 0, 0), true},
        {"nil GUID, count 1", I(nil, 0, 1, 0), false},
        {"a GUID", I(Guid(0, 0, 0, 1), 0, 0, 0), false},
        {"a tie index", I(nil, 0, 0, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.IsNull(), c.null) << c.what;
        EXPECT_NE(c.id.IsNotNull(), c.null) << c.what;
        EXPECT_EQ(c.id.GetPrimaryData().IsNull(), c.null || c.id.GetTieIndex() != 0) << c.what;
    }
    // Made fresh, the GUID is random, not the nil-based seeded form.
    const Primary a, b;
    EXPECT_TRUE(a.IsNotNull());
    EXPECT_FALSE(a == b);
}

// The primary data order leaves out the count: equivalent, yet not equal.
TEST(ProgenitorImport, PrimaryDataWithOtherCountsAreEquivalentNotEqual) {
    const Primary a = P(Guid(5), 2, 5), b = P(Guid(5), 2, 7);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(P(Guid(5), -1, 0) < P(Guid(5), 1, 0)); // orders compare signed
}

// The ids key ordered maps, so < must be a strict weak order. The table mixes
// ids that differ only in the count with tie indices, which is where a tie index
// that decided only between equal primary data broke transitivity.
TEST(ProgenitorImport, IdOrderIsAStrictWeakOrder) {
    const KRVTQxGUID g = Guid(5), w0 = Guid(0xFFFFFFFF, 0, 0, 0), w1 = Guid(0, 1, 0, 0), w3 = Guid(0, 0, 0, 1);
    const std::vector<Id> ids = {
        I(g, 2, 5, 0), I(g, 2, 7, 0), I(g, 2, 5, 1), I(g, 2, 7, 1), I(g, 2, 9, 2), I(g, 3, 1, 0),
        I(g, -1, 4, 7), I(w0, 2, 5, 0), I(w1, 0, 0, 0), I(w3, 0, 0, 0), I(Guid(0), 0, 0, 0),
    };
    const std::size_t n = ids.size();
    auto less = KRVTQxImportOvrinProgenitorIdLess();
    auto same = [&](std::size_t i, std::size_t j) { return !less(ids[i], ids[j]) && !less(ids[j], ids[i]); };
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_FALSE(less(ids[i], ids[i])) << i;
        for (std::size_t j = 0; j < n; ++j) {
            EXPECT_FALSE(less(ids[i], ids[j]) && less(ids[j], ids[i])) << "asymmetry " << i << ", " << j;
            for (std::size_t k = 0; k < n; ++k) {
                const bool ordered = less(ids[i], ids[j]) && less(ids[j], ids[k]);
                EXPECT_TRUE(!ordered || less(ids[i], ids[k])) << "transitivity " << i << ", " << j << ", " << k;
                const bool alike = same(i, j) && same(j, k);
                EXPECT_TRUE(!alike || same(i, k)) << "incomparability " << i << ", " << j << ", " << k;
            }
        }
    }
    // GUID, then order, then tie index; the count only in equality.
    EXPECT_TRUE(less(I(g, 2, 7, 0), I(g, 2, 5, 1)));
    EXPECT_TRUE(same(0, 1));
    EXPECT_FALSE(ids[0] == ids[1]);
    EXPECT_TRUE(less(I(g, 2, 9, 9), I(g, 3, 0, 0)));
    // GUIDs by the halves (w1 w0), then (w3 w2).
    EXPECT_TRUE(less(I(w3, 9, 9, 9), I(w0, 0, 0, 0)));
    EXPECT_TRUE(less(I(w0, 9, 9, 9), I(w1, 0, 0, 0)));

    std::map<Id, std::size_t, KRVTQxImportOvrinProgenitorIdLess> byId;
    for (std::size_t i = 0; i < n; ++i) byId.emplace(ids[i], i);
    EXPECT_EQ(byId.size(), n - 2); // ids 0 and 1 share a key, as do 2 and 3
    EXPECT_EQ(byId.at(I(g, 2, 5, 1)), 2u);
}

TEST(ProgenitorImport, SelectFromBothSides) {
    const KRVTQxGUID nil = Guid(0);
    const SelectCase<Id> cases[] = {
        {"the smaller first GUID word", I(Guid(0x10), 0, 0, 0), I(Guid(0x20), 0, 0, 0), c_this, c_other},
        {"first words compare unsigned", I(Guid(0x7FFFFFFF), 0, 0, 0), I(Guid(0x80000000), 0, 0, 0), c_this,
         c_other},
        {"equal first words take the other", I(Guid(0x10, 1), 0, 0, 0), I(Guid(0x10, 2), 0, 0, 1), c_other,
         c_other},
        {"an id against a null one", I(Guid(0x20), 0, 0, 0), I(nil, 0, 0, 0), c_this, c_other},
        {"two nulls take the other", I(nil, 1, 0, 0), I(nil, 2, 0, 0), c_other, c_other},
    };
    ExpectSelectFromBothSides(cases);
}

// The first pass matches the sequences at naming version 140 whatever the
// current version; the second the tie indices alone.
TEST(ProgenitorImport, MatchingPasses) {
    struct Case { const char* what; Id a, b; bool pass1, pass2; };
    const Case cases[] = {
        {"equal", I(Guid(5), 2, 3, 0), I(Guid(5), 2, 3, 0), true, true},
        {"finer sequence, covered place", I(Guid(5), 1, 2, 0), I(Guid(5), 2, 4, 1), true, false},
        {"coarser sequence: false at 140, though true before", I(Guid(5), 4, 6, 0), I(Guid(5), 2, 3, 0), false, true},
        {"other GUIDs", I(Guid(5), 2, 3, 0), I(Guid(6), 2, 3, 0), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.MatchesProgenitor_Pass1(c.b), c.pass1) << c.what;
        EXPECT_EQ(c.a.MatchesProgenitor_Pass2(c.b), c.pass2) << c.what;
    }
}
