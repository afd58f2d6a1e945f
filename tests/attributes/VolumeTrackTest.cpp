/*
 * Checks the split records of volume tracking, alone and inside the attribute that holds them.
 * Records are built with a small helper, sent through the stream helpers and compared by their
 * name cookies, which pins the stored layout, the treatment of bad counts and the sort order. The
 * attribute tests then rely on that order, because equal records collapse into one and the first
 * record is the smallest. They follow the attribute through save and restore, undo, face splits,
 * attribute copies and merges.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "attributes/VolumeTrackAttrib.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/Restore.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using Name = KRVTQxEmbeddedName;
using Record = KRVTQxSplitVTData;

// Names go in one at a time through add_embedded_name, so a repeated number is kept once and the
// others keep the order given: {12, 5} is stored as 12, 5.
Record Make(std::uint32_t id, bool direction, std::vector<std::uint32_t> names) {
    Record r(id, direction);
    for (std::uint32_t n : names) r.add_embedded_name(Name(n));
    return r;
}

// A record's stored form as a fields struct, for the stream helpers.
struct RecordFields {
    Record record;
    void save_fields() const { record.write_split_vt_data(); }
    // The version passed by the stream helper is ignored, because the record's own read takes no
    // version.
    void restore_fields(int) { record.read_split_vt_data(); }
};

// Reduces the embedded names to their cookies in stored order, so tests can compare them with
// plain number lists.
std::vector<std::uint32_t> Names(const Record& r) {
    std::vector<std::uint32_t> out;
    for (const Name& n : r.get_embedded_names()) out.push_back(n.NameCookie());
    return out;
}

// Searches the raw bytes for the characters without their terminating zero, so a name is found
// wherever it sits in the saved data.
bool Contains(const std::vector<unsigned char>& bytes, const char* text) {
    return std::search(bytes.begin(), bytes.end(), text, text + std::strlen(text)) != bytes.end();
}

class VolumeTrack : public attrib_test::NamedBlock {};

} // namespace

TEST(SplitVTData, StoredForm) {
    RecordFields fields{Make(7, true, {12, 5})};
    // The order is split id 7, name count 2, the names 12 and 5, then the direction as 1. The
    // direction comes last, after a part of variable length, so a wrong count would also misplace
    // it.
    EXPECT_EQ(SavedInts(fields), (std::vector<int>{7, 2, 12, 5, 1}));
    struct Case {
        std::vector<StoredValue> stored;
        std::vector<std::uint32_t> names;
        bool direction;
        bool read;
    };
    // Reading is lenient about values and strict about length. A direction of 3 counts as true and
    // a count of -5 as no names, but a count that the remaining values cannot satisfy must throw.
    const Case cases[] = {
        {{7, 2, 12, 12, 3}, {12}, true, true},  // a repeated name is kept once
        {{7, 0, 0}, {}, false, true},
        {{7, -5, 1}, {}, true, true},
        {{7, 0x7FFFFFFF, 1}, {}, false, false},  // more names than the stream holds
        {{7, 3, 12, 5}, {}, false, false},       // the stream ends inside the names
    };
    for (const Case& c : cases) {
        RecordFields back;
        // For a failing case the other columns are placeholders; only the throw is checked. The
        // name count, stored[1], labels the case in messages.
        if (!c.read) {
            EXPECT_ANY_THROW(RestoreFromValues(back, c.stored, 38)) << c.stored[1];
            continue;
        }
        EXPECT_TRUE(RestoreFromValues(back, c.stored, 38)) << c.stored[1];
        EXPECT_EQ(back.record.get_split_id(), 7u);
        EXPECT_EQ(Names(back.record), c.names);
        EXPECT_EQ(back.record.get_split_direction(), c.direction);
    }
}

TEST(SplitVTData, OrderAndNameSet) {
    struct Case {
        Record a, b;
    };  // a before b, never the other way
    // The split id decides first, then direction with false before true, then the number of names,
    // then the names themselves. The third pair shows that the count comes before the values: {5}
    // sorts ahead of {1, 2}, though 5 is greater than 1.
    const Case cases[] = {
        {Make(1, false, {9}), Make(1, true, {})},
        {Make(2, false, {1, 2}), Make(2, false, {1, 3})},
        {Make(2, false, {5}), Make(2, false, {1, 2})},
        {Make(1, true, {9}), Make(2, false, {})},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.a < c.b) << c.a.get_split_id();
        EXPECT_FALSE(c.b < c.a) << c.a.get_split_id();
    }
    EXPECT_FALSE(Make(3, true, {4}) < Make(3, true, {4}));

    Record r = Make(1, false, {4});
    // Adding a held name reports false and changes nothing. Setting a whole list is also refused
    // while the record has names, so it must be reset before {7, 8} is accepted.
    EXPECT_FALSE(r.add_embedded_name(Name(4)));
    EXPECT_EQ(Names(r), (std::vector<std::uint32_t>{4}));
    EXPECT_FALSE(r.set_embedded_name(Make(0, false, {7}).get_embedded_names()));
    r.reset_embedded_names();
    EXPECT_TRUE(r.set_embedded_name(Make(0, false, {7, 8}).get_embedded_names()));
    EXPECT_EQ(Names(r), (std::vector<std::uint32_t>{7, 8}));
}

TEST_F(VolumeTrack, IdentityAndTheStoredRecordSkipTheVolumeTrackLevel) {
    auto* vt = new TQxSplitVTAttrib(faces[0]);
    vt->AddSplitVTData(Make(7, true, {12}));
    // The argument picks a level of the class hierarchy: 4 is the split attribute itself, 3 and 2
    // are its bases, and a level deeper than the class gives -1. FindOn of the base class must
    // still find the derived attribute.
    EXPECT_EQ(vt->identity(4), TQxSplitVTAttrib::s_typeNumber);
    EXPECT_EQ(vt->identity(3), TQxVolumeTrackAttrib::s_typeNumber);
    EXPECT_EQ(vt->identity(2), ATTRIB_TQx::s_typeNumber);
    EXPECT_EQ(vt->identity(5), -1);
    EXPECT_EQ(TQxVolumeTrackAttrib::FindOn(faces[0]), vt);

    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    // The leaf's name is written and the level between it and the base is not, so the bytes of
    // this first save must lack the volume-track name.
    EXPECT_TRUE(Contains(bytes, "TQx_split_volume_track_attrib"));
    EXPECT_FALSE(Contains(bytes, "TQx_Volume_Track_Attrib"));
    ENTITY_LIST back;
    const outcome restored = api_restore_entity_list(bytes.data(), bytes.size(), back);
    ASSERT_TRUE(restored.ok()) << restored.info();
    TQxSplitVTAttrib* found = nullptr;
    // Restoring creates new entities, so the attribute is looked for on the faces of the restored
    // body instead of through the old pointer.
    for (FACE* f : TQxListed<FACE>(back[0], api_get_faces))
        if (auto* a = TQxSplitVTAttrib::FindOn(f)) found = a;
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->GetRecords().size(), 1u);
    EXPECT_EQ(Names(*found->GetRecords().begin()), (std::vector<std::uint32_t>{12}));
    back[0]->lose();

    // The plain volume-track level writes its own name.
    new TQxVolumeTrackAttrib(faces[1]);
    bytes.clear();
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    EXPECT_TRUE(Contains(bytes, "TQx_Volume_Track_Attrib"));
}

TEST_F(VolumeTrack, RecordsStayUniqueWhenReadAndAdded) {
    TQxSplitVTFields fields;
    // The leading 2 is the record count, followed by the same record twice: id 7, one name 12,
    // direction 1. The two collapse into one. A count of -1 reads as no records, and a count far
    // beyond the stream must throw.
    EXPECT_TRUE(RestoreFrom(fields, {2, 7, 1, 12, 1, 7, 1, 12, 1}, 38));
    EXPECT_EQ(fields.m_records.size(), 1u);
    TQxSplitVTFields none;
    EXPECT_TRUE(RestoreFrom(none, {-1}, 38));
    EXPECT_TRUE(none.m_records.empty());
    TQxSplitVTFields corrupt;
    EXPECT_ANY_THROW(RestoreFromValues(corrupt, {0x40000000, 7, 0, 1}, 38));

    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    FACE* face = TQxListed<FACE>(block, api_get_faces)[0];
    api_note_state(stream);
    TQxSplitVTAttrib* vt = nullptr;
    // Creation and the later additions are separated by a noted state, so that one undo takes back
    // the second bracket alone.
    KRV::api_bracket([&] {
        vt = new TQxSplitVTAttrib(face);
        vt->AddSplitVTData(Make(7, true, {12}));
    });
    api_note_state(stream);
    KRV::api_bracket([&] {
        // The return value is true even for a record already held, so it does not tell whether the
        // set grew. Two additions raise the size from 1 to 2, and id 3 sorts ahead of id 7.
        EXPECT_TRUE(vt->AddSplitVTData(Make(7, true, {12})));
        EXPECT_TRUE(vt->AddSplitVTData(Make(3, false, {})));
    });
    api_note_state(stream);
    EXPECT_EQ(vt->GetRecords().size(), 2u);
    EXPECT_EQ(vt->GetRecords().begin()->get_split_id(), 3u);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(vt->GetRecords().size(), 1u);
    api_del_entity(block);
    api_delete_history(stream);
}

TEST_F(VolumeTrack, SplitsAndCopiesFollowMergesLeaveBothSides) {
    auto* vt = new TQxSplitVTAttrib(faces[0]);
    vt->AddSplitVTData(Make(7, true, {12}));
    vt->AddSplitVTData(Make(8, false, {}));
    auto fv = TQxListed<VERTEX>(faces[0], api_get_vertices);
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    // A real split by the kernel triggers the notification; the piece must receive both records in
    // an attribute of its own.
    ASSERT_TRUE(api_split_face(faces[0], fv[0], fv[2], piece, cut).ok());
    auto* onPiece = TQxSplitVTAttrib::FindOn(piece);
    ASSERT_NE(onPiece, nullptr);
    EXPECT_EQ(onPiece->GetRecords().size(), 2u);
    EXPECT_FALSE(*onPiece->GetRecords().begin() < *vt->GetRecords().begin());

    auto* other = new TQxSplitVTAttrib(faces[1]);
    KRV::api_bracket([&] { copy_attrib(faces[1], faces[2]); });
    ASSERT_NE(TQxSplitVTAttrib::FindOn(faces[2]), nullptr);
    (void)other;

    ASSERT_TRUE(api_merge_faces(faces[0], piece).ok());
    int count = 0;
    // Counts the attributes on the surviving face. A result of 2 would mean that the piece's
    // attribute had been moved over during the merge.
    for (auto* a = TQxSplitVTAttrib::FindOn(faces[0]); a != nullptr; a = TQxSplitVTAttrib::FindNextOn(a)) ++count;
    EXPECT_EQ(count, 1);  // the deleted piece's attribute went with it
    EXPECT_EQ(TQxSplitVTAttrib::FindOn(faces[0]), vt);
}
