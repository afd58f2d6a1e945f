/*
 * Checks the ids that name the progenitors of B-patches and their vertices: how they sort, which
 * kind follows from a generated tag, how vertices match under different naming versions, and that
 * copied records stand alone. Two short builders make the ids, and tables of cases drive the
 * comparisons.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "name/ProgenitorBPatch.h"
#include "tests/name/ProgenitorCaseTables.h"

using namespace ProgenitorCases;

namespace {
using Id = KRVTQxBPatchProgenitorId;
using Vertex = KRVTQxBPatchVertexProgenitorId;
using OC = KRVTQxOrderCountData;

// The parameters stand in sorting order, kind first. The cast lets a table pass raw numbers,
// including -1.
Id P(std::int32_t kind, const KRVTQxGenTag& tag, std::uint32_t name) {
    return Id(tag, KRVTQxEmbeddedName(name), static_cast<Id::EEntityType>(kind));
}
Vertex V(std::uint32_t name, const OC& u, double parameter, const KRVTQxGenTag& tag = Tag(1, 0, 0x1)) {
    return Vertex(tag, KRVTQxEmbeddedName(name), Vertex::eVertex, u, parameter);
}
} // namespace

// Ids listed in ascending order: each is before every later one and after none.
TEST(ProgenitorBPatch, IdsOrderByKindThenTagThenName) {
    // Neighbours isolate one key at a time: the second row has name 5 and the third name 2, yet
    // the lower tag puts the second first.
    const Id ascending[] = {
        P(-1, Tag(9, 9, 9), 9), // kinds compare signed
        P(1, Tag(0, 0, 0), 5),
        P(1, Tag(1, 0, 0x4), 2),
        P(1, Tag(1, 0, 0x4), 3),
        P(1, Tag(2, 0, 0x4), 1),
        P(3, Tag(0, 0, 0), 0),
    };
    const std::size_t n = sizeof ascending / sizeof ascending[0];
    for (std::size_t i = 0; i < n; ++i) {
        // Running over both orders and the diagonal also proves that no id is less than itself and
        // no pair is less both ways.
        for (std::size_t j = 0; j < n; ++j) {
            EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " < " << j;
            EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " == " << j;
        }
    }
}

TEST(ProgenitorBPatch, GenTagAloneGivesANullNameAndTheKindOfItsFlags) {
    EXPECT_EQ(Id(Tag(4, 2, 0x6)), P(3, Tag(4, 2, 0x6), 0));
    Id id(Tag(4, 2, 0x6));
    // Writing through the reference changes the name alone; tag and kind stay.
    id.GetProgenitorNameRef().SetNameCookie(11);
    EXPECT_EQ(id, P(3, Tag(4, 2, 0x6), 11));
}

// The u parameter takes no part in matching; the order counts match by the
// order-count rule of the naming version, this vertex's own count first.
TEST(ProgenitorBPatch, VertexEqualityAndMatchingOnBothSidesOfVersion140) {
    struct Case { const char* what; Vertex a, b; bool equal, v139, v140; };
    // Place 2 of 3 covers places 3 and 4 of 6, so the finer count matches at both versions. With
    // the sides swapped, version 140 accepts only place 3 for it, and 4 fails.
    const Case cases[] = {
        {"identical", V(5, OC(2, 3), 0.25), V(5, OC(2, 3), 0.25), true, true, true},
        {"only the parameter differs", V(5, OC(2, 3), 0.25), V(5, OC(2, 3), 0.75), false, true, true},
        {"finer count, covered place", V(5, OC(2, 3), 0.25), V(5, OC(4, 6), 0.25), false, true, true},
        {"coarser count: the rules differ", V(5, OC(4, 6), 0.25), V(5, OC(2, 3), 0.25), false, true, false},
        {"other places", V(5, OC(1, 2), 0.25), V(5, OC(3, 4), 0.25), false, false, false},
        {"other names", V(5, OC(2, 3), 0.25), V(6, OC(2, 3), 0.25), false, false, false},
        {"other tags", V(5, OC(2, 3), 0.25), V(5, OC(2, 3), 0.25, Tag(2, 0, 0x1)), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a.MatchProgenitorId(c.b, 139), c.v139) << c.what << " at 139";
        EXPECT_EQ(c.a.MatchProgenitorId(c.b, 140), c.v140) << c.what << " at 140";
    }
}

TEST(ProgenitorBPatch, RecordCopiesOwnTheirVertices) {
    const KRVTQxBPatchProgenitorData sample(LongIdent(), P(3, Tag(1, 0, 0x4), 2),
                                            {V(5, OC(1, 2), 0.5), V(6, OC(2, 2), 0.75)});
    // Differs from the sample in its names and in the length of its vertex list.
    const KRVTQxBPatchProgenitorData other(ShortIdent(), Id(), {V(9, OC(), 0.0)});
    ExpectDeepCopies(sample, other, [](const KRVTQxBPatchProgenitorData& r) {
        // Flattens a record to its progenitor name followed by its vertex names, so the sample
        // reads as 2, 5, 6.
        std::vector<std::uint32_t> names{r.GetProgenitor().GetProgenitorName().NameCookie()};
        for (const Vertex& v : r.GetBPatchVertexProgenitorIdVect()) names.push_back(v.GetProgenitorName().NameCookie());
        return names;
    });
}
