/*
 * Checks the weld progenitor records: how a gap weld reads its cap-face flag, how a weld reads its
 * first-edge bit, and whether copies keep their own lists. The helpers build records from small
 * consecutive cookies, so lists within one record never share a value. For the copy checks, a
 * lambda per record type reads the contents back through the getters as plain numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "name/ProgenitorWeld.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {

// Orders count up from 1 in list order, while the second argument stays 2 whatever the length:
// {10, 11} gets orders 1 and 2, and {13} gets order 1.
KRVTQxOrderedEmbeddedNameVec Ordered(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxOrderedEmbeddedNameVec out;
    std::int32_t order = 1;
    for (std::uint32_t c : cookies) out.emplace_back(KRVTQxEmbeddedName(c), KRVTQxOrderCountData(order++, 2));
    return out;
}

KRVTQxEmbeddedNameVec Plain(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec out;
    for (std::uint32_t c : cookies) out.emplace_back(c);
    return out;
}

// Without the marker, {10, 11} then {12} would flatten to the same numbers as {10} then {11, 12}.
// No cookie used here equals -1.
template <class Names>
void Append(std::vector<std::int64_t>& out, const Names& names) {
    out.push_back(-1); // keeps the lists apart
    for (const auto& n : names) out.push_back(n.NameCookie());
}

// Uses six cookies from first upward: Gap(10, f) holds 10 to 15. Keep the bases of two compared
// records at least six apart, or their lists overlap.
KRVTQxGapWeldProgenitorData Gap(std::uint32_t first, std::uint32_t capFace,
                                const KRVTQxFeatureIdentifier& ident = LongIdent()) {
    return KRVTQxGapWeldProgenitorData(ident, Ordered({first, first + 1}), Plain({first + 2}), Ordered({first + 3}),
                                       Plain({first + 4, first + 5}), 7, capFace);
}
} // namespace

// Only 0, 1 and 2 are cap-face kinds.
TEST(ProgenitorWeld, GapWeldCapFaceKinds) {
    struct Case { std::uint32_t flag; bool lateral, start, end; };
    // Flag 3 shows that the kinds are values and not bits: read as bits, 1 | 2 would report both a
    // start and an end face.
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true},
                          {3, false, false, false}};
    for (const Case& c : cases) {
        const KRVTQxGapWeldProgenitorData r = Gap(10, c.flag);
        EXPECT_EQ(r.IsOnLateralFace(), c.lateral) << c.flag;
        EXPECT_EQ(r.IsStartFace(), c.start) << c.flag;
        EXPECT_EQ(r.IsEndFace(), c.end) << c.flag;
    }
}

TEST(ProgenitorWeld, FirstEdgeIsBitZero) {
    // 0x3 and 0x2 differ in bit 0 alone, so a test for any nonzero flag would fail the second
    // line.
    EXPECT_TRUE(KRVTQxWeldProgenitorData(LongIdent(), Plain({1}), {4}, 0x3).IsFirstEdge());
    EXPECT_FALSE(KRVTQxWeldProgenitorData(LongIdent(), Plain({1}), {4}, 0x2).IsFirstEdge());
}

TEST(ProgenitorWeld, RecordCopiesOwnTheirLists) {
    ExpectDeepCopies(Gap(10, 1), Gap(20, 0, ShortIdent()), [](const KRVTQxGapWeldProgenitorData& r) {
        std::vector<std::int64_t> all;
        Append(all, r.GetEdgeNames_1());
        Append(all, r.GetFaceNames_1());
        Append(all, r.GetEdgeNames_2());
        Append(all, r.GetFaceNames_2());
        // Append records cookies only, so the order numbers of this list have to be added
        // separately.
        for (const KRVTQxOrderedEmbeddedName& n : r.GetEdgeNames_1()) all.push_back(n.OrderCountData().Order());
        all.push_back(r.GetFaceCyclicFlag());
        all.push_back(r.GetCapFaceFlag());
        return all;
    });
    ExpectDeepCopies(KRVTQxWeldProgenitorData(LongIdent(), Plain({1, 2}), {4, 5}, 0x1),
                     KRVTQxWeldProgenitorData(ShortIdent(), Plain({3}), {6}, 0x0), [](const KRVTQxWeldProgenitorData& r) {
                         std::vector<std::int64_t> all;
                         Append(all, r.GetNameVec());
                         // Both calls must reach the same vector, because insert needs its two
                         // iterators from one container.
                         all.insert(all.end(), r.GetNodeIdVec().begin(), r.GetNodeIdVec().end());
                         return all;
                     });
    ExpectDeepCopies(KRVTQxGrooveWeldProgenitorData(LongIdent(), KRVTQxEmbeddedName(8)),
                     KRVTQxGrooveWeldProgenitorData(ShortIdent(), KRVTQxEmbeddedName(9)),
                     [](const KRVTQxGrooveWeldProgenitorData& r) { return r.GetEdgeName().NameCookie(); });
}
