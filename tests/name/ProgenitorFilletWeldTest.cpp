/*
 * Checks the fillet-weld progenitor id, which joins a set of names, role flags and an order count,
 * and the record that stores it under a feature identifier. The cases are tables whose rows carry
 * the expected answers, and loops or shared helpers put the question from both sides where the
 * direction matters. Matching runs in two passes that share no input: the first looks at names and
 * flags, the second at the order count and a naming version. The last two tests guard ownership,
 * since an id holds a set that copies and the roll swap must not mix up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "name/ProgenitorFilletWeld.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {
using Id = KRVTQxFilletWeldProgenitorId;
using OC = KRVTQxOrderCountData;

// Flags default to 0 and the order count to its default, so a table row spells out just the parts
// that its case is about.
Id W(std::initializer_list<std::uint32_t> names, std::int32_t flags = 0, const OC& oc = OC()) {
    return Id(Names(names), flags, oc);
}

// The numbers come out in the set's own iteration order, and the result is a plain vector that no
// longer refers to the record it was read from.
std::vector<std::uint32_t> Cookies(const KRVTQxProgenitorRules::NameSet& names) {
    std::vector<std::uint32_t> out;
    for (const KRVTQxEmbeddedName& n : names) out.push_back(n.NameCookie());
    return out;
}
} // namespace

// Each setter adds its bits to what is there; SetSupportAll is both supports.
TEST(ProgenitorFilletWeld, RoleSettersAddBitsAndMakeTheIdNonNull) {
    struct Case {
        const char* what;
        std::function<void(Id&)> set;
        std::int32_t flags;
        bool support1, support2, supportAll;
    };
    // Flags are combined by bitwise or: 0x40 | 0x80 gives 0xC0 and 0x4 | 0x8 gives 0xC. Plain
    // support is a bit of its own, 0x20, and must not make support 1, support 2 or all supports
    // read as true.
    const Case cases[] = {
        {"front", [](Id& id) { id.SetFront(); }, 0x4, false, false, false},
        {"back", [](Id& id) { id.SetBack(); }, 0x8, false, false, false},
        {"weld", [](Id& id) { id.SetWeld(); }, 0x10, false, false, false},
        {"support", [](Id& id) { id.SetSupport(); }, 0x20, false, false, false},
        {"support 1", [](Id& id) { id.SetSupport1(); }, 0x40, true, false, false},
        {"support 2", [](Id& id) { id.SetSupport2(); }, 0x80, false, true, false},
        {"supports 1 and 2", [](Id& id) { id.SetSupport1(); id.SetSupport2(); }, 0xC0, true, true, true},
        {"all supports", [](Id& id) { id.SetSupportAll(); }, 0xC0, true, true, true},
        {"front, then back", [](Id& id) { id.SetFront(); id.SetBack(); }, 0xC, false, false, false},
    };
    for (const Case& c : cases) {
        // The id must be new for each row. Setters only add bits, so a reused id would carry the
        // roles of earlier rows and fail the exact flag check.
        Id id;
        ASSERT_TRUE(id.IsNull());
        c.set(id);
        EXPECT_EQ(id.GetFlags(), c.flags) << c.what;
        EXPECT_TRUE(id.IsNotNull()) << c.what;
        EXPECT_EQ(id.IsFront(), (c.flags & 0x4) != 0) << c.what;
        EXPECT_EQ(id.IsBack(), (c.flags & 0x8) != 0) << c.what;
        EXPECT_EQ(id.IsSupport1(), c.support1) << c.what;
        EXPECT_EQ(id.IsSupport2(), c.support2) << c.what;
        EXPECT_EQ(id.IsSupportAll(), c.supportAll) << c.what;
    }
}

TEST(ProgenitorFilletWeld, NullnessEqualityAndTheFirstPass) {
    struct Case { const char* what; Id a, b; bool aNull, equal, pass1; };
    // The first pass ignores the order count: rows two to four differ in nothing else, so they
    // match although they are unequal. An order or a count other than 0 is enough to make an id
    // non-null.
    const Case cases[] = {
        {"defaults", Id(), Id(), true, true, true},
        {"an order alone is not null", W({}, 0, OC(1, 0)), Id(), false, false, true},
        {"a count alone is not null", W({}, 0, OC(0, 1)), Id(), false, false, true},
        {"only the order count differs", W({5, 9}, 0x10, OC(1, 2)), W({5, 9}, 0x10, OC(2, 2)), false, false, true},
        {"other flags", W({5, 9}, 0x10), W({5, 9}, 0x20), false, false, false},
        {"other names", W({5, 9}, 0x10), W({5}, 0x10), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.IsNull(), c.aNull) << c.what;
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a.MatchesProgenitor_Pass1(c.b), c.pass1) << c.what;
        // Asked in the opposite direction too, because the first pass must be symmetric, unlike
        // the second.
        EXPECT_EQ(c.b.MatchesProgenitor_Pass1(c.a), c.pass1) << c.what;
    }
}

// The second pass is the order-count rule alone, this id's count first.
TEST(ProgenitorFilletWeld, SecondPassOnBothSidesOfVersion140) {
    struct Case { OC a, b; bool v139, v140; };
    // Orders count from 1. Place 2 of 3 covers places 3 and 4 of 6, so (2,3) matches (4,6) under
    // both versions. The reverse, from finer to coarser, holds at 139 but no longer at 140. Place
    // 1 of 2 covers 1 and 2 of 4, so 3 of 4 fails under both.
    const Case cases[] = {
        {OC(2, 3), OC(2, 3), true, true},
        {OC(2, 3), OC(4, 6), true, true},
        {OC(4, 6), OC(2, 3), true, false},
        {OC(1, 2), OC(3, 4), false, false},
    };
    for (const Case& c : cases) {
        const Id a = W({5}, 0x10, c.a), b = W({7}, 0x20, c.b); // names and flags take no part
        EXPECT_EQ(a.MatchesProgenitor_Pass2(b, 139), c.v139) << c.a.Order() << "/" << c.a.Count();
        EXPECT_EQ(a.MatchesProgenitor_Pass2(b, 140), c.v140) << c.a.Order() << "/" << c.a.Count();
    }
}

TEST(ProgenitorFilletWeld, SelectFromBothSides) {
    // The last two columns are the answer when the first id is asked about the second, then the
    // reverse. On a tie both say other, so the winner depends on which side is asked. {5} against
    // {5, 8} is such a tie, because only the smallest names are compared.
    const SelectCase<Id> cases[] = {
        {"the smaller smallest name", W({5, 9}), W({7}), c_this, c_other},
        {"equal smallest names take the other", W({5}), W({5, 8}), c_other, c_other},
        {"equal ids take the other", W({5}), W({5}), c_other, c_other},
        {"names against flags without names", W({3}, 0x10), W({}, 0x10), c_other, c_other},
        {"an id against a null one", W({}, 0x4), Id(), c_this, c_other},
        {"two nulls take the other", Id(), Id(), c_other, c_other},
    };
    ExpectSelectFromBothSides(cases);
}

TEST(ProgenitorFilletWeld, CopiesOwnTheirNames) {
    const Id source = W({5, 9}, 0x10, OC(1, 2));
    Id copy = source;
    // The copy is changed after it was made. If the two shared one name set, the source would now
    // show name 1 instead of 5 and 9.
    copy.SetData(Names({1}), 0x20, OC(2, 2));
    EXPECT_EQ(source, W({5, 9}, 0x10, OC(1, 2)));

    ExpectDeepCopies(KRVTQxFilletWeldProgenitorData(LongIdent(), source),
                     KRVTQxFilletWeldProgenitorData(ShortIdent(), copy),
                     [](const KRVTQxFilletWeldProgenitorData& r) { return Cookies(r.GetProgenitor().GetProgenitors()); });
}

TEST(ProgenitorFilletWeld, RollSwapLeavesBothIdsAsTheyWere) {
    // The ids differ in names, flags and order count, so an exchange of any one part would show up
    // below.
    Id a = W({1, 2}, 0x4, OC(1, 3)), b = W({3}, 0x8, OC(2, 3));
    a.swap_stl_memory_for_roll(&b);
    EXPECT_EQ(a, W({1, 2}, 0x4, OC(1, 3)));
    EXPECT_EQ(b, W({3}, 0x8, OC(2, 3)));
    // A null pointer and the id itself are both accepted and must change nothing.
    a.swap_stl_memory_for_roll(nullptr);
    a.swap_stl_memory_for_roll(&a);
    EXPECT_EQ(a, W({1, 2}, 0x4, OC(1, 3)));
}
