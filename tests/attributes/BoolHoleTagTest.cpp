/*
 * Checks the boolean tag, the hole tag and the punch tool mark. The first two go through the
 * shared case table, with their progenitor data read back, and all three have their stored
 * integers checked. The remaining tests look at how a boolean tag is filed in the host's lookup
 * table, how two hole tags choose between each other, and which codes count as face, edge or
 * vertex. The punch tool mark is followed through a face split and an attribute copy, while the
 * host's table stays empty.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/BoolHoleTagAttrib.h"
#include "name/ProgenitorGenerative.h"
#include "tests/attributes/FeatureNameCases.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;

using BlankId = KRVTQxExtBoolProgenitorId;

// The cast accepts any code, including ones without a role. The number is set separately because
// the constructor takes the code alone and leaves the number at 0.
KRVTQxHoleTag Hole(std::uint32_t number, std::uint16_t code) {
    KRVTQxHoleTag tag(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(code));
    tag.SetCenterPointNumber(number);
    return tag;
}

class BoolHoleTag : public attrib_test::RegisteredBlock {};

} // namespace

TEST(BoolHoleTagNames, SharedNameTagBehaviour) {
    const attrib_test::FeatureNameCase cases[] = {
        {"TQx_Ext_Bool_Tag", KRVTQ::eExtBoolTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
             return new TQxExtBoolTagAttrib(o, id, Tag(2, 1, 4), BlankId(BlankId::eFace, KRVTQxEmbeddedName(12), 7));
         },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
             // The tool tag and the blank's name match the first factory; the two tags differ in
             // the last number of the blank id, 8 against 7.
             return new TQxExtBoolTagAttrib(o, id, Tag(2, 1, 4), BlankId(BlankId::eFace, KRVTQxEmbeddedName(12), 8));
         },
         12, {13, 2, 1, 4, 3, 12, 7}, true, false, false, false, true,
         [](TQxNameTagAttrib* tag) {
             // The created data belongs to the caller and is freed at the end of the lambda. The
             // downcast is unchecked and relies on this case's factory having built the boolean
             // tag.
             std::unique_ptr<KRVTQxExtBoolProgenitorData> r(
                 static_cast<KRVTQxExtBoolProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_EQ(r->GetToolGenTag(), Tag(2, 1, 4));
             EXPECT_EQ(r->GetBlankProgenitorId(), BlankId(BlankId::eFace, KRVTQxEmbeddedName(12), 7));
         }},
        {"TQx_Hole_Brep_tag", KRVTQ::eHoleTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxHoleTagAttrib(o, id, Hole(3, 9)); },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxHoleTagAttrib(o, id, Hole(3, 8)); },
         3, {24, 3, 9}, true, true, true, true, true,
         [](TQxNameTagAttrib* tag) {
             std::unique_ptr<KRVTQxHoleProgenitorData> r(static_cast<KRVTQxHoleProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_EQ(r->GetHoleTag(), Hole(3, 9));
         }},
    };
    for (const auto& c : cases) attrib_test::CheckFeatureName(c);
}

TEST_F(BoolHoleTag, BooleanDatumIsTheBlankNameOrElseThePlaneNode) {
    struct Case {
        BlankId blank;
        std::int32_t datum;
    };
    // A name that is set wins, so (12, 7) is filed under 12. With a null name the number 7 takes
    // over, and an id built from a number alone uses that number, 9.
    const Case cases[] = {
        {BlankId(BlankId::eFace, KRVTQxEmbeddedName(12), 7), 12},
        {BlankId(BlankId::eFace, KRVTQxEmbeddedName(), 7), 7},
        {BlankId(9), 9},
    };
    for (const Case& c : cases) {
        auto* tag = new TQxExtBoolTagAttrib(faces[0], Id(4), Tag(1, 1, 1), c.blank);
        // The key joins feature id 4 with the expected datum, and the entry must hold this one tag
        // and nothing else.
        EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex(Id(4), c.datum)), std::vector<const void*>{tag}) << c.datum;
        // Ends the tag before the next round puts its own on the same face.
        tag->lose();
    }
}

TEST_F(BoolHoleTag, StoredLayoutsByVersion) {
    TQxExtBoolTagFields boolean{Tag(2, 1, 4), BlankId(BlankId::eEdge, KRVTQxEmbeddedName(12), 7)};
    // The order is the tool tag 2, 1, 4, then 2 for an edge, the blank's name 12 and the last
    // number 7.
    EXPECT_EQ(SavedInts(boolean), (std::vector<int>{2, 1, 4, 2, 12, 7}));
    struct Case {
        int version;
        std::vector<int> stored;
    };
    // Before 18 the blank name is the legacy record (here its name and one more word).
    const Case cases[] = {{38, {2, 1, 4, 2, 12, 7}}, {18, {2, 1, 4, 2, 12, 7}}, {17, {2, 1, 4, 2, 12, 0, 7}}};
    for (const Case& c : cases) {
        TQxExtBoolTagFields back;
        // At version 17 the word 0 stands between 12 and 7. A reader that did not step over it
        // would take 0 as the last number and fail the comparison below.
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_TRUE(back == boolean) << c.version;
    }

    TQxHoleTagFields hole{Hole(3, 9)};
    EXPECT_EQ(SavedInts(hole), (std::vector<int>{3, 9}));
    TQxPunchToolFields punch{Hole(5, 7)};
    EXPECT_EQ(SavedInts(punch), (std::vector<int>{5, 7}));
    TQxPunchToolFields punchBack;
    // The same two integers are read back under version 1, so this layout is the same at both ends
    // of the version range used here.
    EXPECT_TRUE(RestoreFrom(punchBack, {5, 7}, 1));
    EXPECT_EQ(punchBack.m_holeTag, Hole(5, 7));
}

TEST_F(BoolHoleTag, HoleSelectAndRoleCodes) {
    struct Pick {
        KRVTQxHoleTag mine, theirs;
        std::uint32_t answer;
    };
    // The lower number wins whatever the codes are: 6 with code 1 loses to 5 with code 9. On equal
    // numbers the lower code wins, so (5, 9) gives way to (5, 1), and a full tie keeps this tag.
    const Pick picks[] = {
        {Hole(3, 9), Hole(5, 1), KRVTQxMergeSelector::eSelectThis},
        {Hole(5, 9), Hole(5, 1), KRVTQxMergeSelector::eSelectOther},
        {Hole(5, 1), Hole(5, 1), KRVTQxMergeSelector::eSelectThis},
        {Hole(6, 1), Hole(5, 9), KRVTQxMergeSelector::eSelectOther},
    };
    for (const Pick& p : picks) {
        auto* mine = new TQxHoleTagAttrib(faces[0], Id(1), p.mine);
        auto* theirs = new TQxHoleTagAttrib(faces[1], Id(1), p.theirs);
        EXPECT_EQ(mine->Select(theirs), p.answer) << p.mine.GetCenterPointNumber() << " " << p.mine.GetHoleEntity();
    }

    struct Role {
        std::uint16_t code;
        bool face, edge, vertex;
    };
    // The roles follow no run of codes: 12 is an edge, 13 a face and 14 an edge again. Codes 0, 15
    // and 16 have no role, and no code listed here has two.
    const Role roles[] = {{0, false, false, false}, {1, true, false, false},  {2, false, true, false},
                          {9, true, false, false},  {10, false, false, true}, {12, false, true, false},
                          {13, true, false, false}, {14, false, true, false}, {15, false, false, false},
                          {16, false, false, false}};
    for (const Role& r : roles) {
        const KRVTQxHoleTag tag(static_cast<KRVTQxHoleTag::EHoleEntityEnum>(r.code));
        EXPECT_EQ(tag.GetCenterPointNumber(), 0u);
        EXPECT_EQ(tag.IsFaceTag(), r.face) << r.code;
        EXPECT_EQ(tag.IsEdgeTag(), r.edge) << r.code;
        EXPECT_EQ(tag.IsVertexTag(), r.vertex) << r.code;
    }
}

TEST_F(BoolHoleTag, PunchToolMarkFollowsSplitsAndCopiesOutsideTheTable) {
    auto* mark = new TQxPunchToolAttrib(faces[0], Hole(5, 7));
    EXPECT_TRUE(host->Table().empty());
    auto fv = TQxListed<VERTEX>(faces[0], api_get_vertices);
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(api_split_face(faces[0], fv[0], fv[2], piece, cut).ok());
    // Both halves must carry the mark, the face that was split and the new piece.
    for (ENTITY* e : {static_cast<ENTITY*>(faces[0]), static_cast<ENTITY*>(piece)}) {
        const TQxPunchToolAttrib* found = TQxPunchToolAttrib::FindOn(e);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetHoleTag(), Hole(5, 7));
    }
    copy_attrib(faces[0], faces[1]);
    ASSERT_NE(TQxPunchToolAttrib::FindOn(faces[1]), nullptr);
    // Asking the mark to move to another owner has no effect; it stays on faces[0].
    mark->replace_owner(faces[2]);
    EXPECT_EQ(mark->owner(), faces[0]);
    EXPECT_TRUE(host->Table().empty());
}
