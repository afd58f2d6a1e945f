/*
 * Puts tags for face changes such as blend, vent, thicken and move on faces, edges and other
 * names, and tests the views that read, create, find and change them. A tag can hang directly on
 * an entity or on a name tag that is itself on a face, and the searches differ in which of the two
 * they look at. Kernel errors are injected to show that a failed call leaves the earlier state,
 * and history tests do the same for undo. Each test ends by asking the fixture's Mismatch for
 * differences and expects none.
 */
#include <string>

#include "access/FaceModViews.h"
#include "access/krvtq_NameUtil.h"
#include "tests/access/HistoryViewsFixture.h"

namespace {

KRVTQxEmbeddedName N(std::uint32_t c) { return KRVTQxEmbeddedName(c); }

class FaceModViews : public HistoryViewsTest {};

} // namespace

// A view made from a general name keeps it only for a name of its kind; the extend-surface
// and local-face-modifier views test the type, so a tag of another level is never read.
TEST_F(FaceModViews, ViewsKeepOnlyTheirOwnTags) {
    // Six tags share faces[0] on purpose: a finder that took the first tag it met, without testing
    // the type, would return the wrong one.
    auto* blend = new TQxBlendTagAttrib(faces[0], Id({1}), KRVTQxBlendProgenitorId());
    auto* vent = new TQxVentTagAttrib(faces[0], Id({1}), N(2));
    auto* reversed = new TQxReversedFaceTagAttrib(faces[0], Id({1}), true);
    auto* thicken = new TQxThickenTagAttrib(faces[0], Id({1}), N(2), {}, 1.0, false, false, {}, 0, false);
    auto* move = new TQxMoveFaceTagAttrib(faces[0], Id({1}));
    auto* corner = new TQxLocalFaceModifierForCornerTagAttrib(faces[0], Id({1}), 3);
    auto* extend = new TQxExtendSurfTagAttrib(edges[0], Id({1}));
    auto* lfm = new TQxLocalFaceModifierTagAttrib(faces[1], Id({1}));
    auto* plain = new TQxNameTagAttrib(faces[1], Id({1}));
    auto* stitch = new TQxStitchTagAttrib(edges[1], Id({1}));
    // The stitch tag is left out because it cannot be held as a TQxNameTagAttrib pointer; it gets
    // its own checks after the loop.
    TQxNameTagAttrib* names[] = {blend, vent, reversed, thicken, move, corner, extend, lfm, plain};
    for (TQxNameTagAttrib* n : names) {
        const std::string what = n->type_name();
        // Each line tests both directions: the view holds its own kind and is empty for the other
        // names. For vent, the vent view alone is filled; for plain, every view in the loop is
        // empty.
        EXPECT_EQ(!KRVTQxBlendTagAttrib_xs(n).IsNULL(), n == blend) << what;
        EXPECT_EQ(!KRVTQxVentTagAttrib_xs(n).IsNULL(), n == vent) << what;
        EXPECT_EQ(!KRVTQxReversedFaceTagAttrib_xs(n).IsNULL(), n == reversed) << what;
        EXPECT_EQ(!KRVTQxThickenTagAttrib_xs(n).IsNULL(), n == thicken) << what;
        EXPECT_EQ(!KRVTQxMoveFaceTagAttrib_xs(n).IsNULL(), n == move) << what;
        EXPECT_EQ(!KRVTQxLocalFaceModifierForCornerTagAttrib_xs(n).IsNULL(), n == corner) << what;
        EXPECT_EQ(!KRVTQxExtendSurfTagAttrib_xs(n).IsNULL(), n == extend) << what;
        EXPECT_EQ(!KRVTQxLocalFaceModifierTagAttrib_xs(n).IsNULL(), n == lfm) << what;
        EXPECT_TRUE(KRVTQxStitchTagAttrib_xs(n).IsNULL()) << what;
    }
    EXPECT_FALSE(KRVTQxStitchTagAttrib_xs(stitch).IsNULL());
    // A stitch tag is not a name tag: the extend-surface view is empty from every constructor.
    EXPECT_TRUE(KRVTQxExtendSurfTagAttrib_xs(static_cast<ENTITY*>(stitch)).IsNULL());
    EXPECT_TRUE(KRVTQxExtendSurfTagAttrib_xs(reinterpret_cast<TQxExtendSurfTagAttrib*>(stitch)).IsNULL());
    EXPECT_TRUE(KRVTQxExtendSurfTagAttrib_xs(static_cast<ENTITY*>(nullptr)).IsNULL());
    EXPECT_TRUE(KRVTQxLocalFaceModifierTagAttrib_xs().IsNULL());
    EXPECT_TRUE(KRVTQxStitchTagAttrib_xs().IsNULL());

    EXPECT_EQ(KRVTQxBlendTagAttrib_xs::FindBlendTagAttrib(faces[0]), blend);
    EXPECT_EQ(KRVTQxBlendTagAttrib_xs::FindLeafBlendTagAttrib(faces[0]), blend);
    EXPECT_TRUE(KRVTQxBlendTagAttrib_xs(blend).GetProgenitor() == blend->GetProgenitor());
    EXPECT_EQ(KRVTQxVentTagAttrib_xs::FindVentTagAttrib(faces[0]), vent);
    EXPECT_EQ(KRVTQxThickenTagAttrib_xs::FindLeafThickenTagAttrib(faces[0]), thicken);
    EXPECT_EQ(KRVTQxExtendSurfTagAttrib_xs::FindExtendSurfAttrib(edges[0]), extend);
    EXPECT_EQ(KRVTQxLocalFaceModifierForCornerTagAttrib_xs::FindLeafAttrib(faces[0]), corner);
    EXPECT_EQ(KRVTQxLocalFaceModifierForCornerTagAttrib_xs(corner).GetModifierFlag(), 3);
    EXPECT_EQ(KRVTQxLocalFaceModifierTagAttrib_xs::ConvertToLocalFaceModifierTagAttrib(lfm), lfm);
    EXPECT_EQ(KRVTQxLocalFaceModifierTagAttrib_xs::ConvertToLocalFaceModifierTagAttrib(plain), nullptr);
    EXPECT_TRUE(KRVTQxLocalFaceModifierTagAttrib_xs::IsLocalFaceModifierTagAttrib(static_cast<ATTRIB*>(lfm)));
    // The face does carry such a tag, but the question is about the object passed in, and a face
    // is not a tag.
    EXPECT_FALSE(KRVTQxLocalFaceModifierTagAttrib_xs::IsLocalFaceModifierTagAttrib(static_cast<ENTITY*>(faces[1])));
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(FaceModViews, CreatorsAndSearchesOnNames) {
    auto* vent = KRVTQxVentTagAttrib_xs::CreateVentTagAttrib(faces[0], Id({2}), N(4));
    ASSERT_NE(vent, nullptr);
    EXPECT_EQ(vent->GetEdgeName(), N(4));
    auto* reversed = KRVTQxReversedFaceTagAttrib_xs::CreateReversedFaceTagAttrib(faces[1], Id({2}), true);
    ASSERT_NE(reversed, nullptr);
    EXPECT_TRUE(reversed->IsReversed());
    auto* move = KRVTQxMoveFaceTagAttrib_xs::CreateMoveFaceTagAttrib(faces[2], Id({2}));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(KRVTQxVentTagAttrib_xs::CreateVentTagAttrib(nullptr, Id({2}), N(4)), nullptr);
    EXPECT_EQ(KRVTQxReversedFaceTagAttrib_xs::CreateReversedFaceTagAttrib(nullptr, Id({2}), true), nullptr);
    EXPECT_EQ(KRVTQxMoveFaceTagAttrib_xs::CreateMoveFaceTagAttrib(nullptr, Id({2})), nullptr);
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KRVTQxMoveFaceTagAttrib_xs::CreateMoveFaceTagAttrib(faces[3], Id({2})), nullptr);
    // The failed creator leaves no half-made tag on the face.
    EXPECT_EQ(AttribCount(faces[3]), 0);

    // The import-ovrin view: its creator, finders and the progenitor it reads.
    using Ovrin = KRVTQxImportOvrinTagAttrib_xs;
    const KRVTQxImportOvrinProgenitorId progenitor(KRVTQxImportOvrinPrimaryData(KRVTQxGUID(7u), {}), 3);
    EXPECT_EQ(Ovrin::CreateImportOvrinTagAttrib(nullptr, Id({2}), progenitor), nullptr);
    TQxImportOvrinTagAttrib* imported = Ovrin::CreateImportOvrinTagAttrib(faces[4], Id({2}), progenitor);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(Ovrin::FindImportOvrinTagAttrib(faces[4]), imported);
    EXPECT_EQ(Ovrin::FindLeafImportOvrinTagAttrib(faces[4]), imported);
    EXPECT_TRUE(Ovrin(imported).GetProgenitor() == progenitor);
    // The vent tag is passed as a general name, so the view has to find out by itself that it is
    // no import-ovrin tag.
    EXPECT_TRUE(Ovrin(static_cast<TQxNameTagAttrib*>(vent)).IsNULL());

    // The local-operation searches look at what hangs on a name, not at the entity.
    auto* name = new TQxModFaceTagAttrib(faces[4], Id({3}));
    // These three are given the name as their owner, not the face. That is why the search on
    // faces[4] finds no modifier while GetLocalFaceModifier(name) does.
    auto* nestedReversed = new TQxReversedFaceTagAttrib(name, Id({3}), false);
    auto* nestedMove = new TQxMoveFaceTagAttrib(name, Id({3}));
    auto* nestedLfm = new TQxLocalFaceModifierTagAttrib(name, Id({3}));
    // Despite its name, this function of the reversed-face view returns the reversed tag; the move
    // view has its own function of the same name for move tags.
    EXPECT_EQ(KRVTQxReversedFaceTagAttrib_xs::FindLocalOpMoveFaceTagAttrib(name), nestedReversed);
    EXPECT_EQ(KRVTQxMoveFaceTagAttrib_xs::FindLocalOpMoveFaceTagAttrib(name), nestedMove);
    EXPECT_EQ(KRVTQxLocalFaceModifierTagAttrib_xs::FindLocalFaceModifierTagAttrib(static_cast<FACE*>(faces[4])), nullptr);
    EXPECT_EQ(KRVTQxLocalFaceModifierTagAttrib_xs::GetLocalFaceModifier(name), nestedLfm);
    EXPECT_EQ(KRVTQxLocalFaceModifierTagAttrib_xs::GetLocalFaceModifier(nullptr), nullptr);
    EXPECT_EQ(KRVTQxLocalFaceModifierTagAttrib_xs::FindLocalFaceModifierTagAttrib(nullptr), nullptr);

    EXPECT_FALSE(KRVTQxLocalFaceModifierTagAttrib_xs::MigrateOnTheFly(nullptr));
    // An empty identifier and a face as owner: the call reports success and leaves the tag where
    // it is, so true does not mean that something moved.
    auto* unnamed = new TQxLocalFaceModifierTagAttrib(faces[5], KRVTQxFeatureIdentifier());
    EXPECT_TRUE(KRVTQxLocalFaceModifierTagAttrib_xs::MigrateOnTheFly(unnamed));
    EXPECT_EQ(unnamed->owner(), faces[5]);  // nothing to migrate: it stays
    EXPECT_TRUE(KRVTQxLocalFaceModifierTagAttrib_xs::MigrateOnTheFly(nestedLfm));
    // The migrated tag no longer hangs on the name. The test asks the name and does not read
    // nestedLfm again.
    EXPECT_EQ(KRVTQxLocalFaceModifierTagAttrib_xs::GetLocalFaceModifier(name), nullptr);
    EXPECT_EQ(Mismatch(), "");
}

