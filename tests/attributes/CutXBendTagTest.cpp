/*
 * Tests the capping face tag and the rim face tag of a cut across a bend: digests and progenitor
 * records, equality, and stored layouts. A rim id is the richer one, with a generated tag, a
 * midplane flag, a wrapper name and a list of profile positions, so most cases deal with it.
 * Equality allows a small difference in a position's parameter, and the digest leaves the
 * parameter out, so that tags that are equal also digest alike.
 */
#include <gtest/gtest.h>

#include "tests/attributes/SheetMetalRows.h"

#include <vector>

#include "attributes/CutXBendTagAttrib.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;
using sheet_test::NameRow;
using sheet_test::RecordAs;

using CutXBendTag = sheet_test::SheetMetalNames;
using Capping = KRVTQxCutXBendCappingFaceProgId;

// The generated tag 4, 5, 6 and the wrapper name 9 are fixed, so two rims differ only in the flag
// and the positions.
KRVTQxCutXBendRimFaceProgId Rim(bool midplane, std::vector<KRVTQxCutXBendProfilePosition> positions) {
    return KRVTQxCutXBendRimFaceProgId(Tag(4, 5, 0x6), midplane, KRVTQxWrapperDataCutXBend(KRVTQxEmbeddedName(9), positions));
}

const Capping c_capping(Capping::eTopFace, KRVTQxEmbeddedName(8));

} // namespace

TEST_F(CutXBendTag, RowsOfBothNameTags) {
    // The expected rim digest ends in 2, 1, 2, 2, the two integers of each position; the
    // parameters 0.25 and 0.75 leave no trace in it.
    const KRVTQxCutXBendRimFaceProgId rim = Rim(true, {{0.25, 2, 1}, {0.75, 2, 2}});
    CheckNameRows({
        {"capping", [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxCutXBendCappingFaceTagAttrib(o, id, c_capping); },
         KRVTQ::eCutXBendCappingFaceTagAttrib, "TQx_CutXBendBottomFaceTag", "F", {8, 7, 2, 8}, 8,
         RecordAs<KRVTQxCutXBendCappingFaceProgenitorData>([](const KRVTQxCutXBendCappingFaceProgenitorData& r) {
             EXPECT_EQ(r.ProgenitorId(), c_capping);
         })},
        {"rim", [rim](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxCutXBendRimFaceTagAttrib(o, id, rim); },
         KRVTQ::eCutXBendRimFaceTagAttrib, "TQx_CutXBendRimFaceTag", "F", {7, 7, 1, 4, 5, 0x6, 9, 2, 1, 2, 2}, 4,
         RecordAs<KRVTQxCutXBendRimFaceProgenitorData>([rim](const KRVTQxCutXBendRimFaceProgenitorData& r) {
             EXPECT_EQ(r.ProgenitorId(), rim);
         })},
    });
}

TEST_F(CutXBendTag, RimPositionsWithinTheToleranceAreEqualAndDigestAlike) {
    auto* a = new TQxCutXBendRimFaceTagAttrib(faces[0], Id(7), Rim(false, {{0.5, 1, 1}}));
    // An offset of 1e-7 is within the tolerance, while the 0.1 of the next tag is not.
    auto* b = new TQxCutXBendRimFaceTagAttrib(faces[1], Id(7), Rim(false, {{0.5 + 1e-7, 1, 1}}));
    auto* far = new TQxCutXBendRimFaceTagAttrib(faces[2], Id(7), Rim(false, {{0.6, 1, 1}}));
    EXPECT_TRUE(a->IsEqual(b));
    EXPECT_FALSE(a->IsEqual(far));
    std::vector<std::uint32_t> da, db, dfar;
    a->AppendDigestValues(da, 0xFFFFFFFFu);
    b->AppendDigestValues(db, 0xFFFFFFFFu);
    far->AppendDigestValues(dfar, 0xFFFFFFFFu);
    // Equal tags must give equal digests, but not the other way round: the tag at 0.6 is unequal
    // and still has the same digest. A matching digest therefore can't replace IsEqual.
    EXPECT_EQ(da, db);
    EXPECT_EQ(da, dfar);
    EXPECT_EQ(a->Select(b), Rim(false, {{0.5, 1, 1}}).Select(Rim(false, {{0.5 + 1e-7, 1, 1}})));
    // The rim tag compares nested names; the capping tag neither compares nor digests them.
    new TestSameKindTag(b, Id(3), 1);
    EXPECT_FALSE(a->IsEqual(b));
    auto* capA = new TQxCutXBendCappingFaceTagAttrib(faces[3], Id(7), c_capping);
    auto* capB = new TQxCutXBendCappingFaceTagAttrib(faces[4], Id(7), c_capping);
    new TestSameKindTag(capB, Id(3), 1);
    EXPECT_TRUE(capA->IsEqual(capB));
    std::vector<std::uint32_t> digest;
    capB->AppendDigestValues(digest, 0xFFFFFFFFu);
    // These are the same four values as in the row test, where the tag has no nested name.
    EXPECT_EQ(digest, (std::vector<std::uint32_t>{8, 7, 2, 8}));
}

