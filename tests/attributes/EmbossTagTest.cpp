/*
 * Checks how the emboss name tags keep their identity when they are stored, compared, digested,
 * copied, split and undone. Rim and Bottom build progenitor ids that serve both as constructor
 * input and as expected values, so a check compares what comes back with a freshly built id. The
 * shared naming behaviour is described as data rows and handed to a common checker, while the
 * stored layouts are tested on field blocks written to and read from streams by hand. The
 * remaining tests put live attributes on the faces of a fixture's block and then run the modelling
 * or history calls on them.
 */
#include <gtest/gtest.h>

#include "tests/attributes/AttribTestValues.h"

#include <memory>
#include <vector>

#include "attributes/AttribRegistration.h"
#include "attributes/EmbossTagAttrib.h"
#include "name/ProgenitorGenerative.h"
#include "tests/attributes/FeatureNameCases.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using attrib_test::Tag;

using Position = KRVTQxCutXBendProfilePosition;

// The generative tag (2, 1, 4) and the wrapper name 8 are fixed, so two rims built here differ
// only by the mid-plane flag and the positions. The integer rows further down repeat these
// numbers, so changing them here means changing those rows too.
KRVTQxEmbossRimFaceProgId Rim(bool midplane, std::vector<Position> positions) {
    return KRVTQxEmbossRimFaceProgId(Tag(2, 1, 4), midplane, KRVTQxWrapperDataCutXBend(KRVTQxEmbeddedName(8), positions));
}
const std::vector<Position> c_positions{Position(0.5, 1, 2), Position(0.7, 3, 4)};

KRVTQxEmbossBottomFaceProgId Bottom(std::uint32_t name) { return KRVTQxEmbossBottomFaceProgId(4, KRVTQxEmbeddedName(name)); }

class EmbossTag : public attrib_test::RegisteredBlock {};
class EmbossTagInHistory : public attrib_test::BlockInHistory {};

} // namespace

TEST(EmbossTagNames, SharedNameTagBehaviour) {
    const attrib_test::FeatureNameCase cases[] = {
        {"TQx_EmbossBottomFaceTag", KRVTQ::eEmbossBottomFaceTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxEmbossBottomFaceTagAttrib(o, id, Bottom(12)); },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxEmbossBottomFaceTagAttrib(o, id, Bottom(13)); },
         4, {11, 4, 12}, true, true, true, true, true,
         [](TQxNameTagAttrib* tag) {
             // CreateProgenitorData returns an object the caller must delete, hence the
             // unique_ptr. The static_cast is unchecked and relies on this row making bottom-face
             // tags.
             std::unique_ptr<KRVTQxEmbossBottomFaceProgenitorData> r(
                 static_cast<KRVTQxEmbossBottomFaceProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_EQ(r->ProgenitorId().GetKind(), 4u);
             EXPECT_EQ(r->ProgenitorId().GetName(), KRVTQxEmbeddedName(12));
         }},
        {"TQx_EmbossRimFaceTag", KRVTQ::eEmbossRimFaceTagAttrib,
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxEmbossRimFaceTagAttrib(o, id, Rim(true, c_positions)); },
         [](ENTITY* o, const KRVTQxFeatureIdentifier& id) { return new TQxEmbossRimFaceTagAttrib(o, id, Rim(false, c_positions)); },
         2, {10, 2, 1, 4, 1, 8, 1, 2, 3, 4}, true, true, true, true, true,
         [](TQxNameTagAttrib* tag) {
             std::unique_ptr<KRVTQxEmbossRimFaceProgenitorData> r(
                 static_cast<KRVTQxEmbossRimFaceProgenitorData*>(tag->CreateProgenitorData()));
             EXPECT_EQ(r->GetFeatureId(), tag->GetFeatureIdentifier());
             EXPECT_TRUE(r->ProgenitorId() == Rim(true, c_positions));
         }},
    };
    for (const auto& c : cases) attrib_test::CheckFeatureName(c);
}