// ResetThickeness sets every thicken tag on the name in one bracket; a failure takes back
// the offsets already set.
TEST_F(FaceModViews, ResetThickenessAndSetOffset) {
    auto* name = new TQxModFaceTagAttrib(faces[0], Id({3}));
    auto* first = new TQxThickenTagAttrib(name, Id({3}), N(1), {}, 1.0, true, false, {}, 0, false);
    auto* second = new TQxThickenTagAttrib(name, Id({3}), N(2), {}, 1.0, true, false, {}, 0, false);
    // A tag of another kind on the same name, there to show that the reset passes it by.
    auto* mold = new TQxMoldTagAttrib(name, Id({3}), 1, {}, {});
    api_note_state(stream);
    EXPECT_TRUE(KRVTQxThickenTagAttrib_xs::ResetThickeness(name, 2.5));
    EXPECT_EQ(first->GetOffset(), 2.5);
    EXPECT_EQ(second->GetOffset(), 2.5);
    EXPECT_EQ(mold->GetMoldType(), 1u);
    EXPECT_FALSE(KRVTQxThickenTagAttrib_xs::ResetThickeness(nullptr, 2.5));

    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, 1);  // the second offset fails
    EXPECT_FALSE(KRVTQxThickenTagAttrib_xs::ResetThickeness(name, 4.0));
    // The first tag had been given 4.0 before the second failed. Both must read 2.5, the value of
    // the last reset that succeeded, not a mix of 4.0 and 2.5.
    EXPECT_EQ(first->GetOffset(), 2.5);
    EXPECT_EQ(second->GetOffset(), 2.5);

    KRVTQxThickenTagAttrib_xs view(first);
    view.SetOffset(6.0);
    EXPECT_EQ(first->GetOffset(), 6.0);
    KRVTQxThickenTagAttrib_xs().SetOffset(6.0);  // an empty view changes nothing
    // No state was noted since the tags were made, so one Undo takes back the reset to 2.5 and the
    // 6.0 on the first tag together, and both return to 1.0.
    Undo();
    EXPECT_EQ(first->GetOffset(), 1.0);
    EXPECT_EQ(second->GetOffset(), 1.0);
    EXPECT_EQ(Mismatch(), "");
}

