/*
 * Checks the progenitor records and ids of generated features: sweep, external boolean, generation
 * tag, emboss, lofted flange and hole. Much of it is about what equality takes in, for a record's
 * == may skip its feature identifier, and the copy checks then have to compare that separately.
 * The other theme is ownership: records with vectors must copy deeply, while the one that holds a
 * raw pointer can only be moved. Sweep cases start from one set of default fields and change one
 * of them per row.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "name/ProgenitorGenerative.h"
#include "tests/name/NameTestIds.h"
#include "tests/name/ProgenitorTestValues.h"

using namespace progenitor_test;
using Sweep = KRVTQxSweepProgenitorData;
using ExtBool = KRVTQxExtBoolProgenitorId;

namespace {
// The defaults are the baseline record. Its fields are all filled, so emptying a vector or zeroing
// a number in a row is a real difference.
struct SweepFields {
    KRVTQxFeatureIdentifier id = Ident({{1, X}});
    KRVTQxGenTag tag = Tag(1, 2, 0x14);
    std::uint32_t direction = 1;
    Sweep::NumberVec profile{3, 4}, path{5}, guides{6, 7};
    std::uint32_t guideFace = 8;
    KRVTQxOrderCountData orderCount = KRVTQxOrderCountData(1, 2);

    // Builds a separate record on each call, so the first table row compares two objects that
    // share values but not identity.
    Sweep Make() const {
        return Sweep(id, tag, direction, profile, path, guides, KRVTQxEmbeddedName(guideFace), orderCount);
    }
};
// The change is applied to fresh defaults, so rows never add up and each differs from the baseline
// in one field only.
template <class Change>
Sweep Changed(Change change) {
    SweepFields f;
    change(f);
    return f.Make();
}
} // namespace

// The feature identifier takes no part; the number vectors compare in order.
TEST(SweepProgenitorData, EqualityComparesThePayloadOnly) {
    const Sweep base = SweepFields().Make();
    struct Case { Sweep other; bool equal; };
    // Guides {7, 6} hold the same numbers as the baseline's {6, 7} and still count as different,
    // because position matters. The row with another feature identifier is the one change that
    // leaves the records equal.
    const Case cases[] = {
        {SweepFields().Make(), true},
        {Changed([](SweepFields& f) { f.id = Ident({{9, 0}, {2, X}}); }), true},
        {Changed([](SweepFields& f) { f.guides = {7, 6}; }), false},
        {Changed([](SweepFields& f) { f.guides = {6}; }), false},
        {Changed([](SweepFields& f) { f.profile = {}; }), false},
        {Changed([](SweepFields& f) { f.path = {5, 5}; }), false},
        {Changed([](SweepFields& f) { f.tag = Tag(1, 2, 0x4); }), false},
        {Changed([](SweepFields& f) { f.direction = 0; }), false},
        {Changed([](SweepFields& f) { f.guideFace = 0; }), false},
        {Changed([](SweepFields& f) { f.orderCount = KRVTQxOrderCountData(2, 2); }), false},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << "row " << row;
        EXPECT_EQ(c.other == base, c.equal) << "row " << row;
        EXPECT_EQ(base != c.other, !c.equal) << "row " << row;
        ++row;
    }
    ExpectDeepCopies(base, Changed([](SweepFields& f) { f.guides = {}; }),
                     [](const Sweep& x, const Sweep& y) { return x == y && x.GetFeatureId() == y.GetFeatureId(); });
}

TEST(ExtBoolProgenitorId, EntityTypesAndKey) {
    struct Case { ExtBool id; std::uint32_t type, key; };
    // The key is the name when there is one, else the plain number: the edge has name 12 and
    // number 30 and gives 12, the vertex has a null name and gives 30.
    const Case cases[] = {
        {ExtBool(), 0, 0},
        {ExtBool(7), 4, 7}, // a work-plane face
        {ExtBool(ExtBool::eFace, KRVTQxEmbeddedName(12)), 3, 12},
        {ExtBool(ExtBool::eEdge, KRVTQxEmbeddedName(12), 30), 2, 12},
        {ExtBool(ExtBool::eVertex, KRVTQxEmbeddedName(), 30), 1, 30},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.GetEntityType(), c.type) << "row " << row;
        EXPECT_EQ(c.id.ProgenitorId(), c.key) << "row " << row;
        ++row;
    }
    // The one-argument form is short for a work-plane face with a null name.
    EXPECT_EQ(ExtBool(7), ExtBool(ExtBool::eWorkPlaneFace, KRVTQxEmbeddedName(), 7));
    // Both ids have key 12, so the key alone does not identify an id; the entity type must be
    // compared too.
    EXPECT_NE(ExtBool(ExtBool::eFace, KRVTQxEmbeddedName(12)), ExtBool(ExtBool::eEdge, KRVTQxEmbeddedName(12)));
    EXPECT_NE(ExtBool(ExtBool::eFace, KRVTQxEmbeddedName(12)), ExtBool(ExtBool::eFace, KRVTQxEmbeddedName(13)));
    EXPECT_NE(ExtBool(7), ExtBool(8));
}

// The record owns its disambiguation data; the leak checker sees one that is
// not freed.
TEST(GenTagProgenitorData, OwnsItsDisambiguationData) {
    // A copy would leave two records owning one pointer, so copying has to be refused at compile
    // time.
    static_assert(!std::is_copy_constructible_v<KRVTQxGenTagProgenitorData>);
    static_assert(!std::is_copy_assignable_v<KRVTQxGenTagProgenitorData>);
    const KRVTQxGenTagProgenitorData none(Ident({{1, X}}), Tag(1, 0, 4), nullptr);
    EXPECT_EQ(none.GetDisambiguationData(), nullptr);

    // The record takes ownership of this allocation, so the test must not delete it.
    auto* data = new KRVTQxGenTagDisambiguationData(KRVTQxGenTag::eReverseUseCoedge);
    KRVTQxGenTagProgenitorData owner(Ident({{1, X}}), Tag(1, 0, 4), data);
    // The move must hand over the same pointer and leave the old record without it, or both
    // destructors would free it. The raw pointer stays valid for the checks below because the new
    // owner is still alive.
    KRVTQxGenTagProgenitorData moved(std::move(owner));
    EXPECT_EQ(moved.GetDisambiguationData(), data);
    EXPECT_TRUE(moved.GetDisambiguationData()->IsReverseUseCoedge());
}

TEST(EmbossBottomFaceProgId, SelectAlwaysKeepsTheIdAsked) {
    using Bottom = KRVTQxEmbossBottomFaceProgId;
    // The nested loops try all nine ordered pairs, including an id with itself. Even the
    // default-built id keeps itself when asked about a filled one.
    const Bottom ids[] = {Bottom(), Bottom(1, KRVTQxEmbeddedName(9)), Bottom(2, KRVTQxEmbeddedName(3))};
    int row = 0;
    for (const Bottom& a : ids)
        for (const Bottom& b : ids) ExpectSelect(a, b, kThis, kThis, row++);
}

TEST(GenerativeProgenitorData, RecordsWithVectorsCopyDeeply) {
    const KRVTQxFeatureIdentifier f1 = Ident({{1, X}}), f2 = Ident({{2, 3}, {4, X}});
    const KRVTQxOrderCountData oc(1, 2);

    using Ordered = KRVTQxOrderedGenTagProgenitorData;
    const std::vector<KRVTQxOrderedGenTag> tags{{Tag(1, 0, 4), oc}, {Tag(2, 0, 4), oc}};
    ExpectDeepCopies(Ordered(f1, tags), Ordered(f2, {}), [](const Ordered& x, const Ordered& y) {
        return x.GetFeatureId() == y.GetFeatureId() && x.GetOrderedGenTags() == y.GetOrderedGenTags();
    });

    using Lofted = KRVTQxLoftedFlangeProgenitorData;
    // Each facet carries two order counts. Both lofted records use the same identifier, so only
    // the tag list tells them apart.
    const std::vector<KRVTQxLoftedFlangeOrderedGenTag> facets{{Tag(1, 0, 4), oc, KRVTQxOrderCountData(2, 3)}};
    ExpectDeepCopies(Lofted(f1, facets), Lofted(f1, {}), [](const Lofted& x, const Lofted& y) {
        return x.GetFeatureId() == y.GetFeatureId() && x.GetOrderedGenTags() == y.GetOrderedGenTags();
    });

    using Rim = KRVTQxEmbossRimFaceProgenitorData;
    // The position list lies several levels down, in a wrapper inside the id inside the record, so
    // a deep copy has to reach through all of them.
    KRVTQxWrapperDataCutXBend wrapper(KRVTQxEmbeddedName(5), {KRVTQxCutXBendProfilePosition(0.1, 1, 1)});
    ExpectDeepCopies(Rim(f1, KRVTQxEmbossRimFaceProgId(Tag(1, 2, 4), true, wrapper)),
                     Rim(f2, KRVTQxEmbossRimFaceProgId()), [](const Rim& x, const Rim& y) {
                         return x.GetFeatureId() == y.GetFeatureId() && x.ProgenitorId() == y.ProgenitorId();
                     });
}

TEST(HoleTag, EqualityComparesBothFields) {
    KRVTQxHoleTag a, b;
    EXPECT_EQ(a, b);
    // The entity is changed on one side first and then on the other, so equality must be lost and
    // come back. The cast allows a number without naming an enumerator.
    b.SetHoleEntity(KRVTQxHoleTag::EHoleEntityEnum(9));
    EXPECT_NE(a, b);
    EXPECT_FALSE(a == b);
    a.SetHoleEntity(KRVTQxHoleTag::EHoleEntityEnum(9));
    EXPECT_EQ(a, b);
}
