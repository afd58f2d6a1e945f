/*
 * Checks the flange and fold name tags on faces: their stored form at several versions, equality,
 * merging, the far-face query and undo. Small builders make the progenitor ids and name lists,
 * which are passed through streams or put on the block's faces and compared afterwards. A fold
 * stores its node id as a real followed by a counted name list, so the stream tests write and read
 * in that order. The undo test uses no fixture and sets up its own host, history and block.
 */
#include <gtest/gtest.h>

#include "tests/attributes/SheetMetalRows.h"

#include <cmath>
#include <limits>
#include <vector>

#include "attributes/FlangeTagAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/History.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;
using sheet_test::NameRow;
using sheet_test::RecordAs;

using FlangeTag = sheet_test::SheetMetalNames;

// Varies only the near/far value and the generated tag; side 1, extrude cap 3 and embedded name 8
// are fixed. Flange(2, Tag(4, 5, 6)) therefore saves as 1, 2, 3, 8, 4, 5, 6.
KRVTQxFlangeProgenitorId Flange(std::uint32_t nearFar, const KRVTQxGenTag& tag) {
    return KRVTQxFlangeProgenitorId(KRVTQxFlangeProgenitorId::ESideType(1),
                                    KRVTQxFlangeProgenitorId::ENearFarCapType(nearFar),
                                    KRVTQxFlangeProgenitorId::EExtrudeCapType(3), KRVTQxEmbeddedName(8), tag);
}

// Keeps order and repeats, so {4, 4} gives a list of two.
KRVTQxEmbeddedNameVec Names(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec names;
    for (std::uint32_t c : cookies) names.push_back(KRVTQxEmbeddedName(c));
    return names;
}

} // namespace

TEST_F(FlangeTag, RowsOfBothNameTags) {
    // Captured by value in the lambdas below, so the tag that is made and the record read back
    // from it are compared with the same id.
    const KRVTQxFlangeProgenitorId flange = Flange(2, Tag(4, 5, 0x6));
    CheckNameRows({
        {"flange", [flange](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxFlangeTagAttrib(o, id, flange); },
         KRVTQ::eFlangeTagAttrib, "TQx_flange_tag", "F", {16, 7, 1, 2, 3, 8, 4, 5, 0x6}, 0xFFFFFFFFu,
         RecordAs<KRVTQxFlangeProgenitorData>([flange](const KRVTQxFlangeProgenitorData& r) {
             EXPECT_EQ(r.GetFlangeProgenitorId(), flange);
         })},
        {"fold",
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) {
             // The node id lies above the signed 32-bit range, so a detour through int would show.
             // The added name 3 appears in the record but not in the row's number list, in line
             // with equality ignoring the names.
             auto* fold = new TQxFoldTagAttrib(o, id, 0xFFFFFFFEu);
             fold->AddName(KRVTQxEmbeddedName(3));
             return fold;
         },
         KRVTQ::eFoldTagAttrib, "TQx_fold_face_tag", "F", {17, 7, 0xFFFFFFFEu}, 0xFFFFFFFEu,
         RecordAs<KRVTQxFoldProgenitorData>([](const KRVTQxFoldProgenitorData& r) {
             EXPECT_EQ(r.GetFoldNodeId(), 0xFFFFFFFEu);
             EXPECT_EQ(r.GetNames(), Names({3}));
         })},
    });
}