// The import-ovrin view's new identifier moves the tag's table entry with it; a failed
// bracket and undo leave the old identifier and entry.
TEST_F(FaceModViews, ImportOvrinIdentifierMovesItsEntryThroughFailureAndUndo) {
    const KRVTQxImportOvrinProgenitorId progenitor(KRVTQxImportOvrinPrimaryData(KRVTQxGUID(7u), {}), 3);
    auto* imported = new TQxImportOvrinTagAttrib(faces[0], Id({2}), progenitor);
    api_note_state(stream);
    KRVTQxImportOvrinTagAttrib_xs().SetFeatureIdentifier(Id({5}));  // an empty view changes nothing

    KRVTQxImportOvrinTagAttrib_xs view(imported);
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    view.SetFeatureIdentifier(Id({5}));
    // The view still holds its tag after the failure, so the same view can be used for the second
    // attempt.
    EXPECT_EQ(view.GetFeatureIdentifier(), Id({2}));
    EXPECT_EQ(Mismatch(), "");

    view.SetFeatureIdentifier(Id({5}));
    EXPECT_EQ(view.GetFeatureIdentifier(), Id({5}));
    // Changing the identifier must not touch the progenitor.
    EXPECT_TRUE(view.GetProgenitor() == progenitor);
    EXPECT_EQ(Mismatch(), "");
    Undo();
    // Read from the tag itself and not through the view: the undo restored the attribute's own
    // state, from 5 back to 2.
    EXPECT_EQ(imported->GetFeatureIdentifier(), Id({2}));
    EXPECT_EQ(Mismatch(), "");
}

