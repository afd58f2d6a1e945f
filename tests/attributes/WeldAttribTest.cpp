/*
 * Checks the weld attribute, which holds an ordered list of feature identifiers and one word of
 * flags. The tests cover what the constructor adds to the flags, the stored layout with its change
 * for old versions, and how the list behaves when identifiers are added or the owner is split,
 * copied or merged. Some tests let the kernel send the notification, while others call split_owner
 * or merge_owner directly to reach a chosen state. The history fixture is used where undo and redo
 * must restore the flags and list together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/WeldAttrib.h"
#include "name/NameStreams.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using Ids = std::vector<KRVTQxFeatureIdentifier>;

// Supplies a named block with its faces, edges and vertices, and registers the attribute types
// before a test builds or restores anything.
class WeldAttrib : public attrib_test::NamedBlock {
protected:
    void SetUp() override {
        attrib_test::NamedBlock::SetUp();
        TQxRegisterAttributeTypes();
    }
};
class WeldAttribInHistory : public attrib_test::BlockInHistory {
protected:
    void SetUp() override {
        BlockInHistory::SetUp();
        TQxRegisterAttributeTypes();
    }
};

// Collects the attributes before returning, so a caller can remove them while looping over the
// result; stepping with FindNextOn from a removed attribute would not work.
std::vector<TQxWeldAttrib*> WeldsOn(ENTITY* e) {
    std::vector<TQxWeldAttrib*> all;
    for (TQxWeldAttrib* a = TQxWeldAttrib::FindOn(e); a != nullptr; a = TQxWeldAttrib::FindNextOn(a)) all.push_back(a);
    return all;
}

// Writes a weld record's fields by hand: the count, identifiers of one element each, the flags.
void WriteWeld(KRV::save_stream& out, const std::vector<std::uint32_t>& nodes, std::uint32_t flags) {
    out.put_int(KRV::value_kind::int_value, static_cast<int>(nodes.size()));
    for (std::uint32_t n : nodes) {
        // Each identifier is written as its element count, here 1, then the node and -1 for the
        // array element. Nodes {7, 8} therefore give 2, 1, 7, -1, 1, 8, -1 before the flags.
        out.put_int(KRV::value_kind::int_value, 1);
        out.put_int(KRV::value_kind::int_value, static_cast<int>(n));
        out.put_int(KRV::value_kind::int_value, -1);
    }
    // The flags travel as a signed 32-bit value, so a word with its top bit set, such as
    // 0xFFFF0001, is written as a negative number and must come back with the same bits.
    out.put_int(KRV::value_kind::long_value, static_cast<std::int32_t>(flags));
}

} // namespace

TEST_F(WeldAttrib, TheConstructorSetsTheOwnerKindBit) {
    BODY* other = KRV::make_block({2, 0, 0}, {3, 1, 1});
    struct Case {
        ENTITY* owner;
        std::uint32_t flags;
    };
    // Faces, edges and vertices each get a bit of their own, while a lump or a body adds nothing.
    const Case cases[] = {{faces[0], 0x10}, {edges[0], 0x8}, {vertices[0], 0x4}, {body->lump(), 0}, {other, 0}};
    for (const Case& c : cases) {
        auto* weld = new TQxWeldAttrib(c.owner, {Id(3), Id(3)});
        EXPECT_EQ(weld->GetFlags(), c.flags);
        // Duplicates through the constructor are kept.
        EXPECT_EQ(weld->GetFeatureIdentifiers(), (Ids{Id(3), Id(3)}));
    }
    // The flags passed here already contain the face bit 0x10, so the word comes out as 0x30
    // unchanged.
    EXPECT_EQ((new TQxWeldAttrib(faces[1], {}, 0x30))->GetFlags(), 0x30u);
    other->lose();
}

TEST_F(WeldAttrib, StoredLayoutAndTheEndCapUpgradeBelowVersion16) {
    TQxWeldFields fields{{Id({3, 4}), Id(9)}, 0xC050};
    // Reading from the left: two identifiers, the first with two elements (3, -1) and (4, -1), the
    // second with one element (9, -1), and then the flags. An empty record still writes its count
    // and flags, both 0.
    EXPECT_EQ(SavedNumbers(fields), (std::vector<double>{2, 2, 3, -1, 4, -1, 1, 9, -1, 0xC050}));
    TQxWeldFields empty;
    EXPECT_EQ(SavedNumbers(empty), (std::vector<double>{0, 0}));

    struct Case {
        int version;
        std::uint32_t stored, restored;
    };
    // Below version 16 the words 0x50, 0x80 and 0x90 gain 0xC000. 0x30 and 0x40 do not, so 0x40
    // counts only together with 0x10, while 0x80 is enough alone. From version 16 the word is
    // taken as stored.
    const Case cases[] = {
        {15, 0x50, 0xC050}, {15, 0x80, 0xC080}, {15, 0x30, 0x30}, {15, 0x40, 0x40}, {15, 0x90, 0xC090},
        {16, 0x50, 0x50},   {16, 0x80, 0x80},   {38, 0xFFFF0001u, 0xFFFF0001u},
    };
    for (const Case& c : cases) {
        TQxWeldFields back;
        EXPECT_TRUE(RestoreWritten(back, [&](KRV::save_stream& out) { WriteWeld(out, {7, 8}, c.stored); }, c.version));
        EXPECT_EQ(back.m_flags, c.restored) << c.version << " " << c.stored;
        EXPECT_EQ(back.m_ids, (Ids{Id(7), Id(8)}));
    }
    // A count of 0 or less reads no identifier; one the stream cannot hold fails the restore.
    for (int count : {0, -4}) {
        TQxWeldFields back;
        EXPECT_TRUE(RestoreWritten(back, [count](KRV::save_stream& out) {
            out.put_int(KRV::value_kind::int_value, count);
            out.put_int(KRV::value_kind::long_value, 0x10);
        }, 38));
        EXPECT_TRUE(back.m_ids.empty());
        EXPECT_EQ(back.m_flags, 0x10u);
    }
    TQxWeldFields corrupt;
    // The count is far larger than the three values that follow, so the restore must throw instead
    // of returning a partial list.
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {0x7FFFFFFF, 1, 2, 3}, 38));
}

TEST_F(WeldAttrib, AddFeatureIdentifierSkipsEmptyAndHeldIdentifiers) {
    auto* weld = new TQxWeldAttrib(edges[0], {Id({1, 2})});
    weld->AddFeatureIdentifier(KRVTQxFeatureIdentifier());
    weld->AddFeatureIdentifier(Id({1, 2}));
    weld->AddFeatureIdentifier(Id(1));
    weld->AddFeatureIdentifier(Id({2, 1}));
    // Identifiers are compared whole and in order: {1} is not taken for the start of {1, 2}, and
    // {2, 1} differs from {1, 2}. New ones go to the end.
    EXPECT_EQ(weld->GetFeatureIdentifiers(), (Ids{Id({1, 2}), Id(1), Id({2, 1})}));
}

TEST_F(WeldAttrib, SplitCopyAndMergeFollowTheLists) {
    const KRVTQxFeatureIdentifier p = Id(1), q = Id(2), r = Id(3);
    struct SplitCase {
        Ids onPiece;
        std::size_t weldsAfter;
    };
    // A piece listing the same identifiers in order gets nothing; any other gets a second one.
    for (const SplitCase& c : {SplitCase{{p, q}, 1}, SplitCase{{q, p}, 2}, SplitCase{{}, 1}}) {
        EDGE* edge = edges[0];
        auto* weld = new TQxWeldAttrib(edge, {p, q}, 0x108);
        EDGE* piece = nullptr;
        if (!c.onPiece.empty()) {
            // The piece gets its attribute from a split first, then its list is replaced.
            ASSERT_TRUE(api_split_edge(edge, 0.5 * (edge->start_param() + edge->end_param()), piece).ok());
            // The attribute from the real split is removed first, so the direct split_owner call
            // meets only the list under test. With {p, q} it adds nothing, and with {q, p} it adds
            // a second attribute.
            for (TQxWeldAttrib* a : WeldsOn(piece)) a->lose();
            new TQxWeldAttrib(piece, c.onPiece);
            weld->split_owner(piece);
        } else {
            ASSERT_TRUE(api_split_edge(edge, 0.5 * (edge->start_param() + edge->end_param()), piece).ok());
        }
        const auto on = WeldsOn(piece);
        ASSERT_EQ(on.size(), c.weldsAfter);
        if (c.onPiece.empty()) {
            EXPECT_EQ(on[0]->GetFeatureIdentifiers(), (Ids{p, q}));
            EXPECT_EQ(on[0]->GetFlags(), 0x108u);
        }
        // The same edge is split again in the next case, so its attribute has to go or the new
        // piece would receive more than one.
        weld->lose();
    }

    // A copy notification copies whatever the copy carries.
    auto* onFace = new TQxWeldAttrib(faces[0], {p}, 0xC050);
    new TQxWeldAttrib(faces[1], {p});
    copy_attrib(faces[0], faces[1]);
    // The target already lists {p}, which would stop a split from adding one, but a copy still
    // does. The added attribute is found first, shown by its flags 0xC050.
    ASSERT_EQ(WeldsOn(faces[1]).size(), 2u);
    EXPECT_EQ(WeldsOn(faces[1])[0]->GetFlags(), 0xC050u);
    onFace->lose();

    // Merge, deleted owner: identifiers added in order, flags untouched.
    auto* gone = new TQxWeldAttrib(edges[2], {p, q}, 0x8);
    auto* kept = new TQxWeldAttrib(edges[3], {q, r}, 0x108);
    // With false the owner survives, so neither list may change, whichever side is asked.
    gone->merge_owner(edges[3], false);
    EXPECT_EQ(kept->GetFeatureIdentifiers(), (Ids{q, r}));
    kept->merge_owner(edges[2], false);
    EXPECT_EQ(gone->GetFeatureIdentifiers(), (Ids{p, q}));
    // Now the owner is going away. Of {p, q}, q is already held and p is appended, which turns {q,
    // r} into {q, r, p}. The source attribute stays on its own edge.
    gone->merge_owner(edges[3], true);
    EXPECT_EQ(kept->GetFeatureIdentifiers(), (Ids{q, r, p}));
    EXPECT_EQ(kept->GetFlags(), 0x108u);
    EXPECT_EQ(gone->owner(), edges[2]);
    // Onto an entity without one, the attribute moves.
    gone->merge_owner(edges[4], true);
    EXPECT_EQ(gone->owner(), edges[4]);
}

TEST_F(WeldAttribInHistory, UndoTakesBackRolesAndIdentifiers) {
    FACE* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    TQxWeldAttrib* weld = nullptr;
    KRV::api_bracket([&] { weld = new TQxWeldAttrib(face, {Id(3)}); });
    api_note_state(stream);
    // Both edits share one bracket between two noted states, so a single undo or redo has to move
    // the flags and the list together. The role adds 0x40 to the face bit 0x10, giving 0x50.
    KRV::api_bracket([&] {
        weld->AddRoles(TQxWeldRole::eFront);
        weld->AddFeatureIdentifier(Id(4));
    });
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(weld->GetFlags(), 0x10u);
    EXPECT_EQ(weld->GetFeatureIdentifiers(), (Ids{Id(3)}));
    ASSERT_TRUE(api_redo(1, stream).ok());
    EXPECT_EQ(weld->GetFlags(), 0x50u);
    EXPECT_EQ(weld->GetFeatureIdentifiers(), (Ids{Id(3), Id(4)}));

    // A saved model keeps the word and list.
    BODY* back = attrib_test::SavedAndRestored(static_cast<BODY*>(bodies[0]));
    ASSERT_NE(back, nullptr);
    const TQxWeldAttrib* restored = TQxWeldAttrib::FindOn(TQxListed<FACE>(back, api_get_faces)[0]);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetFlags(), 0x50u);
    EXPECT_EQ(restored->GetFeatureIdentifiers(), (Ids{Id(3), Id(4)}));
    back->lose();
    EXPECT_EQ(Mismatch(), "");
}