TEST_F(FlangeTag, FoldNodeIdIsAnExactRealAndABadRealReadsAsZero) {
    TQxFoldTagFields fold;
    fold.m_foldNodeId = 0xFFFFFFFFu;
    fold.m_names = Names({4, 4});
    KRV::save_stream out;
    {
        // save_fields takes no stream argument; the scope makes `out` the current one. The block
        // closes it before the bytes are taken.
        KRV::stream_scope scope(out);
        fold.save_fields();
    }
    const std::vector<unsigned char> bytes = out.take_bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    {
        KRV::stream_scope scope(in);
        // The real has to be read first, by hand, because the name list follows it in the stream.
        // A double holds every 32-bit integer exactly, so the largest id comes back without
        // rounding.
        EXPECT_EQ(read_real(), 4294967295.0);
        TQxFoldTagFields rest;
        TQxStoredList::ReadNames(rest.m_names, 38);
        EXPECT_EQ(rest.m_names, Names({4, 4}));
    }

    struct Case {
        double stored;
        std::uint32_t want;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction is cut off (12.9 gives 12, -0.5 gives 0) and the rest wraps to 32 bits: 2^32 +
    // 5 gives 5, and -1 gives 0xFFFFFFFF. Values outside the signed 64-bit range, infinities and
    // NaN give 0. So does -2^63, whose low 32 bits are zero in any case.
    const Case cases[] = {
        {4294967295.0, 0xFFFFFFFFu}, {12.9, 12}, {-0.5, 0},  {4294967296.0 + 5, 5}, {-1.0, 0xFFFFFFFFu},
        {1e300, 0},                  {-1e300, 0}, {inf, 0},  {-inf, 0},            {std::nan(""), 0},
        {9223372036854775808.0, 0},  {-9223372036854775808.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TQxFoldNodeIdFromReal(c.stored), c.want) << c.stored;
}

TEST_F(FlangeTag, StoredLayouts) {
    TQxFlangeTagFields flange;
    flange.m_id = Flange(2, Tag(4, 5, 0x6));
    const std::vector<int> stored{1, 2, 3, 8, 4, 5, 6};
    EXPECT_EQ(SavedInts(flange), stored);
    // One layout in every version: the edge name is always one integer.
    for (int version : {10, 17, 38}) {
        // A fresh object for each version, so a field that was not read cannot keep a value from
        // the round before.
        TQxFlangeTagFields back;
        EXPECT_TRUE(RestoreFrom(back, stored, version)) << version;
        EXPECT_TRUE(back == flange) << version;
    }

    // The fold's names: one integer each from 18, the older record before (with this
    // host: the name and one more word).
    struct Case {
        int version;
        std::vector<int> names;
    };
    // Both streams carry the count 2 and then the names 4 and 9; the older one has an extra word
    // after each name.
    for (const Case& c : {Case{18, {2, 4, 9}}, Case{17, {2, 4, 0, 9, 0}}}) {
        KRV::save_stream out;
        out.put_real(7.0);
        for (int v : c.names) out.put_int(KRV::value_kind::int_value, v);
        const std::vector<unsigned char> bytes = out.take_bytes();
        KRV::restore_stream in(bytes.data(), bytes.size());
        KRV::stream_scope scope(in);
        TQxFoldTagFields back;
        back.restore_fields(c.version);
        // Catches a wrong choice of layout: reading the version 17 stream by the newer rule would
        // give the names 4 and 0 and leave two integers behind.
        EXPECT_TRUE(in.at_end()) << c.version;
        EXPECT_EQ(back.m_foldNodeId, 7u);
        EXPECT_EQ(back.m_names, Names({4, 9})) << c.version;
    }
    // A count of 0 or less reads no names; a count the stream cannot hold fails cleanly.
    for (int count : {0, -1, 0x7FFFFFFF}) {
        KRV::save_stream out;
        out.put_real(7.0);
        out.put_int(KRV::value_kind::int_value, count);
        const std::vector<unsigned char> bytes = out.take_bytes();
        KRV::restore_stream in(bytes.data(), bytes.size());
        KRV::stream_scope scope(in);
        TQxFoldTagFields back;
        if (count > 0)
            EXPECT_ANY_THROW(back.restore_fields(38));
        else
            back.restore_fields(38);
        // Holds after the throw too: a failed read must not leave part of a list.
        EXPECT_TRUE(back.m_names.empty()) << count;
    }
}

TEST_F(FlangeTag, FoldEqualityIgnoresTheNameListsAndMergeMovesWithoutChoosing) {
    auto* a = new TQxFoldTagAttrib(faces[0], Id(7), 5);
    auto* b = new TQxFoldTagAttrib(faces[1], Id(7), 5);
    a->AddName(KRVTQxEmbeddedName(1));
    b->AddName(KRVTQxEmbeddedName(2));
    b->AddName(KRVTQxEmbeddedName(2));  // a repeat is kept
    // The lists {1} and {2, 2} differ in content and length, yet the tags are equal, since only
    // the feature and node ids of the folds differ or agree here.
    EXPECT_EQ(b->GetNames().size(), 2u);
    EXPECT_TRUE(a->IsEqual(b));
    EXPECT_FALSE(a->IsEqual(new TQxFoldTagAttrib(faces[2], Id(7), 6)));
    // Nested names count: a name nested on one side only breaks equality below the limit.
    new TestSameKindTag(b, Id(3), 1);
    EXPECT_FALSE(a->IsEqual(b));
    // The nested name has identifier 3, which is not below the limit 2, so it is left out and the
    // two tags match again.
    EXPECT_TRUE(a->IsEqualUpTo(b, 2));
    EXPECT_EQ(a->Select(b), 0u);

    // Merge: a surviving owner keeps its tag; a deleted one's tag joins the other face's.
    a->merge_owner(faces[1], false);
    EXPECT_EQ(a->owner(), faces[0]);
    a->merge_owner(faces[1], true);
    EXPECT_EQ(a->owner(), faces[1]);
    // Walks the whole chain, since a single lookup would not show that both tags are present.
    int folds = 0;
    for (auto* t = TQxFoldTagAttrib::FindOn(faces[1]); t != nullptr; t = TQxFoldTagAttrib::FindNextOn(t)) ++folds;
    EXPECT_EQ(folds, 2);
    a->merge_owner(faces[1], true);  // already there
    EXPECT_EQ(a->owner(), faces[1]);
}

TEST_F(FlangeTag, FarFaceAnswersTheMergePolicy) {
    // The query is a function pointer that the merge policy calls; it must be installed before the
    // loop can call through it.
    ASSERT_NE(TQxNameTagMergeQueries::s_isFlangeFarFace, nullptr);
    for (std::uint32_t nearFar : {0u, 1u, 2u, 3u}) {
        // The value also picks the face, so no two of these tags share an owner. Only near/far 2
        // counts as far.
        auto* flange = new TQxFlangeTagAttrib(faces[nearFar], Id(7), Flange(nearFar, Tag(1, 1, 0)));
        EXPECT_EQ(TQxNameTagMergeQueries::s_isFlangeFarFace(flange), nearFar == 2) << nearFar;
        EXPECT_EQ(flange->IsFarFace(), nearFar == 2);
    }
}

TEST(FlangeUndo, SettersRecordForUndoAndMoveNoEntry) {
    auto* host = new TQxRecordingHost;
    TagUtil::set_tag_callbacks(host);
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = TQxListed<FACE>(block, api_get_faces)[0];
    TQxFlangeTagAttrib* flange = nullptr;
    TQxFoldTagAttrib* fold = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] {
                    flange = new TQxFlangeTagAttrib(face, Id(7), Flange(2, Tag(1, 1, 0)));
                    fold = new TQxFoldTagAttrib(face, Id(8), 3);
                }).ok());
    // Closes the creation as a state of its own, so the single undo further down takes back the
    // setters but leaves the tags in place.
    api_note_state(stream);
    // Taken once both tags exist. The changed generated tag and the added name are not part of a
    // flange's or fold's lookup key, so the table must equal this copy after the change and again
    // after the undo.
    const auto table = host->Table();
    ASSERT_TRUE(KRV::api_bracket([&] {
                    flange->SetProgenitorGenTag(Tag(9, 9, 0x200));
                    fold->AddName(KRVTQxEmbeddedName(4));
                }).ok());
    api_note_state(stream);
    EXPECT_EQ(flange->GetProgenitor().GetGenTag(), Tag(9, 9, 0x200));
    EXPECT_EQ(host->Table(), table);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(flange->GetProgenitor().GetGenTag(), Tag(1, 1, 0));
    EXPECT_TRUE(fold->GetNames().empty());
    EXPECT_EQ(host->Table(), table);
    // The block goes while the host and the stream still exist, as its tags may need both on
    // removal.
    api_del_entity(block);
    TagUtil::delete_tag_callbacks();
    api_delete_history(stream);
}