// The member creator empties the view first: a failed creation leaves it empty and the
// tag it held untouched.
TEST_F(FaceModViews, BlendViewCreatorsLeaveAFailedViewEmpty) {
    TQxBlendTagAttrib_xs view;
    ASSERT_TRUE(view.CreateBlendTagAttrib(faces[0], Id({1}), KRVTQxBlendProgenitorId()));
    // Kept as a plain pointer because the next create makes the view forget this tag; without it
    // there would be no way to check that the tag stayed on its face.
    const TQxBlendTagAttrib* held = view;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->owner(), faces[0]);
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(view.CreateBlendTagAttrib(faces[1], Id({1}), KRVTQxBlendProgenitorId()));
    EXPECT_TRUE(view.IsNULL());
    EXPECT_EQ(held->owner(), faces[0]);
    EXPECT_EQ(AttribCount(faces[1]), 0);

    // The form without arguments makes a tag that belongs to no entity, so deleting the body would
    // not reach it.
    ASSERT_TRUE(view.CreateBlendTagAttrib());
    ASSERT_FALSE(view.IsNULL());
    EXPECT_EQ(view.ptr()->owner(), nullptr);
    EXPECT_EQ(host->TableValues(KRVTQxQuickLookupIndex()).size(), 0u);  // a default tag is not registered
    // The caller owns the owner-less tag; lost, the history frees it.
    KRV::api_bracket([&] { const_cast<TQxBlendTagAttrib*>(view.ptr())->lose(); });
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(view.CreateBlendTagAttrib());
    EXPECT_TRUE(view.IsNULL());
    EXPECT_EQ(Mismatch(), "");
}

