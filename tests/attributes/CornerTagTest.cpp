/*
 * Tests the corner tag, the corner sculpt tag and the sculpt marker: their digests and progenitor
 * records, comparison, stored layouts in several versions, and behaviour when owners merge, split
 * or are copied. The merge tests call merge_owner directly and then look at where each tag ended
 * up and whether the host was asked to process the face merge. The host is shared by all steps of
 * a test, so its answers and call counts are set or cleared before each step that depends on them.
 */
#include <gtest/gtest.h>

#include "tests/attributes/SheetMetalRows.h"

#include <string>
#include <vector>

#include "attributes/CornerTagAttrib.h"
#include "attributes/FlangeTagAttrib.h"
#include "attributes/GenTagAttrib.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;
using sheet_test::NameRow;
using sheet_test::RecordAs;

using Corner = KRVTQxCornerProgenitorId;

using CornerTag = sheet_test::SheetMetalNames;
using attrib_test::Place;

// Keeps the cookies in the order given, which matters because the corner comparison is sensitive
// to order up to a rotation.
KRVTQxEmbeddedNameVec Names(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec names;
    for (std::uint32_t c : cookies) names.push_back(KRVTQxEmbeddedName(c));
    return names;
}

// The two names are fixed at 3 and 4, so two results differ only in their entity types.
Corner Sculpt(std::uint32_t leftType, std::uint32_t rightType) {
    return Corner(KRVTQxEmbeddedName(3), KRVTQxEmbeddedName(4), Corner::EEntityType(leftType),
                  Corner::EEntityType(rightType));
}

// Only the near or far cap varies; in the merge cases below 1 stands for a near face and 2 for a
// far one.
KRVTQxFlangeProgenitorId Flange(std::uint32_t nearFar) {
    return KRVTQxFlangeProgenitorId(KRVTQxFlangeProgenitorId::eNoSide, KRVTQxFlangeProgenitorId::ENearFarCapType(nearFar),
                                    KRVTQxFlangeProgenitorId::eNoExtrudeCap, KRVTQxEmbeddedName(1), Tag(1, 1, 0));
}

} // namespace

TEST_F(CornerTag, RowsOfBothNameTags) {
    CheckNameRows({
        {"corner",
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxCornerTagAttrib(o, id, 2, Names({5, 6, 7})); },
         KRVTQ::eCornerTagAttrib, "TQx_Corner_face_tag", "FE", {6, 7, 2, 3}, 0xFFFFFFFFu,
         RecordAs<KRVTQxCornerProgenitorData>([](const KRVTQxCornerProgenitorData& r) {
             EXPECT_EQ(r.GetMoatProgenitors(), Names({5, 6, 7}));
             EXPECT_EQ(r.GetType(), 2);
         })},
        {"corner sculpt",
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxCornerSculptTagAttrib(o, id, Sculpt(1, 2)); },
         KRVTQ::eCornerSculptTagAttrib, "TQx_Corner_Sculpt_tag", "F", {5, 7, 3, 4, 1, 2}, 0xFFFFFFFFu,
         RecordAs<KRVTQxCornerSculptProgenitorData>([](const KRVTQxCornerSculptProgenitorData& r) {
             EXPECT_EQ(r.GetProgenitorId(), Sculpt(1, 2));
         })},
    });
}