TEST_F(EmbossTag, StoredLayoutsByVersion) {
    TQxEmbossRimFaceTagFields rim{Rim(true, c_positions)};
    struct Case {
        int version;
        // Index 3 is the mid-plane integer, which is why the failure messages print head[3].
        std::vector<int> head;  // up to the position count
        int count;
        bool midplane;
        std::size_t positions;
    };
    // Any non-zero mid-plane integer is true; before 18 the wrapper name is the legacy
    // record (here its name and one more word); a count of 0 or less reads no position.
    const Case cases[] = {
        {38, {2, 1, 4, 1, 8}, 2, true, 2},  {38, {2, 1, 4, 5, 8}, 2, true, 2},  {38, {2, 1, 4, -1, 8}, 2, true, 2},
        {17, {2, 1, 4, 1, 8, 0}, 2, true, 2}, {38, {2, 1, 4, 0, 8}, 0, false, 0}, {38, {2, 1, 4, 0, 8}, -3, false, 0},
    };
    for (const Case& c : cases) {
        TQxEmbossRimFaceTagFields back;
        const bool all = RestoreWritten(
            back,
            [&c](KRV::save_stream& out) {
                for (int v : c.head) out.put_int(KRV::value_kind::int_value, v);
                out.put_int(KRV::value_kind::int_value, c.count);
                // With a count of 0 or -3 this loop writes nothing, so the stream ends at the
                // count and a reader that went on to read a position would run out of data.
                for (int i = 0; i < c.count; ++i) {
                    out.put_real(c_positions[static_cast<std::size_t>(i)].GetParam());
                    out.put_int(KRV::value_kind::int_value, static_cast<int>(c_positions[static_cast<std::size_t>(i)].GetCount()));
                    out.put_int(KRV::value_kind::int_value, static_cast<int>(c_positions[static_cast<std::size_t>(i)].GetOrder()));
                }
            },
            c.version);
        EXPECT_TRUE(all) << c.version << " " << c.head[3];
        EXPECT_EQ(back.m_id.GetMidplaceIndex(), c.midplane) << c.head[3];
        EXPECT_EQ(back.m_id.GetWrapperData().GetName(), KRVTQxEmbeddedName(8));
        EXPECT_EQ(back.m_id.GetWrapperData().GetProfilePositionVect().size(), c.positions);
        // Only the rows with two positions describe the same rim as the expected value; the others
        // have a false flag and no positions.
        if (c.positions == 2) {
            EXPECT_TRUE(back == rim);
            EXPECT_TRUE(SavedAndRestored(back, 38) == rim);
            // Saved again, the flag is 1.
            KRV::save_stream out;
            {
                // save_fields takes no stream argument, so the scope makes this stream the one it
                // writes to. The inner block ends the scope before the bytes are taken.
                KRV::stream_scope scope(out);
                back.save_fields();
            }
            const std::vector<unsigned char> bytes = out.take_bytes();
            KRV::restore_stream in(bytes.data(), bytes.size());
            // Skips the three integers of the generative tag so that the next read is the flag. A
            // flag stored as 5 or -1 became a bool on restore, and so it is written as 1.
            for (int i = 0; i < 3; ++i) in.get_int(KRV::value_kind::int_value);
            EXPECT_EQ(in.get_int(KRV::value_kind::int_value), 1) << c.head[3];
        }
    }
    // A count the rest of the stream cannot hold ends with the stream's own error.
    TQxEmbossRimFaceTagFields corrupt;
    EXPECT_ANY_THROW(RestoreFrom(corrupt, {2, 1, 4, 1, 8, 0x7FFFFFFF, 1}, 38));

    TQxEmbossBottomFaceTagFields bottom{Bottom(12)};
    EXPECT_EQ(SavedInts(bottom), (std::vector<int>{4, 12}));
    // At version 17 the name is followed by one extra word, so the same tag needs three integers
    // there and two at version 38. Both must restore to the same fields.
    for (const auto& [version, stored] : {std::pair<int, std::vector<int>>{38, {4, 12}}, {17, {4, 12, 0}}}) {
        TQxEmbossBottomFaceTagFields back;
        EXPECT_TRUE(RestoreFrom(back, stored, version)) << version;
        EXPECT_TRUE(back == bottom) << version;
    }
}

