/*
 * Checks how marks on faces and edges behave when their owner is split, copied, merged, saved and
 * restored, or undone. The fixture supplies a block and a recording host, and a test attaches a
 * mark, runs one kernel operation, and then looks at two things: which entity carries the mark
 * now, and whether the host's quick lookup table holds the expected pairs of key and mark. Matched
 * marks with an identifier enter that table, so its content has to follow them through creation,
 * loss, undo and redo. The logging switch and the default history are shared kernel state, so the
 * order in which a test sets them decides what its marks record.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <string>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/DupAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "platform/kernel/Topology.h"
#include "testkit/RecordingHost.h"

namespace {

using attrib_test::Entities;
using attrib_test::Id;
using attrib_test::Tag;

// The search uses T's own type number, which is what makes the unchecked cast valid. The result is
// null when the entity carries no such mark, and the tests use that to show absence.
template <class T>
T* On(const ENTITY* e) {
    return static_cast<T*>(find_leaf_attrib(e, T::s_typeNumber));
}

class Marks : public attrib_test::NamedBlock {
protected:
    // An empty string means the table matches exactly. Comparing with "" rather than a flag makes
    // a failed expectation print the difference.
    std::string Table(const std::vector<TQxRecordingHost::Entry>& expected) const { return host->TableDifference(expected); }
    // The key holds the identifier and -1, nothing about the mark itself, so two marks of one
    // feature share a key and the table must be able to hold both.
    static KRVTQxQuickLookupIndex Key(std::uint32_t node) { return KRVTQxQuickLookupIndex(Id(node), -1); }
};

} // namespace

TEST_F(Marks, MatchedMarkKeepsTheTableThroughMakeSplitAndLose) {
    auto* mark = new TQxMatchedAttrib(edges[0], Id(3), KRVTQxEmbeddedName(11), false);
    new TQxMatchedAttrib(edges[1], KRVTQxFeatureIdentifier(), KRVTQxEmbeddedName(12), true);  // never registered
    EXPECT_EQ(Table({{Key(3), mark}}), "");
    EXPECT_TRUE(TagUtil::entity_is_MatchedAttribute(mark));
    EXPECT_FALSE(TagUtil::entity_is_MatchedAttribute(edges[0]));
    EXPECT_FALSE(TagUtil::entity_is_MatchedAttribute(nullptr));

    EDGE* piece = nullptr;
    // The split has to give the new edge a mark of its own with the same name and orientation. It
    // registers under the same identifier, so the table then has two entries for Key(3).
    ASSERT_TRUE(api_split_edge(static_cast<EDGE*>(edges[0]), 0.5, piece).ok());
    auto* split = On<TQxMatchedAttrib>(piece);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetName(), KRVTQxEmbeddedName(11));
    EXPECT_FALSE(split->GetLocalOrientation());
    EXPECT_EQ(Table({{Key(3), mark}, {Key(3), split}}), "");

    // With another identifier the mark stays; lose_MatchedAttrib still answers true.
    EXPECT_TRUE(TagUtil::lose_MatchedAttrib(split, Id(4)));
    EXPECT_EQ(On<TQxMatchedAttrib>(piece), split);
    EXPECT_TRUE(TagUtil::lose_MatchedAttrib(split, Id(3)));
    EXPECT_EQ(On<TQxMatchedAttrib>(piece), nullptr);
    // An edge is no matched mark, so the answer is false. The return value tells whether the
    // argument was such a mark, not whether anything was removed.
    EXPECT_FALSE(TagUtil::lose_MatchedAttrib(edges[0]));
    EXPECT_TRUE(TagUtil::lose_MatchedAttrib(mark));
    EXPECT_EQ(Table({}), "");
}

TEST_F(Marks, MatchedMarkFollowsCopiesOnlyWhenTheServiceSaysSo) {
    auto* mark = new TQxMatchedAttrib(faces[0], Id(3), KRVTQxEmbeddedName(11), true);
    // The first copy runs on the host's unchanged answer and leaves faces[1] unmarked, so the mark
    // found after the second copy can only come from the new answer.
    mark->copy_owner(faces[1]);
    EXPECT_EQ(On<TQxMatchedAttrib>(faces[1]), nullptr);
    host->SetAnswer("CopyMatchedAttribute", true);
    mark->copy_owner(faces[1]);
    EXPECT_NE(On<TQxMatchedAttrib>(faces[1]), nullptr);
}

TEST_F(Marks, MergesMoveAMarkOnlyToAnEntityWithoutAnEqualOne) {
    struct Case {
        const char* what;
        bool ownerDeleted;
        std::uint32_t otherMark;  // 0: none
        bool moves;
    };
    // A mark moves when its owner goes and the survivor has no mark of the same feature. With
    // Id(3) moving, a survivor marked 4 accepts it and ends up with two marks, while one marked 3
    // refuses it.
    const Case cases[] = {
        {"deleted owner, unmarked survivor", true, 0, true},
        {"deleted owner, survivor marked by another feature", true, 4, true},
        {"deleted owner, survivor marked by the same feature", true, 3, false},
        {"surviving owner", false, 0, false},
    };
    for (const Case& c : cases) {
        auto* mark = new TQxMatchedAttrib(faces[0], Id(3), KRVTQxEmbeddedName(11), true);
        TQxMatchedAttrib* there = c.otherMark != 0 ? new TQxMatchedAttrib(faces[1], Id(c.otherMark), KRVTQxEmbeddedName(12), true) : nullptr;
        mark->merge_owner(faces[1], c.ownerDeleted);
        EXPECT_EQ(mark->owner(), c.moves ? faces[1] : faces[0]) << c.what;
        // Both marks are removed wherever they ended up, because the next row uses the same two
        // faces and a leftover Id(3) would block its move.
        mark->lose();
        if (there != nullptr) there->lose();
    }

    // Immediate marks move to an entity that has none; duplicate marks only onto faces.
    auto* immediate = new TQxImmediateMatchedAttrib(edges[0], KRVTQxEmbeddedName(5));
    new TQxImmediateMatchedAttrib(edges[1], KRVTQxEmbeddedName(6));
    immediate->merge_owner(edges[1], true);
    EXPECT_EQ(immediate->owner(), edges[0]);
    immediate->merge_owner(edges[2], true);
    EXPECT_EQ(immediate->owner(), edges[2]);
    EXPECT_EQ(TagUtil::FindImmediateMatchedAttrib(edges[2]), immediate);
    EXPECT_EQ(TagUtil::GetNameFromImmediateMatchedAttrib(immediate), KRVTQxEmbeddedName(5));
    EXPECT_TRUE(TagUtil::GetNameFromImmediateMatchedAttrib(nullptr).IsNull());

    auto* dup = new TQxDupAttrib(faces[0], KRVTQxGUID(1));
    auto* held = new TQxDupAttrib(faces[1], KRVTQxGUID(2));
    // Both calls must be refused although the owner is said to be deleted: the first target is an
    // edge, and the second is a face that already holds a duplicate mark.
    dup->merge_owner(edges[0], true);
    dup->merge_owner(faces[1], true);
    EXPECT_EQ(dup->owner(), faces[0]);
    EXPECT_EQ(held->owner(), faces[1]);
    // faces[2] is a free face, so the surviving owner is the one thing that keeps the mark in
    // place here; the same call with true then moves it.
    dup->merge_owner(faces[2], false);
    EXPECT_EQ(dup->owner(), faces[0]);
    dup->merge_owner(faces[2], true);
    EXPECT_EQ(dup->owner(), faces[2]);
}

TEST_F(Marks, MatchedMarkRestoresEveryStoredLayout) {
    struct Case {
        int version;
        std::vector<int> stored;
        bool orientation;
    };
    // Before version 7 the identifier holds an extra word; before 18 the name is the
    // legacy record (here: the name and one more word); before 5 there is no flag.
    const Case cases[] = {
        {4, {0, 1, 9, -1, 55, 0}, true},
        {5, {0, 1, 9, -1, 55, 0, 0}, false},
        {17, {1, 9, -1, 55, 0, 1}, true},
        {18, {1, 9, -1, 55, 0}, false},
        {38, {1, 9, -1, 55, 1}, true},
    };
    for (const Case& c : cases) {
        KRV::save_stream out;
        for (int v : c.stored) out.put_int(KRV::value_kind::int_value, v);
        const std::vector<unsigned char> bytes = out.take_bytes();
        KRV::restore_stream in(bytes.data(), bytes.size());
        // restore_fields takes no stream argument, so the scope must be open before the call to
        // make this stream the current one.
        KRV::stream_scope scope(in);
        TQxMatchedFields fields;
        // Starting from the opposite value proves that the restore writes the flag itself, also
        // for version 4, where no flag is stored.
        fields.m_localOrientation = !c.orientation;
        fields.restore_fields(c.version);
        EXPECT_TRUE(fields.m_featureId == Id(9)) << c.version;
        EXPECT_EQ(fields.m_name, KRVTQxEmbeddedName(55)) << c.version;
        EXPECT_EQ(fields.m_localOrientation, c.orientation) << c.version;
        // Reading too few words could still give the right values, so the stream must also be used
        // up.
        EXPECT_TRUE(in.at_end()) << c.version;
    }
}

TEST_F(Marks, SavedMarksRestoreAndReRegister) {
    auto* matched = new TQxMatchedAttrib(faces[0], Id(3), KRVTQxEmbeddedName(11), false);
    const KRVTQxGUID guid(KRVTQxGUID::eCreateNew);
    new TQxDupAttrib(faces[0], guid);
    new TQxImmediateMatchedAttrib(faces[0], KRVTQxEmbeddedName(5));
    ENTITY_LIST list;
    list.add(body);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), back).ok());
    auto* restoredBody = static_cast<BODY*>(back[0]);
    // The marks were put on faces[0], so this relies on that face being the first one of the
    // restored body.
    FACE* face = restoredBody->lump()->shell()->face();
    auto* restored = On<TQxMatchedAttrib>(face);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->GetFeatureIdentifier() == Id(3));
    EXPECT_EQ(restored->GetName(), KRVTQxEmbeddedName(11));
    EXPECT_FALSE(restored->GetLocalOrientation());
    // The original body is still alive, so its mark and the restored one both stand under Key(3).
    EXPECT_EQ(Table({{Key(3), matched}, {Key(3), restored}}), "");
    ASSERT_NE(On<TQxDupAttrib>(face), nullptr);
    EXPECT_TRUE(On<TQxDupAttrib>(face)->GetProgenitorGuid() == guid);
    EXPECT_EQ(On<TQxImmediateMatchedAttrib>(face), nullptr);  // never saved
    restoredBody->lose();
}

TEST_F(Marks, DuplicateMarkIsNeitherCopiedNorRemovedWithoutAHistory) {
    // Logging is off just while the mark is made and on again before it is lost, so what differs
    // is how the mark began.
    set_logging(0);  // the mark joins no history
    auto* dup = new TQxDupAttrib(faces[0], KRVTQxGUID(1));
    set_logging(1);
    EXPECT_FALSE(dup->copyable());
    EXPECT_FALSE(dup->duplicatable());
    ENTITY_LIST list;
    auto* copy = static_cast<TQxDupAttrib*>(dup->copy_data(list));
    EXPECT_TRUE(copy->GetProgenitorGuid() == KRVTQxGUID::c_nil);
    delete copy;
    dup->lose();
    // The mark made without logging is lost without a removal call. The next one, made and lost
    // with logging on, adds exactly one.
    EXPECT_EQ(host->CallCount("RemoveFromQuickLookUpTable"), 0u);
    (new TQxDupAttrib(faces[0], KRVTQxGUID(1)))->lose();
    EXPECT_EQ(host->CallCount("RemoveFromQuickLookUpTable"), 1u);
}

TEST_F(Marks, UndoAndRedoKeepMatchedMarksInTheTable) {
    HISTORY_STREAM* stream = nullptr;
    ASSERT_TRUE(api_create_history(stream).ok());
    ASSERT_TRUE(api_set_default_history(stream).ok());
    BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    // Closing a state here keeps the block out of the next one, so undoing one state takes back
    // the mark alone.
    api_note_state(stream);
    FACE* face = block->lump()->shell()->face();
    TQxMatchedAttrib* mark = nullptr;
    ASSERT_TRUE(KRV::api_bracket([&] { mark = new TQxMatchedAttrib(face, Id(3), KRVTQxEmbeddedName(1), true); }).ok());
    api_note_state(stream);
    EXPECT_EQ(Table({{Key(3), mark}}), "");
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(Table({}), "");
    // Redo must bring back the same object, since the table is compared with the pointer taken
    // before the undo.
    ASSERT_TRUE(api_redo(1, stream).ok());
    EXPECT_EQ(Table({{Key(3), mark}}), "");
    // Losing it while it is recorded removes it; undo brings it back.
    ASSERT_TRUE(KRV::api_bracket([&] { mark->lose(); }).ok());
    api_note_state(stream);
    EXPECT_EQ(Table({}), "");
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(Table({{Key(3), mark}}), "");
    api_del_entity(block);
    api_delete_history(stream);
}