TEST(CornerNames, EqualUpToRotation) {
    struct Case {
        KRVTQxEmbeddedNameVec a, b;
        bool equal;
    };
    // The first name of b is looked up in a, and the rest is compared from there with wrap-around:
    // for b = 2, 3, 1 the match starts at place 1 of a = 1, 2, 3. In 1, 2, 1, 3 against 1, 3, 1, 2
    // the name 1 is found at place 0, where 2 meets 3 and the comparison ends, although starting
    // at place 2 would fit. Two empty lists count as different.
    const Case cases[] = {
        {Names({1, 2, 3}), Names({2, 3, 1}), true},
        {Names({1, 2, 3}), Names({3, 1, 2}), true},
        {Names({1, 2, 3}), Names({1, 2, 3}), true},
        {Names({1, 2, 3}), Names({1, 3, 2}), false},
        {Names({1, 2, 3}), Names({2, 3}), false},
        {Names({1, 2, 3}), Names({4, 1, 2}), false},
        {Names({}), Names({}), false},
        // Repeated names: only the first place of b's first name is tried.
        {Names({1, 2, 1, 3}), Names({1, 3, 1, 2}), false},
        {Names({1, 2, 1, 3}), Names({1, 2, 1, 3}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TQxNamesEqualUpToRotation(c.a, c.b), c.equal) << c.a.size() << " " << c.b.size();
        // The == of the fields has to follow the name comparison in every row, so fields with
        // empty name lists are unequal as well.
        TQxCornerTagFields a, b;
        a.m_names = c.a;
        b.m_names = c.b;
        a.m_type = 1;
        b.m_type = 2;  // not compared
        EXPECT_EQ(a == b, c.equal);
    }
}

TEST_F(CornerTag, StoredLayoutsByVersion) {
    TQxCornerTagFields corner;
    corner.m_names = Names({5, 6});
    corner.m_type = 2;
    // The layout is the number of names, the names, then the type: 2, then 5 and 6, then 2.
    EXPECT_EQ(SavedInts(corner), (std::vector<int>{2, 5, 6, 2}));
    struct NameCase {
        int version;
        std::vector<int> stored;
    };
    // Before 18 each name is the older record (with this host: the name and one more word).
    for (const NameCase& c : {NameCase{18, {2, 5, 6, 2}}, NameCase{17, {2, 5, 0, 6, 0, 2}}}) {
        // In the version 17 row each name takes two integers, 5 0 and 6 0. Reading them in the
        // newer form would take 0 for the second name and 6 for the type.
        TQxCornerTagFields back;
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_names, corner.m_names) << c.version;
        EXPECT_EQ(back.m_type, 2u) << c.version;
    }
    // A negative count reads as no names, and the integer right after it, 9, is still taken as the
    // type.
    TQxCornerTagFields none;
    EXPECT_TRUE(RestoreFrom(none, {-2, 9}, 38));
    EXPECT_TRUE(none.m_names.empty());
    EXPECT_EQ(none.m_type, 9u);
    // The count promises far more names than the one integer that follows, and the read has to
    // throw.
    EXPECT_ANY_THROW(RestoreFrom(none, {0x40000000, 5}, 38));

    TQxCornerSculptTagFields sculpt;
    sculpt.m_id = Sculpt(3, 3);
    // Both names come first, then the left and right types.
    const std::vector<int> stored{3, 4, 3, 3};
    EXPECT_EQ(SavedInts(sculpt), stored);
    struct SculptCase {
        int version;
        std::vector<int> stored;
        Corner want;
    };
    // From 28 the id; 27 stored four values that are dropped; before, nothing.
    for (const SculptCase& c : {SculptCase{28, stored, Sculpt(3, 3)}, SculptCase{27, stored, Corner()},
                                SculptCase{26, {}, Corner()}}) {
        TQxCornerSculptTagFields back;
        // Starts from an id that no row expects. The two older versions must therefore reset the
        // field to the default id, even version 26, where nothing is read from the stream.
        back.m_id = Sculpt(1, 1);
        EXPECT_TRUE(RestoreFrom(back, c.stored, c.version)) << c.version;
        EXPECT_EQ(back.m_id, c.want) << c.version;
    }
}

