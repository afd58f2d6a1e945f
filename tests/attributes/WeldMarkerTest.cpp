/*
 * Checks the markers that weld naming puts on cap faces, lateral faces and lumps, and what each
 * one passes on when its owner changes. A cap marker hands over a weld attribute with cap flags
 * instead of a copy of itself, while a lateral marker reproduces itself on splits and replacements
 * but not on attribute copies. A lump marker also names a face of the new lump, using the names
 * its other faces already have. Stored layouts and undo of the setters are covered as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/WeldAttrib.h"
#include "attributes/WeldFaceNaming.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;

// Registers the attribute types on top of the named block and adds a split helper, so that the
// kernel itself sends the notifications to the markers.
class WeldMarker : public attrib_test::NamedBlock {
protected:
    void SetUp() override {
        attrib_test::NamedBlock::SetUp();
        TQxRegisterAttributeTypes();
    }
    // Splits the face across a diagonal; the new piece.
    FACE* Split(FACE* face) {
        // Corners 0 and 2 of a four-sided face lie opposite each other, so the cut runs through
        // its inside. EXPECT is used because the function returns a value, which rules out a fatal
        // assertion.
        auto fv = TQxListed<VERTEX>(face, api_get_vertices);
        FACE* piece = nullptr;
        EDGE* cut = nullptr;
        EXPECT_TRUE(api_split_face(face, fv[0], fv[2], piece, cut).ok());
        return piece;
    }
};
// Used where a marker is edited and the edit undone; its body sits in a history stream.
class WeldMarkerInHistory : public attrib_test::BlockInHistory {
protected:
    void SetUp() override {
        BlockInHistory::SetUp();
        TQxRegisterAttributeTypes();
    }
};

} // namespace

TEST_F(WeldMarker, StoredLayoutsAndTheIdentifierGateAtVersion10) {
    TQxWeldCapFaceFields cap;
    cap.m_index = 1;
    cap.m_id = Id(7);
    // A cap marker writes its index and then the identifier as element count, node and -1. A
    // lateral marker writes the identifier alone.
    EXPECT_EQ(SavedInts(cap), (std::vector<int>{1, 1, 7, -1}));
    TQxWeldMarkerFields lateral{Id(7)};
    EXPECT_EQ(SavedInts(lateral), (std::vector<int>{1, 7, -1}));

    struct Case {
        int version;
        bool withId;
    };
    // At version 9 the cap stream ends after the index and the lateral stream is empty, so the
    // read must stop there and leave the identifier empty. From version 10 the identifier is
    // expected.
    for (const Case& c : {Case{9, false}, Case{10, true}, Case{38, true}}) {
        TQxWeldCapFaceFields capBack;
        EXPECT_TRUE(RestoreFrom(capBack, c.withId ? std::vector<int>{1, 1, 7, -1} : std::vector<int>{1}, c.version));
        EXPECT_EQ(capBack.m_index, 1) << c.version;
        EXPECT_EQ(capBack.m_id, c.withId ? Id(7) : KRVTQxFeatureIdentifier()) << c.version;
        TQxWeldMarkerFields back;
        EXPECT_TRUE(RestoreFrom(back, c.withId ? std::vector<int>{1, 7, -1} : std::vector<int>{}, c.version));
        EXPECT_EQ(back.m_id, c.withId ? Id(7) : KRVTQxFeatureIdentifier()) << c.version;
    }
}

TEST_F(WeldMarker, SplitReplaceAndCopyOfACapFaceNameItWithAWeldAttribute) {
    // A split piece, then a copy notification onto a face that already has a weld attribute.
    new TQxWeldCapFaceAttrib(faces[0], 1, Id(5));
    FACE* piece = Split(faces[0]);
    EXPECT_EQ(TQxWeldCapFaceAttrib::FindOn(piece), nullptr);
    const TQxWeldAttrib* weld = TQxWeldAttrib::FindOn(piece);
    ASSERT_NE(weld, nullptr);
    // Cap index 1 gives the flags 0xC090 and index 0, further down, gives 0xC050. The marker's
    // identifier becomes the single entry in the weld attribute's list.
    EXPECT_EQ(weld->GetFlags(), 0xC090u);
    EXPECT_EQ(weld->GetFeatureIdentifiers(), std::vector<KRVTQxFeatureIdentifier>{Id(5)});

    auto* other = new TQxWeldAttrib(faces[1], {Id(9)}, 0x10);
    // The target's weld attribute holds a different identifier, 9 instead of 5, and still nothing
    // is added. Having a weld attribute is enough to keep the cap name off.
    copy_attrib(faces[0], faces[1]);
    EXPECT_EQ(TQxWeldAttrib::FindOn(faces[1]), other);
    EXPECT_EQ(TQxWeldAttrib::FindNextOn(other), nullptr);

    // Onto an edge nothing; another face gets the front cap.
    new TQxWeldCapFaceAttrib(faces[2], 0, Id(5));
    copy_attrib(faces[2], edges[0]);
    EXPECT_EQ(TQxWeldAttrib::FindOn(edges[0]), nullptr);
    copy_attrib(faces[2], faces[3]);
    ASSERT_NE(TQxWeldAttrib::FindOn(faces[3]), nullptr);
    EXPECT_EQ(TQxWeldAttrib::FindOn(faces[3])->GetFlags(), 0xC050u);
}

TEST_F(WeldMarker, LateralMarksFollowSplitsButNotCopies) {
    new TQxWeldLateralFaceAttrib(faces[0], Id(5));
    FACE* piece = Split(faces[0]);
    const TQxWeldLateralFaceAttrib* onPiece = TQxWeldLateralFaceAttrib::FindOn(piece);
    ASSERT_NE(onPiece, nullptr);
    EXPECT_EQ(onPiece->GetFeatureIdentifier(), Id(5));
    copy_attrib(faces[0], faces[1]);
    EXPECT_EQ(TQxWeldLateralFaceAttrib::FindOn(faces[1]), nullptr);

    // An already lateral face keeps its own marker.
    auto* own = new TQxWeldLateralFaceAttrib(faces[2], Id(8));
    // The call is made directly because a real split would produce a new face, which could not
    // have a marker of its own beforehand.
    TQxWeldLateralFaceAttrib::FindOn(faces[0])->split_owner(faces[2]);
    EXPECT_EQ(TQxWeldLateralFaceAttrib::FindOn(faces[2]), own);
    EXPECT_EQ(TQxWeldLateralFaceAttrib::FindNextOn(own), nullptr);

    // Model copies carry the identifier.
    ENTITY_LIST list;
    // Copying the data yields a separate attribute, held by a unique_ptr for the rest of the test.
    // The cast is needed because copy_data hands it back as a plain ENTITY.
    std::unique_ptr<ENTITY> deep(own->copy_data(list));
    EXPECT_EQ(static_cast<TQxWeldLateralFaceAttrib*>(deep.get())->GetFeatureIdentifier(), Id(8));
    auto* lump = new TQxWeldLumpAttrib(body->lump(), Id(4));
    std::unique_ptr<ENTITY> lumpCopy(lump->copy_data(list));
    EXPECT_EQ(static_cast<TQxWeldLumpAttrib*>(lumpCopy.get())->GetFeatureIdentifier(), Id(4));
}

// A new lump of a split bead: the marker, then its first unnamed face becomes the missing
// cap when exactly one is named, a lateral face otherwise.
TEST_F(WeldMarker, LumpSplitNamesTheFirstUnnamedFace) {
    struct Case {
        std::vector<int> caps;  // cap indexes named on the new lump's first faces
        bool laterals;          // every other face but two lateral
        bool firstBecomesCap;
        std::uint32_t capFlags;
    };
    // Naming cap 0 leaves cap 1 missing, so the first unnamed face gets 0xC090; naming cap 1 gives
    // it 0xC050. With no cap named, or both, the missing one cannot be determined and the face
    // becomes lateral.
    const Case cases[] = {{{0}, true, true, 0xC090}, {{1}, true, true, 0xC050}, {{}, true, false, 0},
                          {{0, 1}, true, false, 0}};
    for (const Case& c : cases) {
        BODY* bead = KRV::make_block({2, 0, 0}, {3, 1, 1});
        const auto beadFaces = TQxListed<FACE>(bead, api_get_faces);
        for (std::size_t i = 0; i < c.caps.size(); ++i)
            TQxWeldFaceNaming::NameWeldCapFace(beadFaces[i], c.caps[i], Id(5));
        // Two unnamed faces after the caps; the rest lateral.
        const std::size_t firstUnnamed = c.caps.size();
        // A block has six faces. With one cap named, face 0 is the cap, faces 1 and 2 stay unnamed
        // and faces 3 to 5 are lateral. Leaving two unnamed shows whether the split touches more
        // than the first.
        for (std::size_t i = firstUnnamed + 2; i < beadFaces.size(); ++i)
            new TQxWeldLateralFaceAttrib(beadFaces[i], Id(5));

        // The marker sits on the fixture's lump and is told of the bead's lump directly, which
        // lets the bead's faces be named beforehand.
        auto* marker = new TQxWeldLumpAttrib(body->lump(), Id(5));
        marker->split_owner(bead->lump());
        ASSERT_NE(TQxWeldLumpAttrib::FindOn(bead->lump()), nullptr);
        FACE* first = beadFaces[firstUnnamed];
        FACE* second = beadFaces[firstUnnamed + 1];
        if (c.firstBecomesCap) {
            ASSERT_NE(TQxWeldAttrib::FindOn(first), nullptr);
            EXPECT_EQ(TQxWeldAttrib::FindOn(first)->GetFlags(), c.capFlags);
            EXPECT_EQ(TQxWeldLateralFaceAttrib::FindOn(first), nullptr);
        } else {
            EXPECT_EQ(TQxWeldAttrib::FindOn(first), nullptr);
            EXPECT_NE(TQxWeldLateralFaceAttrib::FindOn(first), nullptr);
        }
        // Checked before the second notification below: one call may name only the first free
        // face, so the second must still have neither kind of mark.
        EXPECT_EQ(TQxWeldAttrib::FindOn(second), nullptr);
        EXPECT_EQ(TQxWeldLateralFaceAttrib::FindOn(second), nullptr);
        // A lump already marked keeps its one marker; edges get nothing.
        marker->split_owner(bead->lump());
        EXPECT_EQ(TQxWeldLumpAttrib::FindNextOn(TQxWeldLumpAttrib::FindOn(bead->lump())), nullptr);
        marker->split_owner(edges[0]);
        EXPECT_EQ(TQxWeldLumpAttrib::FindOn(edges[0]), nullptr);
        // The next case puts a new marker on the same fixture lump, so this one is removed first.
        marker->lose();
        bead->lose();
    }
}

TEST_F(WeldMarkerInHistory, MarkerSettersAreUndone) {
    FACE* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    TQxWeldCapFaceAttrib* cap = nullptr;
    KRV::api_bracket([&] { cap = new TQxWeldCapFaceAttrib(face, 0, Id(3)); });
    api_note_state(stream);
    // The index and identifier change inside one bracket between two noted states, so one undo
    // must restore both 0 and {3}, and one redo must bring back 1 and {4}.
    KRV::api_bracket([&] {
        cap->set_index(1);
        cap->SetFeatureId(Id(4));
    });
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(cap->get_index(), 0);
    EXPECT_EQ(cap->GetFeatureIdentifier(), Id(3));
    ASSERT_TRUE(api_redo(1, stream).ok());
    EXPECT_EQ(cap->get_index(), 1);
    EXPECT_EQ(cap->GetFeatureIdentifier(), Id(4));
}

// A face the kernel replaces: a cap marker names the replacement as a cap, a lateral
// marker marks it lateral.
TEST_F(WeldMarker, ReplacedFacesStayNamed) {
    new TQxWeldCapFaceAttrib(faces[0], 1, Id(5));
    new TQxWeldLateralFaceAttrib(faces[1], Id(6));
    // The new faces are built from the geometry and sense of the old ones without any markers, so
    // what is found on them afterwards came from the replacement.
    auto* capFace = new FACE(faces[0]->geometry(), faces[0]->sense());
    auto* lateralFace = new FACE(faces[1]->geometry(), faces[1]->sense());
    ASSERT_TRUE(api_replace_entity(faces[0], capFace).ok());
    ASSERT_TRUE(api_replace_entity(faces[1], lateralFace).ok());
    ASSERT_NE(TQxWeldAttrib::FindOn(capFace), nullptr);
    // The replacement is named by a weld attribute with the flags for cap index 1, and the marker
    // itself does not move. The lateral face below does it the other way round: it has a marker
    // with identifier 6 and no weld attribute.
    EXPECT_EQ(TQxWeldAttrib::FindOn(capFace)->GetFlags(), 0xC090u);
    EXPECT_EQ(TQxWeldCapFaceAttrib::FindOn(capFace), nullptr);
    ASSERT_NE(TQxWeldLateralFaceAttrib::FindOn(lateralFace), nullptr);
    EXPECT_EQ(TQxWeldLateralFaceAttrib::FindOn(lateralFace)->GetFeatureIdentifier(), Id(6));
    EXPECT_EQ(TQxWeldAttrib::FindOn(lateralFace), nullptr);
}
