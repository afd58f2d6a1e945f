/*
 * Checks how the thicken and shell records decode their flag words, and that thicken and
 * mid-surface records copy deeply. The flag tests build records that vary only in flags and
 * compare each query with a table. The copy test reads records into tuples and hands them to
 * ExpectDeepCopies, which destroys the source of a copy and assigns in both directions.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>

#include "name/ProgenitorThicken.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestTables.h"

using namespace progenitor_test;

// An implicit conversion either way would let a caller pass one record where the other is meant
// without a compile error.
static_assert(!std::is_convertible_v<const KRVTQxThickenProgenitorData&, const KRVTQxMidSurfaceProgenitorData&> &&
                  !std::is_convertible_v<const KRVTQxMidSurfaceProgenitorData&, const KRVTQxThickenProgenitorData&>,
              "thicken and mid-surface records share a layout but not a type");

namespace {

KRVTQxThickenProgenitorData Thicken(std::uint32_t flags) {
    return KRVTQxThickenProgenitorData(Ident({{4, X}}), KRVTQxEmbeddedName(3), Vec({}), 0.5, flags, {});
}

} // namespace

TEST(ProgenitorThicken, FlagBits) {
    struct Case {
        std::uint32_t flags;
        bool offset, local, face, edge, vertex, vertexGeneratedFace;
    };
    // 0x4A sets bits 1, 3 and 6 and 0x34 sets bits 2, 4 and 5, so each query is true in exactly
    // one of the two rows and a query reading a bit from the wrong group fails both.
    const Case cases[] = {
        {0x4A, true, false, true, false, false, true},
        {0x34, false, true, false, true, true, false},
        {0x01, false, false, false, false, false, false}, // bit 0 is not used
        {0x00, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const KRVTQxThickenProgenitorData r = Thicken(c.flags);
        EXPECT_EQ(r.IsOffset(), c.offset);
        EXPECT_EQ(r.GetLocalOperationModifier(), c.local);
        EXPECT_EQ(r.IsFace(), c.face);
        EXPECT_EQ(r.IsEdge(), c.edge);
        EXPECT_EQ(r.IsVertex(), c.vertex);
        EXPECT_EQ(r.IsVertexGeneratedFace(), c.vertexGeneratedFace);
    }

    // Any bit of the mask is enough.
    EXPECT_FALSE(Thicken(0x4A).IsFlagOn(0x30));
    // 0x4A and 0x3A share 0x0A, so the answer is true although 0x30 is absent from the flags. An
    // empty mask shares nothing and gives false.
    EXPECT_TRUE(Thicken(0x4A).IsFlagOn(0x3A));
    EXPECT_FALSE(Thicken(0x4A).IsFlagOn(0));
}

TEST(ProgenitorThicken, ShellFlagBits) {
    struct Case {
        std::uint32_t flags;
        bool unique, defaultThickness;
    };
    // Bit 0 marks the unique shell face and bit 1 the default thickness; 3 sets both and 4
    // neither.
    for (const Case& c : {Case{3, true, true}, Case{1, true, false}, Case{2, false, true}, Case{4, false, false}}) {
        SCOPED_TRACE(c.flags);
        const KRVTQxShellProgenitorData r(Ident({{4, X}}), KRVTQxEmbeddedName(8), c.flags, 1.5, false);
        EXPECT_EQ(r.IsUniqueShellFace(), c.unique);
        EXPECT_EQ(r.IsDefaultThickness(), c.defaultThickness);
    }
}

TEST(ProgenitorThicken, CopiesAreDeep) {
    // Generic so that both record types can share it. IsFlagOn with a full mask only tells whether
    // some flag is set, so the callers add the exact flags and their own name list.
    auto content = [](const auto& r) {
        return std::make_tuple(r.GetFeatureId(), r.GetName(), r.GetOffset(), r.GetRimFaceBreakUpData(),
                               r.IsFlagOn(0xFFFFFFFF));
    };
    const KRVTQxThickenProgenitorData t1(Ident({{4, X}, {9, 2}}), KRVTQxEmbeddedName(3), Vec({5, 6, 5}), 0.5, 0x4A,
                                         KRVTQxOrderCountData(2, 7));
    // The lists hold three names and one, so assignment has to shrink the storage in one direction
    // and grow it in the other.
    const KRVTQxThickenProgenitorData t2(Ident({{1, X}}), KRVTQxEmbeddedName(4), Vec({11}), -1.25, 0, {});
    ExpectDeepCopies(t1, t2, [&](const KRVTQxThickenProgenitorData& r) {
        return std::make_tuple(content(r), r.GetMoatProgenitors(), r.GetThickenFlags());
    });

    const KRVTQxMidSurfaceProgenitorData m1(Ident({{4, X}}), KRVTQxEmbeddedName(3), Vec({}), 2.0, 0x8,
                                            KRVTQxOrderCountData(1, 3));
    // Only the name list and the rim data differ from m1, and the empty list is replaced by four
    // names and the reverse.
    const KRVTQxMidSurfaceProgenitorData m2(Ident({{4, X}}), KRVTQxEmbeddedName(3), Vec({1, 2, 3, 4}), 2.0, 0x8,
                                            KRVTQxOrderCountData(3, 3));
    ExpectDeepCopies(m1, m2, [&](const KRVTQxMidSurfaceProgenitorData& r) {
        return std::make_tuple(content(r), r.GetProgenitorNames(), r.GetMidSurfaceFlags());
    });
}
