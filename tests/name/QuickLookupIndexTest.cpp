/*
 * Pins down the quick lookup key, made of a feature identifier, a signed datum and a GUID: what
 * each constructor leaves at its default, what equality compares and how keys sort. Equality looks
 * at all three parts, but ordering uses either the GUID or the other two parts, so the two
 * operators are tested separately.
 */
#include <gtest/gtest.h>

#include "name/QuickLookupIndex.h"
#include "tests/name/NameTestIds.h"

namespace {

KRVTQxGUID Words(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
    KRVTQxGUID g(KRVTQxGUID::eCreateNil);
    const std::uint32_t words[4] = {w0, w1, w2, w3};
    g.SetGUID(words);
    return g;
}

// The two-argument constructor takes no GUID, so it is set afterwards; passing c_nil gives a key
// that sorts by datum and identifier.
KRVTQxQuickLookupIndex Key(const KRVTQxFeatureIdentifier& id, std::int32_t datum, const KRVTQxGUID& guid) {
    KRVTQxQuickLookupIndex k(id, datum);
    k.SetGuid(guid);
    return k;
}

} // namespace

TEST(QuickLookupIndex, ConstructorsFillTheDefaults) {
    const KRVTQxQuickLookupIndex byDefault;
    EXPECT_TRUE(byDefault.FeatureIdentifier().IsNull());
    EXPECT_EQ(byDefault.AdditionalData(), -1);
    EXPECT_TRUE(byDefault.Guid().IsNull());

    // The second identifier's elements go in front of the first's: {1, X} joined with {7, X}, {8,
    // 2} gives {7, X}, {8, 2}, {1, X}.
    const KRVTQxQuickLookupIndex joined(Ident({{1, X}}), Ident({{7, X}, {8, 2}}), 5);
    EXPECT_EQ(joined.FeatureIdentifier(), Ident({{7, X}, {8, 2}, {1, X}}));
    EXPECT_EQ(joined.AdditionalData(), 5);
    EXPECT_TRUE(joined.Guid().IsNull());

    const KRVTQxGUID g = Words(1, 2, 3, 4);
    const KRVTQxQuickLookupIndex byGuid(g);
    EXPECT_TRUE(byGuid.FeatureIdentifier().IsNull());
    EXPECT_EQ(byGuid.AdditionalData(), -1);
    EXPECT_EQ(byGuid.Guid(), g);
}

TEST(QuickLookupIndex, EqualityNeedsAllThreeParts) {
    // Each unequal key below changes one part only, so dropping any part from the comparison fails
    // exactly one line.
    const KRVTQxQuickLookupIndex k = Key(Ident({{1, X}}), 3, Words(1, 0, 0, 0));
    EXPECT_TRUE(k == Key(Ident({{1, X}}), 3, Words(1, 0, 0, 0)));
    EXPECT_TRUE(k != Key(Ident({{1, 0}}), 3, Words(1, 0, 0, 0)));
    EXPECT_TRUE(k != Key(Ident({{1, X}}), 4, Words(1, 0, 0, 0)));
    EXPECT_TRUE(k != Key(Ident({{1, X}}), 3, Words(0, 0, 0, 1)));
}

TEST(QuickLookupIndex, OrdersByGuidWhenEitherHasOneElseByDatumThenIdentifier) {
    const KRVTQxGUID nil = KRVTQxGUID::c_nil;
    struct Case { const char* why; KRVTQxQuickLookupIndex a, b; bool less; };
    // The datum outranks the identifier: -1 sorts before 5 although its identifier is the longer
    // one. Between GUIDs, words (1, 0, 0, 0) sort before (0, 1, 0, 0), so a numeric comparison
    // starting at the first word would give the opposite answer. In the last row the datums 1 and
    // 2 would make a less than b if equal GUIDs fell through to the other parts; the expected
    // false shows that they don't.
    const Case cases[] = {
        {"datum first, signed", Key(Ident({{9, X}}), -1, nil), Key({}, 5, nil), true},
        {"datum first, signed (reverse)", Key({}, 5, nil), Key(Ident({{9, X}}), -1, nil), false},
        {"then shorter identifier", Key(Ident({{9, X}}), 2, nil), Key(Ident({{1, X}, {1, X}}), 2, nil), true},
        {"then element by element", Key(Ident({{1, 2}}), 2, nil), Key(Ident({{1, 3}}), 2, nil), true},
        {"equal keys", Key(Ident({{1, 2}}), 2, nil), Key(Ident({{1, 2}}), 2, nil), false},
        {"a nil key orders before a GUID key", Key({}, 99, nil), Key({}, -5, Words(0, 0, 0, 1)), true},
        {"GUID alone decides", Key({}, 99, Words(1, 0, 0, 0)), Key({}, -5, Words(0, 1, 0, 0)), true},
        {"GUID alone decides (reverse)", Key({}, -5, Words(0, 1, 0, 0)), Key({}, 99, Words(1, 0, 0, 0)), false},
        {"equal GUIDs, other parts ignored", Key(Ident({{1, X}}), 1, Words(3, 0, 0, 0)),
         Key(Ident({{2, X}}), 2, Words(3, 0, 0, 0)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.why;
    }
}
