/*
 * Checks the name tags left by face edits, such as delete, move, replace, mold and extend-surface,
 * along with the stitch, reversed-face and gap-weld tags. A table of rows drives the behaviour the
 * family shares, and the other tests pin down what differs between classes: what counts as equal,
 * what enters the digest, which tag survives a merge and how fields are stored. Model changes that
 * must be undoable run inside Step, so api_undo can take them back one step at a time, and
 * Mismatch is asked afterwards whether the naming table still follows. Several tests switch the
 * answers of the installed host, which is global state, to choose the merge policy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "attributes/FaceEditTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "attributes/WeldTagAttrib.h"
#include "name/TagUtil.h"
#include "tests/attributes/AttribTestValues.h"
#include "tests/attributes/FaceModTestRows.h"
#include "tests/attributes/StreamFixture.h"

namespace {

using attrib_test::Id;
using facemod_test::Row;
using Names = TQxMoldTagAttrib::NameSet;

KRVTQxEmbeddedName N(std::uint32_t c) { return KRVTQxEmbeddedName(c); }
// Keeps the given order and any repeats, which matters because the extend-surface tags keep both
// in their lists.
KRVTQxEmbeddedNameVec Vec(std::initializer_list<std::uint32_t> cookies) {
    KRVTQxEmbeddedNameVec v;
    for (std::uint32_t c : cookies) v.push_back(N(c));
    return v;
}

// Adds the names one at a time after construction. The names given as faces are read back through
// GetTerminals.
TQxExtendSurfTagAttrib* Extend(ENTITY* o, const KRVTQxFeatureIdentifier& id, KRVTQxEmbeddedNameVec vertices,
                               KRVTQxEmbeddedNameVec edges = {}, KRVTQxEmbeddedNameVec faces = {}) {
    auto* tag = new TQxExtendSurfTagAttrib(o, id);
    for (KRVTQxEmbeddedName n : vertices) tag->AddVertexProgen(n);
    for (KRVTQxEmbeddedName n : edges) tag->AddEdgeProgen(n);
    for (KRVTQxEmbeddedName n : faces) tag->AddFaceProgen(n);
    return tag;
}

class FaceEditTags : public facemod_test::FaceModFamily {};
using facemod_test::Place;

// Without the service's order operators, so that identifiers decide.
class NoOrderHost : public TQxRecordingHost {
public:
    // Returning null withdraws the operator, so the merge falls back to comparing the feature
    // identifiers themselves.
    TQxFaceOrderOperator* GetFaceMergeFaceOrderOperator() override { return nullptr; }
};

} // namespace

TEST_F(FaceEditTags, FamilyTable) {
    // Each row makes a tag and a second one that differs from it in a single respect. For the
    // mod-face row that is the class alone, since the identifier is the same. The integer lists
    // show what enters the digest: the mold row has identifier 5, type 1, primary names 4 and 6
    // and secondary name 2, while the extend-surface row stops after the identifier and the
    // delete-face row leaves out its entity name.
    const std::vector<Row> rows = {
        {"delete face", [](ENTITY* o) { return new TQxDelFaceTagAttrib(o, Id(5), N(7)); },
         [](ENTITY* o) { return new TQxDelFaceTagAttrib(o, Id(5), N(8)); }, 48, "TQx_delete_face_tag", true, false,
         false, 7, {0, 5}, true},
        {"mod face", [](ENTITY* o) { return new TQxModFaceTagAttrib(o, Id(5)); },
         [](ENTITY* o) { return new TQxMoveFaceTagAttrib(o, Id(5)); }, 49, "TQx_mod_face_tag", true, false, false, -1,
         {29, 5}, false},
        {"move face", [](ENTITY* o) { return new TQxMoveFaceTagAttrib(o, Id(5)); },
         [](ENTITY* o) { return new TQxMoveFaceTagAttrib(o, Id(6)); }, 22, "TQx_move_face_tag", true, false, false, -1,
         {30, 5}, true},
        {"replace face", [](ENTITY* o) { return new TQxReplaceFaceTagAttrib(o, Id(5), 4); },
         [](ENTITY* o) { return new TQxReplaceFaceTagAttrib(o, Id(5), 3); }, 19, "TQx_replace_face_tag", true, false,
         false, -1, {32, 5, 4, 0}, false},
        {"mold", [](ENTITY* o) { return new TQxMoldTagAttrib(o, Id(5), 1, {N(4), N(6)}, {N(2)}); },
         [](ENTITY* o) { return new TQxMoldTagAttrib(o, Id(5), 1, {N(4)}, {N(2)}); }, 54, "TQx_mold_tag", true, false,
         false, 1, {44, 5, 1, 4, 6, 2}, false},
        {"extend surface", [](ENTITY* o) -> TQxNameTagAttrib* { return Extend(o, Id(5), Vec({3, 3, 8}), Vec({1})); },
         [](ENTITY* o) -> TQxNameTagAttrib* { return Extend(o, Id(5), Vec({3}), Vec({1})); }, 51,
         "TQx_extend_surf_tag", false, true, true, -1, {14, 5}, false},
    };
    RunRows(rows);
}

TEST_F(FaceEditTags, EqualityDigestAndCopyRules) {
    const auto faces = Of(api_get_faces);
    // Delete-face tags: nested names are not compared, the entity name is not digested.
    auto* d1 = new TQxDelFaceTagAttrib(faces[0], Id(5), N(7));
    auto* d2 = new TQxDelFaceTagAttrib(faces[1], Id(5), N(7));
    // The owner of this tag is another tag, which makes it a nested name. IsEqual passes over it,
    // but IsEqualUpTo with the full limit takes it into account.
    new TQxModFaceTagAttrib(d1, Id(3));
    EXPECT_TRUE(d1->IsEqual(d2));
    EXPECT_FALSE(d1->IsEqualUpTo(d2, 0xFFFFFFFFu));
    auto* d3 = new TQxDelFaceTagAttrib(faces[2], Id(5), N(9));
    std::vector<std::uint32_t> a, b;
    d2->AppendDigestValues(a, 0xFFFFFFFFu);
    d3->AppendDigestValues(b, 0xFFFFFFFFu);
    EXPECT_EQ(a, b);
    // AppendDigestValues adds to the vector it is given, so the earlier values must be cleared
    // first.
    a.clear();
    d1->AppendDigestValues(a, 0xFFFFFFFFu);  // the default digest takes nested names
    // The values 0 and 5 come from the delete-face tag and 29 and 3 from the nested mod-face tag.
    // The entity name 7 is absent.
    EXPECT_EQ(a, (std::vector<std::uint32_t>{0, 5, 29, 3}));

    // Extend-surface lists compare as sets.
    auto* e1 = Extend(faces[5], Id(5), Vec({3, 3, 8}));
    auto* e2 = Extend(faces[5], Id(5), Vec({8, 3}));
    // Both lists reduce to the set of 3 and 8, so order and the repeated 3 make no difference. The
    // list {8} lacks the 3 and is therefore unequal.
    EXPECT_TRUE(e1->IsEqual(e2));
    EXPECT_TRUE(e2->IsEqualUpTo(e1, 1));
    auto* e3 = Extend(faces[5], Id(5), Vec({8}));
    EXPECT_FALSE(e1->IsEqual(e3));
    std::unique_ptr<KRVTQxExtendSurfProgenitorData> data(static_cast<KRVTQxExtendSurfProgenitorData*>(e1->CreateProgenitorData()));
    // Equality ignores repeats and order, but the progenitor data still receives the list exactly
    // as it was added.
    EXPECT_EQ(data->GetProgenitor().GetVertices(), Vec({3, 3, 8}));
}

// The encoded form of stream integers, to find a record's fields in a saved model.
static std::vector<unsigned char> Encoded(std::initializer_list<int> values) {
    // A stream with nothing written yields just its header, so its length tells how many bytes to
    // drop from the front. What remains can be searched for inside a larger saved stream.
    KRV::save_stream empty, out;
    for (int v : values) out.put_int(KRV::value_kind::int_value, v);
    std::vector<unsigned char> bytes = out.take_bytes();
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(empty.take_bytes().size()));  // the stream header
    return bytes;
}

// Only a stored record gives a replace-face tag a face count; its duplicate counts from 0,
// and the two are then different names.
TEST_F(FaceEditTags, ReplaceFaceDuplicateStartsItsCountAgain) {
    // An unusual value, so that the byte search finds this tag's record and not some other
    // integer. It also fits a positive int, as the stream calls require.
    const std::uint32_t workplane = 0x5A5A5A5;
    Step([&] { new TQxReplaceFaceTagAttrib(Of(api_get_faces)[0], Id(5), workplane); });
    ENTITY_LIST list;
    list.add(bodies[0]);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list(list, bytes).ok());
    // The pattern is the workplane followed by a face count of 0. The replacement differs only in
    // the count and has the same length, so it can be copied over in place without moving later
    // bytes.
    const std::vector<unsigned char> from = Encoded({static_cast<int>(workplane), 0});
    const std::vector<unsigned char> to = Encoded({static_cast<int>(workplane), 3});
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list(bytes.data(), bytes.size(), back, stream).ok());
    bodies.push_back(back[0]);
    const auto backFaces = TQxListed<FACE>(back[0], api_get_faces);  // in the saved order
    auto* restored = TQxReplaceFaceTagAttrib::FindOn(backFaces[0]);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetFaceCount(), 3u);
    TQxReplaceFaceTagAttrib* dup = nullptr;
    // The duplicate goes to another face of the same restored body. It keeps the workplane but
    // starts with count 0 against the original's 3, which is enough to make the two unequal.
    Step([&] { dup = static_cast<TQxReplaceFaceTagAttrib*>(restored->CopyNameToEntity(backFaces[1])); });
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->GetFaceCount(), 0u);
    EXPECT_EQ(dup->GetWorkplaneIdentifier(), workplane);
    EXPECT_FALSE(dup->IsEqual(restored));
    EXPECT_FALSE(restored->IsEqualUpTo(dup, 0));
    EXPECT_TRUE(restored->IsEqualUpTo(restored, 1));  // the limit is not used
    std::unique_ptr<KRVTQxReplaceFaceProgenitorData> data(
        static_cast<KRVTQxReplaceFaceProgenitorData*>(restored->CreateProgenitorData()));
    EXPECT_EQ(data->GetFaceCount(), 3u);
    EXPECT_EQ(Mismatch(), "");
}

// The order looks at the entity name and not at the feature: the tags of Id(5) and Id(6) that both
// name 7 are equivalent, so neither is less than the other. Sorting with Less relies on exactly
// this, and an answer of true in both directions would break it.
TEST_F(FaceEditTags, DeleteFaceLessIsAStrictWeakOrder) {
    const auto faces = Of(api_get_faces);
    auto* d7 = new TQxDelFaceTagAttrib(faces[0], Id(5), N(7));
    auto* d7b = new TQxDelFaceTagAttrib(faces[1], Id(6), N(7));
    auto* d9 = new TQxDelFaceTagAttrib(faces[2], Id(5), N(9));
    auto* mod = new TQxModFaceTagAttrib(faces[3], Id(5));
    struct Case {
        TQxDelFaceTagAttrib* a;
        TQxNameTagAttrib* b;
        bool less;
    };
    const Case cases[] = {
        {d7, d7, false},   // irreflexive
        {d7, d7b, false},  // equal names are equivalent
        {d7b, d7, false},
        {d7, d9, true},
        {d9, d7, false},
        {d7, mod, true},   // before any other class
    };
    for (const Case& c : cases) EXPECT_EQ(c.a->Less(c.b), c.less);
}

TEST_F(FaceEditTags, StoredLayouts) {
    struct NameCase {
        int version;
        std::vector<int> stored;  // legacy: the cookie and one more word with the recording host
    };
    // Version 18 is the first to store the name as a single integer. At 17 the extra word must be
    // consumed too, or later fields would be read from the wrong place.
    for (const NameCase& c : {NameCase{18, {7}}, NameCase{17, {7, 0}}}) {
        TQxDelFaceTagFields f;
        EXPECT_TRUE(RestoreFrom(f, c.stored, c.version)) << c.version;
        EXPECT_EQ(f.m_name, N(7));
    }

    TQxMoldTagFields mold;
    mold.m_moldType = 2;
    mold.m_primary = {N(4), N(6)};
    mold.m_secondary = {N(1)};
    // The type 2, then the count 2 with names 4 and 6, then the count 1 with name 1.
    const std::vector<int> moldInts{2, 2, 4, 6, 1, 1};
    EXPECT_EQ(SavedInts(mold), moldInts);
    TQxMoldTagFields moldBack;
    EXPECT_TRUE(RestoreFrom(moldBack, moldInts, 5));  // no version gate
    EXPECT_TRUE(moldBack == mold);
    TQxMoldTagFields moldNone;
    // A negative count is taken as an empty list, and the following 0 is then read as the count of
    // the secondary names.
    EXPECT_TRUE(RestoreFrom(moldNone, {2, -1, 0}, 38));
    EXPECT_TRUE(moldNone.m_primary.empty());

    TQxExtendSurfTagFields ext;
    ext.m_id.SetData(Vec({3, 3}), Vec({}), Vec({2}));
    // Three counted lists in the order vertices, edges, terminals: 2 with 3 and 3, then 0, then 1
    // with 2. The repeated 3 is stored twice.
    const std::vector<int> extInts{2, 3, 3, 0, 1, 2};
    EXPECT_EQ(SavedInts(ext), extInts);
    TQxExtendSurfTagFields extBack;
    EXPECT_TRUE(RestoreFrom(extBack, extInts, 3));  // names are one integer in every layout
    EXPECT_EQ(extBack.m_id.GetVertices(), Vec({3, 3}));
    EXPECT_EQ(extBack.m_id.GetTerminals(), Vec({2}));

    // A count past the stream fails the restore instead of sizing anything.
    TQxMoldTagFields corruptMold;
    EXPECT_ANY_THROW(RestoreFrom(corruptMold, {2, 0x7FFFFFFF, 4}, 38));
    TQxExtendSurfTagFields corruptExt;
    // The vertex list here is valid, one name 3, so it is the edge count that fails. The later
    // lists are thus checked as well as the first.
    EXPECT_ANY_THROW(RestoreFrom(corruptExt, {1, 3, 0x7FFFFFFF, 4}, 38));
}

// For two typed tags with primary names the answer follows the tags, so swapping the two sides
// swaps it. An empty primary set on either side gives eSelectOther whichever tag is asked. A tag
// of type 0 gives way to a typed one even though its name 1 is lower than 9.
TEST_F(FaceEditTags, MoldSelect) {
    const auto faces = Of(api_get_faces);
    struct Case {
        std::uint32_t typeA;
        Names primaryA;
        std::uint32_t typeB;
        Names primaryB;
        std::uint32_t want;
    };
    const Case cases[] = {
        {1, {N(4), N(6)}, 2, {N(5)}, KRVTQxMergeSelector::eSelectThis},
        {2, {N(5)}, 1, {N(4), N(6)}, KRVTQxMergeSelector::eSelectOther},
        {1, {}, 2, {N(5)}, KRVTQxMergeSelector::eSelectOther},
        {1, {N(4)}, 2, {}, KRVTQxMergeSelector::eSelectOther},
        {1, {N(9)}, 0, {N(1)}, KRVTQxMergeSelector::eSelectThis},  // typed before untyped
        {0, {N(1)}, 1, {N(9)}, KRVTQxMergeSelector::eSelectOther},
    };
    for (const Case& c : cases) {
        auto* a = new TQxMoldTagAttrib(faces[0], Id(5), c.typeA, c.primaryA, {});
        auto* b = new TQxMoldTagAttrib(faces[1], Id(5), c.typeB, c.primaryB, {});
        EXPECT_EQ(a->Select(b), c.want) << c.typeA << " " << c.typeB;
        // Both tags are removed so that the next row finds no mold tag from this one on its faces.
        a->lose();
        b->lose();
    }
    auto* mold = new TQxMoldTagAttrib(faces[0], Id(5), 1, {N(4)}, {});
    auto* del = new TQxDelFaceTagAttrib(faces[1], Id(5), N(4));
    // A mold tag decides only against another mold tag here; the delete-face tag with the same
    // identifier and name leaves the choice open.
    EXPECT_EQ(mold->Select(del), KRVTQxMergeSelector::eUndecided);
}

TEST_F(FaceEditTags, ExtendSurfaceAppendsAndUndo) {
    const auto edges = Of(api_get_edges);
    TQxExtendSurfTagAttrib* into = nullptr;
    TQxExtendSurfTagAttrib* from = nullptr;
    Step([&] {
        into = Extend(edges[0], Id(5), Vec({1}));
        from = Extend(edges[1], Id(5), Vec({1}), {}, Vec({2, 2}));
    });
    // Appending does not remove duplicates: {1} and {1} become {1, 1}, and the two terminals named
    // 2 arrive as two.
    Step([&] { into->AppendProgenitors(*from); });
    EXPECT_EQ(into->GetProgenitor().GetVertices(), Vec({1, 1}));
    EXPECT_EQ(into->GetProgenitor().GetTerminals(), Vec({2, 2}));
    // The source and the target are the same lists here, so the append must read only the names
    // present at the start. Otherwise it would follow its own additions or read from storage that
    // has moved.
    Step([&] { into->AppendProgenitors(*into); });  // with itself: each list doubles
    EXPECT_EQ(into->GetProgenitor().GetVertices(), Vec({1, 1, 1, 1}));
    // Takes back both appends but not the step that made the tags, so the pointers stay valid and
    // the vertex list is {1} again.
    ASSERT_TRUE(api_undo(2, stream).ok());
    EXPECT_EQ(into->GetProgenitor().GetVertices(), Vec({1}));
    EXPECT_TRUE(into->GetProgenitor().GetTerminals().empty());
    Step([&] { into->AddEdgeProgen(N(6)); });
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_TRUE(into->GetProgenitor().GetEdges().empty());
    EXPECT_EQ(Mismatch(), "");
}

// The extend-surface rows of the edge and vertex merge policy.
TEST_F(FaceEditTags, ExtendSurfaceMergeDecisionTable) {
    host->SetAnswer("MergeByExtendSurfaceTags", true);
    // Id(2) is deliberately placed before Id(1), against their numeric order, so the rows that use
    // the operator can only pass if this order is followed rather than the identifiers' own.
    host->SetFeatureOrder({Id(2), Id(1), Id({1, 2}), Id(3)});
    struct Case {
        const char* what;
        bool extendO, extendX;  // O's and X's first name is an extend-surface tag (else a plain one)
        KRVTQxFeatureIdentifier idO, idX;
        bool ownerDeleted, withOrder;
        const char* wantO;
        const char* wantX;
    };
    // wantO and wantX say where each of the two tags is after the merge, by entity or as lost.
    // With only one extend-surface tag, the edge holding it loses its name to the other. When both
    // have one, the same feature joins the names and different features are settled by order. The
    // ownerDeleted flag changes the result in the two rows where neither tag is an extend-surface
    // one.
    const Case cases[] = {
        {"no E_O, E_X", false, true, Id(1), Id(1), false, true, "O", "lost"},
        {"neither, owner goes", false, false, Id(1), Id(1), true, true, "O", "lost"},
        {"neither, owner stays", false, false, Id(1), Id(1), false, true, "lost", "X"},
        {"E_O only", true, false, Id(1), Id(1), false, true, "lost", "X"},
        {"one feature", true, true, Id(1), Id(1), false, true, "O", "lost"},
        {"feature order: O first", true, true, Id(2), Id(1), false, true, "O", "lost"},
        {"feature order: X first", true, true, Id(1), Id(2), false, true, "lost", "X"},
        {"no operator, lexicographic: O first", true, true, Id({1, 2}), Id(3), false, false, "O", "lost"},
        {"no operator, lexicographic: X first", true, true, Id(3), Id({1, 2}), false, false, "lost", "X"},
    };
    NoOrderHost* noOrder = new NoOrderHost;
    noOrder->SetAnswer("MergeByExtendSurfaceTags", true);
    for (const Case& c : cases) {
        // The host is chosen anew for each row, because the callbacks are global and the previous
        // row may have installed the other one.
        TagUtil::set_tag_callbacks(c.withOrder ? static_cast<TQxRecordingHost*>(host) : noOrder);
        // A new block for each row keeps the tags and merge results of one row away from the next.
        BODY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
        const std::vector<ENTITY*> blockEdges = TQxListed(block, api_get_edges);
        ENTITY* o = blockEdges[0];
        ENTITY* x = blockEdges[1];
        // The two branches create different classes, so one is cast to the common base to give the
        // conditional expression a single type.
        TQxNameTagAttrib* self = c.extendO ? static_cast<TQxNameTagAttrib*>(Extend(o, c.idO, Vec({1})))
                                           : new TQxDelFaceTagAttrib(o, c.idO, N(1));
        TQxNameTagAttrib* other = c.extendX ? static_cast<TQxNameTagAttrib*>(Extend(x, c.idX, Vec({2})))
                                            : new TQxDelFaceTagAttrib(x, c.idX, N(2));
        self->merge_owner(x, c.ownerDeleted);
        EXPECT_EQ(Place(self, o, x), c.wantO) << c.what;
        EXPECT_EQ(Place(other, o, x), c.wantX) << c.what;
        if (c.extendO && c.extendX && c.idO == c.idX) {
            // The surviving tag keeps its own name 1 first and takes the other tag's name 2 after
            // it.
            EXPECT_EQ(static_cast<TQxExtendSurfTagAttrib*>(self)->GetProgenitor().GetVertices(), Vec({1, 2}));
        }
        block->lose();
    }
    // The shared host must be installed again before the local one is deleted, or the global
    // callbacks would point to freed memory.
    TagUtil::set_tag_callbacks(host);
    delete noOrder;
}

// Undoing the merge of two edges with extend-surface tags of one feature gives the
// survivor's tag its own names back.
TEST_F(FaceEditTags, UndoOfAnExtendSurfaceMerge) {
    host->SetAnswer("MergeByExtendSurfaceTags", true);
    auto* survivor = static_cast<EDGE*>(Of(api_get_edges)[0]);
    TQxExtendSurfTagAttrib* kept = nullptr;
    Step([&] { kept = Extend(survivor, Id(5), Vec({1}), Vec({4})); });
    // The new edge carries a copy of the tag, so it starts with vertex 1 and edge 4. The next step
    // adds vertex 2 and face 7 to the copy alone, which makes the two tags differ before the
    // merge.
    EDGE* deleted = SplitInHalf(survivor);
    auto* gone = TQxExtendSurfTagAttrib::FindOn(deleted);  // the piece's copy
    ASSERT_NE(gone, nullptr);
    Step([&] {
        gone->AddVertexProgen(N(2));
        gone->AddFaceProgen(N(7));
    });
    Step([&] { ASSERT_TRUE(api_merge_edges(survivor, deleted).ok()); });
    // The merged tag is off the model but can still be inspected, because the history keeps it for
    // the undo. Undoing the merge puts the same object back on its edge.
    ASSERT_EQ(gone->owner(), nullptr);
    // The piece's copy repeats the survivor's names; repeats are kept.
    EXPECT_EQ(kept->GetProgenitor().GetVertices(), Vec({1, 1, 2}));
    EXPECT_EQ(kept->GetProgenitor().GetEdges(), Vec({4, 4}));
    EXPECT_EQ(kept->GetProgenitor().GetTerminals(), Vec({7}));
    EXPECT_EQ(Mismatch(), "");
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(kept->GetProgenitor().GetVertices(), Vec({1}));
    EXPECT_EQ(kept->GetProgenitor().GetEdges(), Vec({4}));
    EXPECT_TRUE(kept->GetProgenitor().GetTerminals().empty());
    EXPECT_EQ(gone->owner(), deleted);
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(FaceEditTags, StitchTagFollowsSplitsAndCopiesAndGoesOnMerge) {
    const auto edges = Of(api_get_edges);
    auto* edge = static_cast<EDGE*>(edges[0]);
    TQxStitchTagAttrib* stitch = nullptr;
    Step([&] { stitch = new TQxStitchTagAttrib(edge, Id(5)); });
    EDGE* piece = SplitInHalf(edge);
    TQxStitchTagAttrib* follower = TQxStitchTagAttrib::FindOn(piece);
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->GetFeatureIdentifier() == Id(5));
    EXPECT_EQ(TQxStitchTagAttrib::FindOn(edge), stitch);
    // The stitch tag follows the split without an entry in the host's table, so it does not act as
    // a name there.
    EXPECT_TRUE(host->Table().empty());

    stitch->copy_owner(edges[2]);
    ASSERT_NE(TQxStitchTagAttrib::FindOn(edges[2]), nullptr);
    Step([&] { api_merge_edges(edge, piece); });
    // The merge takes the tag off the surviving edge too, although both halves carried the same
    // feature. Undo brings back the original object, not a new one.
    EXPECT_EQ(TQxStitchTagAttrib::FindOn(edge), nullptr);
    ASSERT_TRUE(api_undo(1, stream).ok());
    EXPECT_EQ(TQxStitchTagAttrib::FindOn(edge), stitch);
    EXPECT_EQ(Mismatch(), "");
}

// What the builders write into a tag after making it: the field shows the write, undo
// gives back what the tag was made with, and the table follows both.
TEST_F(FaceEditTags, BuilderWritesAreUndone) {
    using Words = std::vector<std::uint32_t>;
    // Reduces a list of names to plain numbers so that every row can compare the same type of
    // value.
    auto cookies = [](const KRVTQxEmbeddedNameVec& names) {
        Words w;
        for (const KRVTQxEmbeddedName& n : names) w.push_back(n.NameCookie());
        return w;
    };
    const auto faces = Of(api_get_faces);
    TQxReplaceFaceTagAttrib* replace = nullptr;
    TQxReversedFaceTagAttrib* reversed = nullptr;
    TQxGapWeldTagAttrib* gap = nullptr;
    // The tags are made in a step of their own. Undoing a later write therefore stops at the state
    // they were made with and does not remove them.
    Step([&] {
        replace = new TQxReplaceFaceTagAttrib(faces[0], Id(5), 4);
        reversed = new TQxReversedFaceTagAttrib(faces[1], Id(5), true);
        gap = new TQxGapWeldTagAttrib(faces[2], Id(5), {{N(3), KRVTQxOrderCountData(0, 0)}}, Vec({4}),
                                      {{N(5), KRVTQxOrderCountData(0, 0)}}, Vec({6}), 0, 1);
    });
    // The functions capture the tag pointers by reference, so write and read work on the tags made
    // above when the loop calls them. The member written holds what read must return after the
    // write.
    const struct {
        const char* what;
        std::function<void()> write;
        std::function<Words()> read;
        Words written;
    } cases[] = {
        {"face count", [&] { replace->SetFaceCount(3); }, [&] { return Words{replace->GetFaceCount()}; }, {3}},
        {"reversed", [&] { reversed->SetReversed(!reversed->IsReversed()); },
         [&] { return Words{reversed->IsReversed() ? 1u : 0u}; }, {0}},
        {"first side-1 edge order count", [&] { EXPECT_TRUE(gap->SetFirstEdgeOrderCount_1(KRVTQxOrderCountData(2, 3))); },
         [&] {
             const KRVTQxOrderCountData& oc = gap->GetEdgeNames_1().front().OrderCountData();
             return Words{static_cast<std::uint32_t>(oc.Order()), static_cast<std::uint32_t>(oc.Count())};
         },
         {2, 3}},
        {"side-1 face names", [&] { gap->SetFaceNames_1(Vec({7, 8})); }, [&] { return cookies(gap->GetFaceNames_1()); },
         {7, 8}},
        {"side-2 face names", [&] { gap->SetFaceNames_2(Vec({0})); }, [&] { return cookies(gap->GetFaceNames_2()); }, {0}},
        {"face cyclic", [&] { gap->SetFaceCyclicFlag(1); }, [&] { return Words{gap->GetFaceCyclicFlag()}; }, {1}},
    };
    for (const auto& c : cases) {
        // The starting value is read from the tag instead of being listed in the table. Each row
        // undoes its own step at the end, so rows that share a tag do not see each other's writes.
        const Words asMade = c.read();
        Step(c.write);
        EXPECT_EQ(c.read(), c.written) << c.what;
        EXPECT_EQ(Mismatch(), "") << c.what;
        ASSERT_TRUE(api_undo(1, stream).ok()) << c.what;
        EXPECT_EQ(c.read(), asMade) << c.what;
        EXPECT_EQ(Mismatch(), "") << c.what;
    }

    // No first side-1 edge name to write to: nothing changes.
    auto* bare = new TQxGapWeldTagAttrib(faces[3], Id(5), {}, Vec({4}), {}, Vec({6}), 0, 1);
    // The call writes to the first entry of the side-1 edge list. Without an entry it returns
    // false and adds none, so a caller must check the result to know whether the count was stored.
    EXPECT_FALSE(bare->SetFirstEdgeOrderCount_1(KRVTQxOrderCountData(2, 3)));
    EXPECT_TRUE(bare->GetEdgeNames_1().empty());
}

// A builder's sets in the names' own order make the tag the library's sets make.
TEST_F(FaceEditTags, MoldTagFromSetsInTheNamesOwnOrder) {
    using StdNames = std::set<KRVTQxEmbeddedName>;
    const auto faces = Of(api_get_faces);
    TQxMoldTagAttrib* fromStd = nullptr;
    TQxMoldTagAttrib* fromNames = nullptr;
    TQxMoldTagAttrib* empty = nullptr;
    Step([&] {
        // The names are given as 6 and 4 here and as 4 and 6 for the other tag. Both must end with
        // the same primary set and compare equal, even though they sit on different faces.
        fromStd = new TQxMoldTagAttrib(faces[0], Id(5), 2, StdNames{N(6), N(4)}, StdNames{N(2)});
        fromNames = new TQxMoldTagAttrib(faces[1], Id(5), 2, Names{N(4), N(6)}, Names{N(2)});
        empty = new TQxMoldTagAttrib(faces[2], Id(6), 1, StdNames(), StdNames());
    });
    EXPECT_EQ(fromStd->GetPrimary(), (Names{N(4), N(6)}));
    EXPECT_EQ(fromStd->GetSecondary(), Names{N(2)});
    EXPECT_TRUE(fromStd->IsEqual(fromNames));
    // Empty sets are accepted and stay empty.
    EXPECT_TRUE(empty->GetPrimary().empty() && empty->GetSecondary().empty());
    EXPECT_EQ(Mismatch(), "");
}
