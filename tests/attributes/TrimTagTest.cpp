/*
 * Tests the trim tag, a name made of a blank name and a list of tool ids, through storage,
 * comparison, digest, ordering and edge splitting. Tool builds ids with preset values and Trim
 * hangs a tag on a vertex of the fixture's block, so a test spells out just what it varies. The
 * comparisons differ on purpose in what they look at: IsEqual includes the curve parameters, while
 * Less and the digest leave them out.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <vector>

#include "attributes/TrimTagAttrib.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;
using TrimId = KRVTQxTrimProgenitorId;
using OC = KRVTQxOrderCountData;
using Name = KRVTQxEmbeddedName;
using V = StoredValue;

TrimId Tool(std::uint32_t profile, std::uint32_t name = 0, TrimId::EEntityType type = TrimId::eEdge, double u = 0.25) {
    return TrimId(Tag(profile, 0, 4), Name(name), type, OC(1, 2), OC(3, 4), u, 0.75);
}

class TrimTag : public attrib_test::NamedBlock {
protected:
    TQxTrimTagAttrib* Trim(int i, std::uint32_t blank, std::vector<TrimId> ids) {
        return new TQxTrimTagAttrib(vertices[i], Id(2), Name(blank), ids);
    }
};

// Counts the visits a trim tag's Accept makes.
struct CountingVisitor : KRVTQxAttribVisitor {
    using KRVTQxAttribVisitor::Visit;
    int trims = 0, names = 0;
    void Visit(TQxTrimTagAttrib*) override { ++trims; }
    void Visit(TQxNameTagAttrib*) override { ++names; }
};

} // namespace

TEST_F(TrimTag, StoredLayoutRoundTrips) {
    TQxTrimTagFields fields;
    fields.m_blankName = Name(9);
    fields.m_ids = {TrimId(Tag(3, 1, 0x12), Name(6), TrimId::eEdge, OC(1, 2), OC(3, 4), 0.25, 0.75), Tool(5)};
    const std::vector<V> saved = SavedValues(fields);
    // The blank name and the id count take 2 values and each of the two ids takes 11, so 2 + 2 *
    // 11 = 24.
    ASSERT_EQ(saved.size(), 24u);
    // n, then per id: type, tag, name, U count, U order, V count, V order, U, V.
    EXPECT_EQ(std::vector<V>(saved.begin(), saved.begin() + 13),
              (std::vector<V>{9, 2, 2, 3, 1, 0x12, 6, 2, 1, 4, 3, 0.25, 0.75}));
    TQxTrimTagFields back;
    EXPECT_TRUE(RestoreFromValues(back, saved, 38));
    EXPECT_TRUE(back.m_ids == fields.m_ids);

    // A count of zero or less restores as an empty list and is not an error.
    for (const std::vector<V>& stored : {std::vector<V>{9, 0}, std::vector<V>{9, -2}}) {
        TQxTrimTagFields none;
        EXPECT_TRUE(RestoreFromValues(none, stored, 38));
        EXPECT_TRUE(none.m_ids.empty());
    }
    TQxTrimTagFields corrupt;
    // The count promises far more ids than the three values left can supply, so restoring must
    // fail.
    EXPECT_ANY_THROW(RestoreFromValues(corrupt, {9, 0x40000000, 2, 3, 1}, 38));
}

TEST_F(TrimTag, SelectEqualityAndDigest) {
    auto* a = Trim(0, 3, {Tool(1)});
    // Just the blank names decide, and the lower one wins: 3 beats 5 and loses to 2. With equal
    // names the result is undecided, even though the ids differ.
    EXPECT_EQ(a->Select(Trim(1, 3, {Tool(2)})), KRVTQxMergeSelector::eUndecided);
    EXPECT_EQ(a->Select(Trim(2, 5, {})), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(a->Select(Trim(3, 2, {})), KRVTQxMergeSelector::eSelectOther);
    // The blank name is the datum.
    KRVTQxQuickLookupIndex key;
    a->GetQuickLookupIndex(key);
    EXPECT_TRUE(key == KRVTQxQuickLookupIndex(Id(2), 3));

    // Parameters compare exactly; nested names take no part.
    auto* b = Trim(4, 3, {Tool(1, 0, TrimId::eEdge, 0.25 + 1e-9)});
    EXPECT_FALSE(a->IsEqual(b));
    auto* c = Trim(5, 3, {Tool(1)});
    new TestSameKindTag(c, Id(1), 1);
    EXPECT_TRUE(a->IsEqual(c));
    EXPECT_FALSE(a->IsEqualUpTo(c, 0xFFFFFFFFu));

    std::vector<std::uint32_t> digest;
    c->AppendDigestValues(digest, 0xFFFFFFFFu);
    // After the leading 39 come the feature id 2, blank name 3, entity type 2, the tag 1, 0, 4,
    // the name 0 and the order and count pairs.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{39, 2, 3, 2, 1, 0, 4, 0, 1, 2, 3, 4}));

    std::unique_ptr<KRVTQxTrimProgenitorData> data(static_cast<KRVTQxTrimProgenitorData*>(a->CreateProgenitorData()));
    EXPECT_EQ(data->GetName(), Name(3));
    EXPECT_TRUE(data->GetTrimProgenitorIdVect() == a->GetTrimProgenitorIdVect());

    CountingVisitor visitor;
    // One Accept reaches both the trim overload and the general name overload.
    a->Accept(&visitor);
    EXPECT_EQ(visitor.trims, 1);
    EXPECT_EQ(visitor.names, 1);
}

TEST_F(TrimTag, LessIsAStrictWeakOrder) {
    // In ascending order; tags in one group are level with each other.
    const std::vector<std::vector<TQxTrimTagAttrib*>> groups = {
        {Trim(0, 3, {}), Trim(1, 3, {})},
        {Trim(2, 3, {Tool(1)}), Trim(3, 3, {Tool(1, 0, TrimId::eEdge, 0.9)})},  // parameters take no part
        {Trim(4, 3, {Tool(1, 0, TrimId::eFace)})},
        {Trim(5, 3, {Tool(1, 7)})},
        {Trim(6, 3, {Tool(2)})},
        {Trim(7, 3, {Tool(1), Tool(1)})},
        {Trim(0, 5, {})},
    };
    // Every pair is tried in both directions, each tag against itself too. After the blank name
    // the number of ids counts, so two ids of tool 1 follow a single tool 2; then come an id's
    // tag, name and type.
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (std::size_t j = 0; j < groups.size(); ++j)
            for (TQxTrimTagAttrib* a : groups[i])
                for (TQxTrimTagAttrib* b : groups[j]) EXPECT_EQ(a->Less(b), i < j) << i << " " << j;
    // A tag of another class is not ordered by this method, so the answer is false.
    EXPECT_FALSE(groups[0][0]->Less(new TQxNameTagAttrib(faces[0], Id(2))));
}

TEST_F(TrimTag, SplitGivesThePieceTheIdsWithoutNestedNames) {
    auto* trim = new TQxTrimTagAttrib(edges[0], Id(2), Name(3), {Tool(1), Tool(2)});
    new TestSameKindTag(trim, Id(1), 1);
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edges[0], 0.5 * (edges[0]->start_param() + edges[0]->end_param()), piece).ok());
    auto* copy = TQxTrimTagAttrib::FindLeafOn(piece);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(trim));
    // Checked separately because IsEqual passes over nested names and would not notice one that
    // had been copied.
    EXPECT_TRUE(copy->NestedNames().empty());
    EXPECT_EQ(TQxTableMismatch(*host, {body}), "");
    EXPECT_EQ(trim->CopyNameToEntity(edges[1]), nullptr);  // onto vertices only
}