TEST_F(CornerTag, SculptTracksTwoEntitiesOfOneTypeAndMovesOntoAnUnnamedFace) {
    struct Case {
        std::uint32_t left, right;
        bool tracks;
    };
    // Equal types are not enough: 0 and 5 on both sides track nothing, while 1, 3 and 4 do.
    // Unequal types, as in 1 and 2, never count.
    for (const Case& c : {Case{0, 0, false}, Case{5, 5, false}, Case{3, 3, true}, Case{1, 1, true}, Case{4, 4, true},
                          Case{1, 2, false}}) {
        TQxCornerSculptTagAttrib tag(nullptr, Id(1), Sculpt(c.left, c.right));
        EXPECT_EQ(tag.IsTrackingTwoEntitiesOfSameType(), c.tracks) << c.left << c.right;
        // The same question is asked through a function pointer that takes the tag, so the pointer
        // must be set before the call and has to agree with the method.
        ASSERT_NE(TQxNameTagMergeQueries::s_tracksTwoEntitiesOfSameType, nullptr);
        EXPECT_EQ(TQxNameTagMergeQueries::s_tracksTwoEntitiesOfSameType(&tag), c.tracks);
    }

    auto* sculpt = new TQxCornerSculptTagAttrib(faces[0], Id(1), Sculpt(3, 3));
    sculpt->merge_owner(edges[0], true);  // not a face
    EXPECT_EQ(sculpt->owner(), faces[0]);
    // Its owner stays: the name-tag policy, here the application's face merge.
    host->ClearCalls();
    sculpt->merge_owner(faces[1], false);
    EXPECT_EQ(sculpt->owner(), faces[0]);
    EXPECT_EQ(host->CallCount("ProcessFaceMerge"), 1u);
    host->ClearCalls();
    // With true the old owner is going away, and faces[1] has no name, so the sculpt tag moves
    // itself without asking the application. The call count of 0 tells this apart from a move made
    // by the host.
    sculpt->merge_owner(faces[1], true);
    EXPECT_EQ(sculpt->owner(), faces[1]);
    EXPECT_TRUE(sculpt->GetProgenitor() == Sculpt(3, 3));
    EXPECT_EQ(host->CallCount("ProcessFaceMerge"), 0u);
    // Onto a named face, the policy again.
    new TestSameKindTag(faces[2], Id(2), 1);
    sculpt->merge_owner(faces[2], true);
    EXPECT_EQ(host->CallCount("ProcessFaceMerge"), 1u);
}

// The face merge of the name-tag policy while the application tags corners: the
// corner-sculpt and flange rows, with face merge mode 3 (nothing) behind them.
TEST_F(CornerTag, FaceMergePolicyCornerSculptAndFlangeRows) {
    struct Case {
        const char* what;
        bool taggingCorner;
        int sculptOn;           // 0 none, 1 on O, 2 on X
        std::uint32_t sculptType;  // both sides of that type
        int flangeOn;           // 0 none, 1 on O, 2 on X
        std::uint32_t nearFar;
        bool ownerDeleted;
        const char* wantSelf;   // the tag whose merge runs: a plain name on O, or O's own sculpt or flange
        const char* wantSculpt;
        const char* wantFlange;
    };
    // Rows come in near pairs that differ in one condition. With the sculpt on X, a deleted owner,
    // a far flange on O, a type that tracks nothing or corners not being tagged each keeps it on
    // X; a near flange on O does not, and is lost when the sculpt arrives. With the sculpt on O,
    // just a far flange on X moves over, and then the sculpt is lost.
    const Case cases[] = {
        {"sculpt on X moves to O", true, 2, 3, 0, 0, false, "lost", "O", "-"},
        {"sculpt on X, owner deleted", true, 2, 3, 0, 0, true, "O", "X", "-"},
        {"sculpt on X, O a far face", true, 2, 3, 1, 2, false, "O", "X", "O"},
        {"sculpt on X, O a near face", true, 2, 3, 1, 1, false, "lost", "O", "lost"},
        {"sculpt on X tracks nothing", true, 2, 0, 0, 0, false, "O", "X", "-"},
        {"sculpt on X, corners not tagged", false, 2, 3, 0, 0, false, "O", "X", "-"},
        {"sculpt on O, far flange on X moves to O", true, 1, 3, 2, 2, false, "lost", "lost", "O"},
        {"sculpt on O, near flange on X", true, 1, 3, 2, 1, false, "O", "O", "X"},
        {"sculpt on O, far flange on X, owner deleted", true, 1, 3, 2, 2, true, "O", "O", "X"},
        {"sculpt on O tracks nothing", true, 1, 5, 2, 2, false, "O", "O", "X"},
    };
    host->SetFaceMergeMode(3);
    for (const Case& c : cases) {
        // A new block for each row, because a merge can move or lose tags and the next row must
        // start with bare faces.
        BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        const std::vector<FACE*> blockFaces = TQxListed<FACE>(block, api_get_faces);
        ENTITY* o = blockFaces[0];
        ENTITY* x = blockFaces[1];
        // Set in each row, since the host outlives the row and would otherwise keep the previous
        // answer.
        host->SetAnswer("IsTaggingCorner", c.taggingCorner);
        TQxNameTagAttrib* sculpt =
            c.sculptOn == 0 ? nullptr
                            : new TQxCornerSculptTagAttrib(c.sculptOn == 1 ? o : x, Id(1), Sculpt(c.sculptType, c.sculptType));
        TQxNameTagAttrib* flange =
            c.flangeOn == 0 ? nullptr : new TQxFlangeTagAttrib(c.flangeOn == 1 ? o : x, Id(2), Flange(c.nearFar));
        TQxNameTagAttrib* self = c.sculptOn == 1 ? sculpt : c.flangeOn == 1 ? flange : new TestSameKindTag(o, Id(3), 1);
        new TestSameKindTag(x, Id(4), 1);  // X is named
        self->merge_owner(x, c.ownerDeleted);
        EXPECT_EQ(Place(self, o, x), c.wantSelf) << c.what;
        if (sculpt != nullptr) {
            EXPECT_EQ(Place(sculpt, o, x), c.wantSculpt) << c.what;
        }
        // A wanted place of "-" belongs to a row without this tag and is never compared.
        if (flange != nullptr) {
            EXPECT_EQ(Place(flange, o, x), c.wantFlange) << c.what;
        }
        block->lose();
    }
}