// Equality accepts a shift of 1e-7 in one parameter and refuses 1e-5, yet the digest is the same
// for both. Tags that compare equal must share a digest, and a tolerance cannot be digested, so
// the parameters stay out of it. Equal digests therefore do not prove equal tags.
TEST_F(EmbossTag, EmbossRimPositionsCompareWithinTheToleranceAndDigestByPlace) {
    struct Case {
        double shift;
        bool equal;
    };
    const Case cases[] = {{0.0, true}, {1e-7, true}, {1e-5, false}};
    auto* base = new TQxEmbossRimFaceTagAttrib(faces[0], Id(3), Rim(false, c_positions));
    std::vector<std::uint32_t> baseDigest;
    base->AppendDigestValues(baseDigest, 0);
    for (const Case& c : cases) {
        const std::vector<Position> moved{Position(0.5 + c.shift, 1, 2), Position(0.7, 3, 4)};
        auto* other = new TQxEmbossRimFaceTagAttrib(faces[1], Id(3), Rim(false, moved));
        EXPECT_EQ(base->IsEqual(other), c.equal) << c.shift;
        std::vector<std::uint32_t> digest;
        other->AppendDigestValues(digest, 0);
        EXPECT_EQ(digest, baseDigest) << c.shift;
        // Removes this row's tag so that the next row starts with no earlier rim tag on the face.
        other->lose();
    }
    // Bottom faces: the one asked always stays.
    auto* a = new TQxEmbossBottomFaceTagAttrib(faces[2], Id(3), Bottom(12));
    auto* b = new TQxEmbossBottomFaceTagAttrib(faces[3], Id(3), Bottom(1));
    EXPECT_EQ(a->Select(b), KRVTQxMergeSelector::eSelectThis);
    EXPECT_EQ(b->Select(a), KRVTQxMergeSelector::eSelectThis);
    // A bottom-face tag asked about a rim tag gives no decision, so the choice is left to the
    // caller.
    EXPECT_EQ(a->Select(base), KRVTQxMergeSelector::eUndecided);
}

TEST_F(EmbossTagInHistory, EmbossRimUndoKeepsThePositions) {
    TQxRegisterAttributeTypes();
    FACE* face = TQxListed<FACE>(bodies[0], api_get_faces)[0];
    TQxEmbossRimFaceTagAttrib* rim = nullptr;
    // Creation and renaming are noted as two separate states. Undoing one state therefore takes
    // back only the change from Id(3) to Id(4), the tag itself stays alive, and the pointer held
    // here remains usable.
    KRV::api_bracket([&] { rim = new TQxEmbossRimFaceTagAttrib(face, Id(3), Rim(true, c_positions)); });
    api_note_state(stream);
    KRV::api_bracket([&] { rim->SetFeatureIdentifier(Id(4)); });
    api_note_state(stream);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(rim->GetFeatureIdentifier(), Id(3));
    EXPECT_TRUE(rim->GetProgenitorId() == Rim(true, c_positions));
    EXPECT_EQ(Mismatch(), "");
    ASSERT_TRUE(api_redo(1, stream).ok());
    EXPECT_TRUE(rim->GetProgenitorId() == Rim(true, c_positions));
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(EmbossTag, EmbossImprintMarkIsNeverSavedAndFollowsSplits) {
    auto* mark = new TQxEmbossImprintTagAttrib(faces[0], Tag(2, 1, 4), 7, 2.5);
    // The copy belongs to the test and is attached to no face. It is released before the face is
    // split, so the later lookups concern only the attributes on the model.
    std::unique_ptr<ENTITY> backup(mark->make_copy());
    auto* copy = static_cast<TQxEmbossImprintTagAttrib*>(backup.get());
    EXPECT_TRUE(copy->GetGenTag() == Tag(2, 1, 4) && copy->GetWord() == 7u && copy->GetValue() == 2.5);
    backup.reset();

    auto fv = TQxListed<VERTEX>(faces[0], api_get_vertices);
    FACE* piece = nullptr;
    EDGE* cut = nullptr;
    ASSERT_TRUE(api_split_face(faces[0], fv[0], fv[2], piece, cut).ok());
    const TQxEmbossImprintTagAttrib* onPiece = TQxEmbossImprintTagAttrib::FindOn(piece);
    ASSERT_NE(onPiece, nullptr);
    EXPECT_TRUE(onPiece->GetGenTag() == Tag(2, 1, 4) && onPiece->GetWord() == 7u && onPiece->GetValue() == 2.5);
    // A merge does not carry the mark to the other face, even when the call says that the owner is
    // going away. The host's table stays empty as well, so the mark is not entered there as a
    // name.
    mark->merge_owner(faces[1], true);
    EXPECT_EQ(TQxEmbossImprintTagAttrib::FindOn(faces[1]), nullptr);
    EXPECT_TRUE(host->Table().empty());

    ENTITY* back = SavedAndRestoredModel(body);
    ASSERT_NE(back, nullptr);
    // The attribute still comes back with the model, but its three values do not: they are a
    // default tag, 0 and 0.0 instead of (2, 1, 4), 7 and 2.5. Code that finds a mark after a
    // restore cannot rely on its contents.
    const TQxEmbossImprintTagAttrib* restored = TQxEmbossImprintTagAttrib::FindOn(TQxListed<FACE>(back, api_get_faces)[0]);
    EXPECT_TRUE(restored != nullptr && restored->GetGenTag() == KRVTQxGenTag() && restored->GetWord() == 0u &&
                restored->GetValue() == 0.0);
    back->lose();
}
