/*
 * Checks the boundary patch name tag, which joins a feature identifier with a patch identifier and
 * a list of vertex records. One test runs it through the table checks of the sheet-metal fixture;
 * the others look at selection, equality, digest, stored form and ordering. What links them is
 * that the u of a vertex record does not count everywhere: it is stored and decides equality, but
 * Select, the digest and Less pass over it.
 */
#include <gtest/gtest.h>

#include "tests/attributes/SheetMetalRows.h"

#include <algorithm>
#include <set>
#include <vector>

#include "attributes/BPatchTagAttrib.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;
using sheet_test::NameRow;
using sheet_test::RecordAs;

using BPatchTag = sheet_test::SheetMetalNames;
using Patch = KRVTQxBPatchProgenitorId;
using Vertex = KRVTQxBPatchVertexProgenitorId;

// The gen tag is fixed, so two patches made here differ in name or type alone. PatchId(8) is
// stored as 3, 1, 2, 4, 8: type, gen tag, name.
Patch PatchId(std::uint32_t name, std::int32_t type = 3) {
    return Patch(Tag(1, 2, 0x4), KRVTQxEmbeddedName(name), Patch::EEntityType(type));
}
Vertex V(const KRVTQxGenTag& tag, std::uint32_t name, std::int32_t type = 1, double u = 0.5) {
    return Vertex(tag, KRVTQxEmbeddedName(name), Vertex::EEntityType(type), KRVTQxOrderCountData(1, 2), u);
}

} // namespace

TEST_F(BPatchTag, Row) {
    const std::vector<Vertex> vertices{V(Tag(5, 6, 0x7), 9)};
    // In the integer list the identifier's 7 is followed by the patch as 3, 1, 2, 4, 8, the vertex
    // count 1, and the vertex as type 1, tag 5, 6, 7, name 9 and order count 1, 2. Its u of 0.5
    // does not appear.
    CheckNameRows({
        {"boundary patch",
         [vertices](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxBPatchTagAttrib(o, id, PatchId(8), vertices); },
         KRVTQ::eBPatchTagAttrib, "TQx_BPatch_Tag", "V", {3, 7, 3, 1, 2, 0x4, 8, 1, 1, 5, 6, 0x7, 9, 1, 2}, 8,
         RecordAs<KRVTQxBPatchProgenitorData>([vertices](const KRVTQxBPatchProgenitorData& r) {
             EXPECT_EQ(r.GetProgenitor(), PatchId(8));
             EXPECT_EQ(r.GetBPatchVertexProgenitorIdVect(), vertices);
         })},
    });
}

TEST_F(BPatchTag, SelectEqualityAndDigestOfVertexRecords) {
    auto* a = new TQxBPatchTagAttrib(vertices[0], Id(7), PatchId(8), {V(Tag(1, 1, 0), 2, 1, 0.25)});
    auto* b = new TQxBPatchTagAttrib(vertices[1], Id(7), PatchId(8), {V(Tag(1, 1, 0), 2, 1, 0.75)});
    auto* c = new TQxBPatchTagAttrib(vertices[2], Id(7), PatchId(9));
    EXPECT_TRUE(c->CopyVertexProgenitorIds().empty());
    EXPECT_EQ(a->CopyVertexProgenitorIds(), (std::vector<Vertex>{V(Tag(1, 1, 0), 2, 1, 0.25)}));
    // Only u differs between a and b, which Select ignores. Against c the answers 1 and 2 mirror
    // each other, so both calls settle on the same tag.
    EXPECT_EQ(a->Select(b), 0u);  // equal names
    EXPECT_EQ(a->Select(c), 1u);
    EXPECT_EQ(c->Select(a), 2u);
    // Records that differ only in u: not equal, digested alike.
    EXPECT_FALSE(a->IsEqual(b));
    std::vector<std::uint32_t> da, db;
    a->AppendDigestValues(da, 0xFFFFFFFFu);
    b->AppendDigestValues(db, 0xFFFFFFFFu);
    EXPECT_EQ(da, db);
}