TEST_F(CornerTag, MarkerFollowsSplitsAndGeneratedNameCopiesOnly) {
    auto* marker = new TQxCornerSculptAttrib(edges[0], faces[1], faces[2]);
    EDGE* piece = nullptr;
    ASSERT_TRUE(api_split_edge(edges[0], 0.5, piece).ok());
    auto* onPiece = TQxCornerSculptAttrib::FindOn(piece);
    ASSERT_NE(onPiece, nullptr);
    EXPECT_EQ(onPiece->GetFirstProgenitor(), faces[1]);
    EXPECT_EQ(onPiece->GetSecondProgenitor(), faces[2]);
    // The split above already put a marker on the piece, so asking again directly must not add a
    // second one.
    marker->split_owner(piece);  // has one already
    EXPECT_EQ(TQxCornerSculptAttrib::FindNextOn(onPiece), nullptr);

    // Copies: onto a generated-name tag without a marker only.
    auto* gen = new TQxGenTagAttrib(faces[3], Id(1), Tag(1, 1, 0));
    auto* flange = new TQxFlangeTagAttrib(faces[4], Id(1), Flange(0));
    for (ENTITY* copy : {static_cast<ENTITY*>(gen), static_cast<ENTITY*>(flange), static_cast<ENTITY*>(faces[5])})
        marker->copy_owner(copy);
    // A second copy onto the same tag, to show that the marker already there blocks it.
    marker->copy_owner(gen);
    ASSERT_NE(TQxCornerSculptAttrib::FindOn(gen), nullptr);
    EXPECT_EQ(TQxCornerSculptAttrib::FindNextOn(TQxCornerSculptAttrib::FindOn(gen)), nullptr);
    EXPECT_EQ(TQxCornerSculptAttrib::FindOn(gen)->GetFirstProgenitor(), faces[1]);
    EXPECT_EQ(TQxCornerSculptAttrib::FindOn(flange), nullptr);
    EXPECT_EQ(TQxCornerSculptAttrib::FindOn(faces[5]), nullptr);
    // A merge leaves the marker on its edge, even when told that the owner is deleted.
    marker->merge_owner(edges[1], true);
    EXPECT_EQ(marker->owner(), edges[0]);

    // Saved and restored, the marker has no pointers.
    ENTITY* back = attrib_test::SavedAndRestored(body);
    ASSERT_NE(back, nullptr);
    int restored = 0;
    for (EDGE* e : TQxListed<EDGE>(back, api_get_edges))
        if (auto* m = TQxCornerSculptAttrib::FindOn(e)) {
            ++restored;
            EXPECT_EQ(m->GetFirstProgenitor(), nullptr);
            EXPECT_EQ(m->GetSecondProgenitor(), nullptr);
        }
    // The split edge and its piece each carry one. The copy on the generated-name tag is not
    // counted, because the loop looks at edges only.
    EXPECT_EQ(restored, 2);
    back->lose();
}