TEST_F(CutXBendTag, StoredLayouts) {
    TQxCutXBendCappingFaceTagFields capping;
    capping.m_id = c_capping;
    EXPECT_EQ(SavedInts(capping), (std::vector<int>{2, 8}));
    for (int version : {10, 38}) {  // the face name is one integer in every version
        TQxCutXBendCappingFaceTagFields back;
        EXPECT_TRUE(RestoreFrom(back, {2, 8}, version));
        EXPECT_EQ(back.m_id, c_capping);
    }

    // A rim record by hand: gen tag, flag, wrapper name, count, (param, count, order)...
    auto rimRecord = [](int flag, std::vector<int> name, int n, bool withPositions) {
        // A rim record has reals between its integers, so it can't be given as a plain list of
        // integers like the other layouts. With withPositions false the count is still written,
        // which gives records that promise more than they hold.
        KRV::save_stream out;
        for (int v : {4, 5, 6, flag}) out.put_int(KRV::value_kind::int_value, v);
        for (int v : name) out.put_int(KRV::value_kind::int_value, v);
        out.put_int(KRV::value_kind::int_value, n);
        if (withPositions)
            for (int i = 0; i < n; ++i) {
                out.put_real(0.5 * i);
                out.put_int(KRV::value_kind::int_value, 0x10003);  // low 16 bits kept
                out.put_int(KRV::value_kind::int_value, i + 1);
            }
        return out.take_bytes();
    };
    struct Case {
        const char* what;
        int version, flag;
        std::vector<int> name;
        int n;
        bool withPositions, fails;
        std::size_t positions;
    };
    // A version 17 name takes two integers, hence 9 and 0. A count of -4 reads as no positions,
    // but one of 0x10000000 with nothing behind it has to throw.
    const Case cases[] = {
        {"two positions", 38, 1, {9}, 2, true, false, 2},
        {"flag 2 reads as set", 38, 2, {9}, 0, false, false, 0},
        {"older name record", 17, 0, {9, 0}, 1, true, false, 1},
        {"negative count", 38, 1, {9}, -4, false, false, 0},
        {"count beyond the stream", 38, 1, {9}, 0x10000000, false, true, 0},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = rimRecord(c.flag, c.name, c.n, c.withPositions);
        KRV::restore_stream in(bytes.data(), bytes.size());
        // restore_fields is given only the version, so the scope has to make this stream the
        // current one and stay alive during the read.
        KRV::stream_scope scope(in);
        TQxCutXBendRimFaceTagFields back;
        if (c.fails) {
            EXPECT_ANY_THROW(back.restore_fields(c.version)) << c.what;
            continue;
        }
        back.restore_fields(c.version);
        // Reaching the end proves that the version's layout was used up exactly; a name read in
        // the wrong form would leave an integer over or run short.
        EXPECT_TRUE(in.at_end()) << c.what;
        EXPECT_EQ(back.m_id.ProfileTag(), Tag(4, 5, 6)) << c.what;
        EXPECT_EQ(back.m_id.GetMidplaceIndex(), c.flag != 0) << c.what;
        EXPECT_EQ(back.m_id.GetWrapperData().GetName(), KRVTQxEmbeddedName(9)) << c.what;
        const auto& positions = back.m_id.GetWrapperData().GetProfilePositionVect();
        ASSERT_EQ(positions.size(), c.positions) << c.what;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // The stored 0x10003 is 65539; its low 16 bits are 3.
            EXPECT_EQ(positions[i].GetCount(), 3u);
            EXPECT_EQ(positions[i].GetOrder(), i + 1);
        }
        // Saved again without positions: the flag as 1 or 0, then the count 0.
        if (c.positions == 0) {
            EXPECT_EQ(SavedInts(back), (std::vector<int>{4, 5, 6, c.flag != 0 ? 1 : 0, 9, 0})) << c.what;
        }
    }
}
