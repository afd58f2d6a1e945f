/*
 * Tests the tags left by tweak, taper, vent and reblend operations on faces. A table runs the
 * behaviour they share through the FaceModFamily fixture, and the other tests cover what differs:
 * stored layouts by version, which fields equality and digests take in, and copying to another
 * face. The main distinction to keep in mind is that a tag can be equal to another and still
 * digest differently.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/BlendTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/FaceModTestRows.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using facemod_test::Row;
using TweakId = KRVTQxTweakProgenitorId;

KRVTQxEmbeddedName N(std::uint32_t c) { return KRVTQxEmbeddedName(c); }
// Fills just the edge half of the id; the face name, its number and the parting line side stay
// empty.
TweakId FixedEdge(std::uint32_t edge, std::int32_t version = 1) {
    return TweakId(TweakId::eFixedEdge, N(edge), version, N(0), 0, TweakId::eNoPartingLineSide);
}

class TweakTags : public facemod_test::FaceModFamily {};

} // namespace

TEST_F(TweakTags, FamilyTable) {
    // Each row builds a tag and a counterpart that differs in one argument, or for the tweak
    // reblend in class alone. The braced list of numbers is the expected digest: for the tweak,
    // after the leading 40, feature id 5, face name 7, kind 1, edge 3, its version 1, then zeros
    // for the face fields and the side.
    const std::vector<Row> rows = {
        {"tweak", [](ENTITY* o) { return new TQxTweakTagAttrib(o, Id(5), N(7), FixedEdge(3)); },
         [](ENTITY* o) { return new TQxTweakTagAttrib(o, Id(5), N(7), FixedEdge(4)); }, 15, "TQx_tweak_face_tag", true,
         false, false, 7, {40, 5, 7, 1, 3, 1, 0, 0, 0}, true},
        {"shadow taper", [](ENTITY* o) { return new TQxShadowTaperTagAttrib(o, Id(5), N(7), 2); },
         [](ENTITY* o) { return new TQxShadowTaperTagAttrib(o, Id(5), N(7), 3); }, 12, "TQx_shadow_taper_face_tag",
         true, false, false, 7, {34, 5, 7, 2}, true},
        {"vent", [](ENTITY* o) { return new TQxVentTagAttrib(o, Id(5), N(9)); },
         [](ENTITY* o) { return new TQxVentTagAttrib(o, Id(5), N(8)); }, 13, "TQx_vent_face_tag", true, false, false, 9,
         {41, 5, 9}, true},
        {"reversed face", [](ENTITY* o) { return new TQxReversedFaceTagAttrib(o, Id(5), true); },
         [](ENTITY* o) { return new TQxReversedFaceTagAttrib(o, Id(5), false); }, 14, "TQx_reversed_face_tag", true,
         false, false, -1, {33, 5, 1}, false, false},
        {"taper reblend", [](ENTITY* o) { return new TQxTaperReblendTagAttrib(o, Id(5)); },
         [](ENTITY* o) { return new TQxTaperReblendTagAttrib(o, Id(6)); }, 17, "TQx_taper_reblend_tag", true, false,
         false, -1, {45, 5}, true},
        {"tweak reblend", [](ENTITY* o) { return new TQxTweakReblendTagAttrib(o, Id(5)); },
         [](ENTITY* o) { return new TQxTaperReblendTagAttrib(o, Id(5)); }, 18, "TQx_tweak_reblend_tag", true, false,
         false, -1, {30, 5}, true},
    };
    // A reversed-face tag comes back from its stored form with the other flag.
    RunRows(rows);
}

// Version bands of the tweak tag: the face name, then what the stored layout held.
TEST_F(TweakTags, TweakBandsByVersion) {
    TQxTweakTagFields full;
    full.m_faceName = N(7);
    full.m_id = TweakId(TweakId::eFixedEdge, N(3), 1, N(0), 0, static_cast<TweakId::EPartingLineSide>(2));
    // Face name 7, kind 1, edge 3 with version 1, face name 0 with its number 0, and side 2.
    const std::vector<int> current{7, 1, 3, 1, 0, 0, 2};
    EXPECT_EQ(SavedInts(full), current);

    struct Case {
        int version;
        std::vector<int> stored;  // legacy names with the recording host: cookie and one more word
        TweakId want;
    };
    // Version 0 holds no id, so the default results. Version 5 adds an edge name alone, which
    // implies a fixed edge of version 0. Version 12 adds the kind, the edge version and the face
    // fields, still with an extra word after each name. Version 20 drops those words, and its kind
    // 2 discards the stored edge 3. The parting line side is read from the current layout.
    const Case cases[] = {
        {0, {7, 0}, TweakId()},
        {5, {7, 0, 3, 0}, FixedEdge(3, 0)},
        {12, {7, 0, 1, 3, 0, 1, 0, 0, 0}, FixedEdge(3, 1)},
        {20, {7, 2, 3, 1, 9, 0}, TweakId(TweakId::eFixedFace, N(0), 0, N(9), 0, TweakId::eNoPartingLineSide)},
        {38, current, full.m_id},
    };
    for (const Case& c : cases) {
        TQxTweakTagFields back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_faceName, N(7)) << c.version;
        EXPECT_TRUE(back.m_id == c.want) << c.version;
        // Edge version and side are compared on their own, so a wrong one shows up even where the
        // id's equality passes over it.
        EXPECT_EQ(back.m_id.GetEdgeVersion(), c.want.GetEdgeVersion()) << c.version;
        EXPECT_EQ(back.m_id.GetPartingLineSide(), c.want.GetPartingLineSide()) << c.version;
    }
    // A stored kind 2 keeps only its fixed face name.
    TQxTweakTagFields face;
    EXPECT_TRUE(RestoreFrom(face, {7, 2, 3, 1, 9, 0, 0}, 38));
    EXPECT_TRUE(face.m_id.GetEdgeName().IsNull());
    EXPECT_EQ(face.m_id.GetEdgeVersion(), 0);
    EXPECT_EQ(face.m_id.GetFaceName(), N(9));
}

TEST_F(TweakTags, OtherStoredLayouts) {
    struct Case {
        int version;
        std::vector<int> stored;
    };
    // In version 17 a second word follows the face name and has to be skipped; taking it for the
    // index would give 0 instead of 2.
    for (const Case& c : {Case{18, {7, 2}}, Case{17, {7, 0, 2}}}) {
        TQxShadowTaperTagFields shadow;
        EXPECT_TRUE(RestoreFrom(shadow, c.stored, c.version)) << c.version;
        EXPECT_EQ(shadow.m_faceName, N(7));
        EXPECT_EQ(shadow.m_index, 2u);
    }
    TQxShadowTaperTagFields shadow;
    shadow.m_faceName = N(7);
    shadow.m_index = 2;
    EXPECT_EQ(SavedInts(shadow), (std::vector<int>{7, 2}));
    // The reversed flag is written inverted and read back as stored.
    for (bool flag : {true, false}) {
        TQxReversedFaceTagFields reversed;
        reversed.m_reversed = flag;
        // A flag of true is saved as 0, and that 0 is restored as false, so one round trip turns
        // the flag over.
        const std::vector<int> saved = SavedInts(reversed);
        EXPECT_EQ(saved, std::vector<int>{flag ? 0 : 1});
        TQxReversedFaceTagFields back;
        EXPECT_TRUE(RestoreFrom(back, saved, 38));
        EXPECT_EQ(back.m_reversed, !flag);
    }
}

TEST_F(TweakTags, EqualityAndDigestRules) {
    const auto faces = Of(api_get_faces);
    // The edge version takes no part in equality but is digested.
    auto* a = new TQxTweakTagAttrib(faces[0], Id(5), N(7), FixedEdge(3, 1));
    auto* b = new TQxTweakTagAttrib(faces[1], Id(5), N(7), FixedEdge(3, 0));
    EXPECT_TRUE(a->IsEqual(b));
    std::vector<std::uint32_t> da, db;
    a->AppendDigestValues(da, 0xFFFFFFFFu);
    b->AppendDigestValues(db, 0xFFFFFFFFu);
    // Equal tags can therefore have different digests, and a differing digest does not prove that
    // two tweak tags are unequal.
    EXPECT_NE(da, db);
    EXPECT_FALSE(a->IsEqualUpTo(b, 0xFFFFFFFFu));  // the tweak tag never answers equal up to a limit
    // Nested names: compared by the tweak tag's IsEqual, not digested.
    new TQxVentTagAttrib(a, Id(3), N(1));
    EXPECT_FALSE(a->IsEqual(b));
    // AppendDigestValues adds to the end, so the vector is emptied before the size is checked.
    da.clear();
    a->AppendDigestValues(da, 0xFFFFFFFFu);
    // Nine values, as many as the tweak row of the table has without a nested name.
    EXPECT_EQ(da.size(), 9u);

    // Reblend tags of the two classes differ; a tweak reblend digests like a move face.
    auto* taper = new TQxTaperReblendTagAttrib(faces[2], Id(5));
    auto* tweak = new TQxTweakReblendTagAttrib(faces[3], Id(5));
    EXPECT_FALSE(taper->IsEqual(tweak));
    // False even against itself, so this method cannot be used to recognise a tweak reblend tag.
    EXPECT_FALSE(tweak->IsEqualUpTo(tweak, 0));
    new TQxVentTagAttrib(taper, Id(3), N(1));  // not compared
    auto* taper2 = new TQxTaperReblendTagAttrib(faces[4], Id(5));
    EXPECT_TRUE(taper->IsEqual(taper2));

    // Vent and shadow taper compare nested names, up to a limit too.
    auto* v1 = new TQxVentTagAttrib(faces[5], Id(5), N(9));
    auto* v2 = static_cast<TQxVentTagAttrib*>(v1->DuplicateOnto(faces[4]));
    EXPECT_TRUE(v1->IsEqualUpTo(v2, 10));
    // The nested name carries feature id 50. A limit of 10 leaves it out and the tags still match;
    // a limit of 100 takes it in, and v2 has no counterpart.
    new TQxVentTagAttrib(v1, Id(50), N(1));
    EXPECT_TRUE(v1->IsEqualUpTo(v2, 10));   // the nested name is not below the limit
    EXPECT_FALSE(v1->IsEqualUpTo(v2, 100));
    EXPECT_FALSE(v1->IsEqual(v2));

    // The caller owns the returned record, and the cast is needed because it comes back as a more
    // general pointer.
    std::unique_ptr<KRVTQxTweakProgenitorData> data(static_cast<KRVTQxTweakProgenitorData*>(a->CreateProgenitorData()));
    EXPECT_EQ(data->GetFaceName(), N(7));
    EXPECT_TRUE(data->GetFixedProgenitor() == a->GetProgenitor());
    std::unique_ptr<KRVTQxReversedFaceProgenitorData> rev(static_cast<KRVTQxReversedFaceProgenitorData*>(
        (new TQxReversedFaceTagAttrib(faces[5], Id(5), true))->CreateProgenitorData()));
    EXPECT_TRUE(rev->IsReversed());
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(TweakTags, ReversedFaceTagFollowsItsOwner) {
    const auto faces = Of(api_get_faces);
    TQxReversedFaceTagAttrib* tag = nullptr;
    // The pointer is declared outside the lambda so that the tag created inside this step can be
    // used after it.
    Step([&] { tag = new TQxReversedFaceTagAttrib(faces[0], Id(5), true); });
    auto* copy = static_cast<TQxReversedFaceTagAttrib*>(tag->CopyNameToEntity(faces[1]));
    ASSERT_NE(copy, nullptr);
    // A copy in memory keeps the flag as it is, unlike the trip through the stored form.
    EXPECT_TRUE(copy->IsReversed());
    EXPECT_TRUE(copy->IsEqual(tag));
    // The tag belongs on faces, so copying it to an edge yields null.
    EXPECT_EQ(tag->CopyNameToEntity(Of(api_get_edges)[0]), nullptr);
    EXPECT_EQ(Mismatch(), "");
}
