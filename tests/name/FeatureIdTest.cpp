/*
 * Pins down single feature ids, which pair a node id with an array element id, and identifiers,
 * which are ordered sequences of such ids. Expected sequences are built with Ident and compared
 * with ==, while Show only renders them for failure messages. X is the element id of an entry that
 * lies outside an array. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "name/FeatureId.h"
#include "tests/name/NameTestIds.h"

namespace {

// {8, 2} followed by {1, 0} gives "[(8,2)(1,0)]", and an empty identifier gives "[]".
std::string Show(const KRVTQxFeatureIdentifier& id) {
    std::string s = "[";
    for (const KRVTQxFeatureId& e : id) {
        s += "(" + std::to_string(e.NodeId()) + "," + std::to_string(e.ArrayElemId()) + ")";
    }
    return s + "]";
}

} // namespace

TEST(FeatureId, NullIsNodeZeroOutsideAnyOccurrence) {
    EXPECT_TRUE(KRVTQxFeatureId().IsNull());
    EXPECT_TRUE(KRVTQxFeatureId(0, X).IsNull());
    EXPECT_FALSE(KRVTQxFeatureId(0, 0).IsNull());
    EXPECT_FALSE(KRVTQxFeatureId(1, X).IsNull());
    // Both fields have to be reset: with only the node cleared the id would be (0, 2), which is
    // not equal to the null id.
    KRVTQxFeatureId id(4, 2);
    id.Clear();
    EXPECT_EQ(id, KRVTQxFeatureId(0, X));
}

TEST(FeatureId, OrdersByNodeThenElementUnsigned) {
    EXPECT_LT(KRVTQxFeatureId(1, X), KRVTQxFeatureId(2, 0));
    // X sorts after a real element such as 0, so within one node the entry outside an array comes
    // last.
    EXPECT_LT(KRVTQxFeatureId(2, 0), KRVTQxFeatureId(2, X));
    // As a signed number 0x80000000 would be negative and would sort first.
    EXPECT_LT(KRVTQxFeatureId(0x7FFFFFFF, 0), KRVTQxFeatureId(0x80000000u, 0));
    EXPECT_FALSE(KRVTQxFeatureId(2, 3) < KRVTQxFeatureId(2, 3));
}

TEST(FeatureIdentifier, ConcatenationPutsTheSecondOperandFirst) {
    const KRVTQxFeatureIdentifier a = Ident({{1, X}});
    const KRVTQxFeatureIdentifier b = Ident({{7, X}, {8, 2}});
    const KRVTQxFeatureIdentifier c(a, b);
    EXPECT_EQ(c, Ident({{7, X}, {8, 2}, {1, X}})) << Show(c);

    struct Case { KRVTQxFeatureIdentifier candidate; bool want; };
    const Case cases[] = {
        {c, true},
        {Ident({{1, X}, {7, X}, {8, 2}}), false}, // a before b
        {Ident({{7, X}, {8, 2}}), false},         // a missing
        {Ident({{7, X}, {8, 2}, {1, X}, {1, X}}), false},
        {Ident({{7, X}, {8, 3}, {1, X}}), false}, // one array element differs
    };
    // The static check has to agree with building c from a and b and comparing, so order, length
    // and each element id count.
    for (const Case& k : cases) {
        EXPECT_EQ(KRVTQxFeatureIdentifier::IsModifiedIdEqualToThisId(a, b, k.candidate), k.want) << Show(k.candidate);
    }
    EXPECT_TRUE(KRVTQxFeatureIdentifier::IsModifiedIdEqualToThisId({}, {}, {}));
}

TEST(FeatureIdentifier, OnlyTheEmptyIdentifierIsNull) {
    EXPECT_TRUE(KRVTQxFeatureIdentifier().IsNull());
    // {0, X} is a null id on its own, but a sequence holding it is not null: only the length
    // decides.
    EXPECT_FALSE(Ident({{0, X}}).IsNull());
    KRVTQxFeatureIdentifier id = Ident({{3, X}});
    id.Clear();
    EXPECT_TRUE(id.IsNull());
}

// The identifiers' own order against the plain lexicographic one.
TEST(FeatureIdentifier, TheTwoOrdersAreDistinct) {
    struct Case { KRVTQxFeatureIdentifier a, b; bool shorterFirst, lexicographic; };
    const Case cases[] = {
        {Ident({{9, X}}), Ident({{1, X}, {1, X}}), true, false},   // shorter first whatever the values
        {Ident({{1, X}, {2, 0}}), Ident({{3, 0}}), false, true},
        {Ident({{1, X}}), Ident({{1, X}, {0, 0}}), true, true},    // proper prefix first in both
        {Ident({{1, 5}, {2, X}}), Ident({{1, 6}, {0, 0}}), true, true},
        {Ident({{1, X}, {2, X}}), Ident({{1, X}, {2, 0}}), false, false},
        {Ident({{0x80000000u, 0}}), Ident({{1, 0}}), false, false}, // unsigned
        {Ident({{4, 4}}), Ident({{4, 4}}), false, false},          // equal is not less
        {{}, Ident({{0, X}}), true, true},
    };
    // operator< compares lengths before elements, while lexLess lets length decide only when one
    // side is a prefix of the other. For {1, X}, {2, 0} against {3, 0} the first says not less,
    // because 2 elements exceed 1, and the second says less, because node 1 is below 3.
    const KRVTQxFeatureIdentifierLexLess lexLess;
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.shorterFirst) << Show(c.a) << " < " << Show(c.b);
        EXPECT_EQ(lexLess(c.a, c.b), c.lexicographic) << Show(c.a) << " lex< " << Show(c.b);
    }
}

TEST(FeatureIdentifier, RemoveTagsKeepsWhatFollowsTheCommonLead) {
    const KRVTQxFeatureIdentifier self = Ident({{1, X}, {2, 4}, {5, X}});
    struct Case { KRVTQxFeatureIdentifier lead, want; };
    const Case cases[] = {
        {{}, self},
        {self, {}},
        {Ident({{1, X}}), Ident({{2, 4}, {5, X}})},
        {Ident({{1, X}, {3, 4}}), Ident({{2, 4}, {5, X}})},
        {Ident({{1, 0}}), self},                                   // first element differs in its array id
        {Ident({{1, X}, {2, 4}, {5, X}, {6, X}}), {}},             // this is a prefix of lead
    };
    // Removal stops at the first mismatch: lead {1, X}, {3, 4} takes away only {1, X}.
    for (const Case& c : cases) {
        KRVTQxFeatureIdentifier out = Ident({{99, 99}}); // emptied first
        self.RemoveTags(out, c.lead);
        EXPECT_EQ(out, c.want) << "lead " << Show(c.lead) << " gave " << Show(out);
    }
    // Input and output are one object here, so emptying the output first must not lose the
    // elements still to be copied.
    KRVTQxFeatureIdentifier same = self;
    same.RemoveTags(same, Ident({{1, X}}));
    EXPECT_EQ(same, Ident({{2, 4}, {5, X}}));
}

TEST(FeatureIdentifier, PatternOccurrenceIsAnyElementInsideAnArray) {
    EXPECT_FALSE(KRVTQxFeatureIdentifier().IsWithinPatternOccurrence());
    EXPECT_FALSE(Ident({{1, X}, {2, X}}).IsWithinPatternOccurrence());
    EXPECT_TRUE(Ident({{1, X}, {2, 0}}).IsWithinPatternOccurrence());
}

TEST(FeatureIdentifier, RollSwapLeavesBothIdentifiersWithTheirOwnStorage) {
    KRVTQxFeatureIdentifier a = Ident({{1, X}, {2, 3}});
    KRVTQxFeatureIdentifier b = Ident({{4, X}});
    // The element addresses are taken before the call, so an exchange of buffers would show even
    // if the values still compared equal.
    const KRVTQxFeatureId* aData = &a[0];
    const KRVTQxFeatureId* bData = &b[0];
    a.swap_stl_memory_for_roll(b);
    EXPECT_EQ(a, Ident({{1, X}, {2, 3}}));
    EXPECT_EQ(b, Ident({{4, X}}));
    EXPECT_EQ(&a[0], aData);
    EXPECT_EQ(&b[0], bData);
}