TEST_F(FaceModViews, NameUtilReversedFacesAndOpenSolids) {
    auto* name = new TQxModFaceTagAttrib(faces[0], Id({3}));
    // Forgets the calls made so far, so the 2 expected below counts the two additions alone.
    host->ClearCalls();
    EXPECT_TRUE(KRVTQxNameUtil::AddReversedFaceTagAttrib(static_cast<FACE*>(faces[0]), Id({3}), name));
    EXPECT_TRUE(KRVTQxNameUtil::AddReversedFaceTagAttrib(static_cast<FACE*>(faces[0]), Id({3}), name));
    int reversedTags = 0;
    // is_this adds 1 for a reversed tag and 0 for others, so the ModFace tag on the same face does
    // not count.
    for (ATTRIB* a = faces[0]->attrib(); a != nullptr; a = a->next()) reversedTags += TQxReversedFaceTagAttrib::is_this(a);
    EXPECT_EQ(reversedTags, 2);  // no existing tag is looked for
    EXPECT_EQ(host->CallCount("AttributeCombinerProcessAttributes"), 2u);
    EXPECT_TRUE(TQxReversedFaceTagAttrib::FindOn(faces[0])->IsReversed());
    EXPECT_FALSE(KRVTQxNameUtil::AddReversedFaceTagAttrib(nullptr, Id({3}), name));
    KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(KRVTQxNameUtil::AddReversedFaceTagAttrib(static_cast<FACE*>(faces[1]), Id({3}), name));
    // After the injected failure the face has no attribute at all, not even an unfinished tag.
    EXPECT_EQ(AttribCount(faces[1]), 0);

    // A closed solid has no open edge, whatever its edges carry.
    new TQxDelFaceTagAttrib(edges[0], Id({4}), N(1));
    new TQxStitchTagAttrib(edges[1], Id({4}));
    EXPECT_FALSE(KRVTQxNameUtil::IsDeleteFaceOpenSolid(body));
    EXPECT_FALSE(KRVTQxNameUtil::IsDeleteFaceOpenSolid(nullptr));
    // A face is not a solid; it gets false, as null does.
    EXPECT_FALSE(KRVTQxNameUtil::IsDeleteFaceOpenSolid(faces[0]));
    EXPECT_EQ(Mismatch(), "");
}