TEST_F(BPatchTag, StoredVertexRecordsCountBeforeOrder) {
    KRV::save_stream out;
    // The patch takes 3, 1, 2, 4, 8; then come the vertex count 1, type 1, tag 5, 6, 7 and name 9.
    // The last two are count 2 and order 7, unequal so that a swap would show.
    for (int v : {3, 1, 2, 4, 8, 1, 1, 5, 6, 7, 9, 2, 7}) out.put_int(KRV::value_kind::int_value, v);
    out.put_real(0.125);
    const std::vector<unsigned char> bytes = out.take_bytes();
    {
        KRV::restore_stream in(bytes.data(), bytes.size());
        // restore_fields is given no stream, so this scope is what directs its reads to in.
        KRV::stream_scope scope(in);
        TQxBPatchTagFields back;
        back.restore_fields(38);
        EXPECT_TRUE(in.at_end());
        EXPECT_EQ(back.m_id, PatchId(8));
        ASSERT_EQ(back.m_vertices.size(), 1u);
        EXPECT_EQ(back.m_vertices[0].GetUOrderCount().Order(), 7);
        EXPECT_EQ(back.m_vertices[0].GetUOrderCount().Count(), 2);
        EXPECT_EQ(back.m_vertices[0].GetUParameter(), 0.125);
        EXPECT_EQ(back.m_vertices[0].GetGenTag(), Tag(5, 6, 7));
        // Saved again the same bytes.
        KRV::save_stream again;
        {
            KRV::stream_scope saveScope(again);
            back.save_fields();
        }
        EXPECT_EQ(again.take_bytes(), bytes);
    }
    // Counts of 0 and -1 succeed without reading a vertex. 0x1000000 asks for far more than the
    // stream holds and must throw with the list still empty.
    for (int count : {0, -1, 0x1000000}) {
        TQxBPatchTagFields back;
        const std::vector<int> stored{3, 1, 2, 4, 8, count};
        if (count > 0) {
            EXPECT_ANY_THROW(RestoreFrom(back, stored, 38));
        } else {
            EXPECT_TRUE(RestoreFrom(back, stored, 38));
        }
        EXPECT_TRUE(back.m_vertices.empty()) << count;
    }
}

TEST_F(BPatchTag, LessIsAStrictWeakOrder) {
    const KRVTQxGenTag g = Tag(1, 1, 0);
    // In the order Less must give; equal neighbours are marked.
    struct Row {
        Patch id;
        std::vector<Vertex> vertices;
        bool equalToPrevious;
    };
    // The number of vertices is compared before their content: the single vertex named 9 precedes
    // the pair 3, 4, though 9 is the larger name. Within equal lengths the first differing vertex
    // decides, by tag, name or type.
    const std::vector<Row> sorted = {
        {PatchId(8, 1), {}, false},
        {PatchId(8, 3), {}, false},
        {PatchId(8, 3), {}, true},  // another identifier takes no part
        {PatchId(8, 3), {V(g, 9)}, false},
        {PatchId(8, 3), {V(Tag(1, 2, 0), 0)}, false},  // the gen tag before the name
        {PatchId(8, 3), {V(g, 3), V(g, 4)}, false},
        {PatchId(8, 3), {V(g, 5), V(g, 1)}, false},
        {PatchId(8, 3), {V(g, 5), V(g, 1, 2)}, false},
        {PatchId(8, 3), {V(g, 5), V(g, 1, 2, 0.9)}, true},  // u takes no part
        {PatchId(9, 3), {}, false},
    };
    std::vector<TQxBPatchTagAttrib*> tags;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        tags.push_back(new TQxBPatchTagAttrib(vertices[i % vertices.size()], Id(static_cast<std::uint32_t>(i + 1)),
                                              sorted[i].id, sorted[i].vertices));
    for (std::size_t i = 0; i < tags.size(); ++i)
        for (std::size_t j = 0; j < tags.size(); ++j) {
            bool equal = i == j;
            // Two rows are equal only if each row after the first, up to the second, is marked.
            // Rows 1 and 2 pass, since row 2 is marked; rows 1 and 3 fail at row 3.
            for (std::size_t k = std::min(i, j) + 1; !equal && k <= std::max(i, j) && sorted[k].equalToPrevious; ++k)
                equal = k == std::max(i, j);
            EXPECT_EQ(tags[i]->Less(tags[j]), !equal && i < j) << i << " " << j;
        }

    auto less = [](TQxBPatchTagAttrib* a, TQxBPatchTagAttrib* b) { return a->Less(b); };
    std::vector<TQxBPatchTagAttrib*> shuffled(tags.rbegin(), tags.rend());
    // Reversing and rotating gives a fixed disorder that starts with row 6, so a failure repeats
    // on each run.
    std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(), less);
    // Each place holds the table's row or one equivalent to it.
    for (std::size_t i = 0; i < shuffled.size(); ++i)
        EXPECT_TRUE(!shuffled[i]->Less(tags[i]) && !tags[i]->Less(shuffled[i])) << i;
    std::set<TQxBPatchTagAttrib*, decltype(less)> set(less);
    for (TQxBPatchTagAttrib* t : tags) set.insert(t);
    // The set drops a tag equivalent to one it holds; with two marked rows, ten tags leave eight.
    EXPECT_EQ(set.size(), tags.size() - 2);
    EXPECT_FALSE(tags[0]->Less(new TestSameKindTag(faces[0], Id(1), 1)));
}
