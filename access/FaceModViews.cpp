/*
 * Makes, finds and edits the tags that record changes to faces, such as vents, reversals,
 * thickening and moves. Creators that take a face build the tag in a bracket and return it. A
 * modifier may hang on the face or be nested on the face's name tag, and separate calls cover the
 * two places.
 */
#include "access/FaceModViews.h"

#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

bool TQxBlendTagAttrib_xs::CreateBlendTagAttrib() {
    reset();
    TQxBlendTagAttrib* made = nullptr;
    const bool ok = TQxView::Change([&] { made = new TQxBlendTagAttrib(); });
    // The new tag is kept only on success, so the view never refers to one that a failed bracket
    // took back.
    reset(ok ? made : nullptr);
    return ok;
}

TQxVentTagAttrib* KRVTQxVentTagAttrib_xs::CreateVentTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id,
                                                             const KRVTQxEmbeddedName& edgeName) {
    return TQxView::Create<TQxVentTagAttrib>(static_cast<ENTITY*>(face), id, edgeName);
}

TQxReversedFaceTagAttrib* KRVTQxReversedFaceTagAttrib_xs::CreateReversedFaceTagAttrib(FACE* face,
                                                                                     const KRVTQxFeatureIdentifier& id,
                                                                                     bool reversed) {
    return TQxView::Create<TQxReversedFaceTagAttrib>(static_cast<ENTITY*>(face), id, reversed);
}

bool KRVTQxThickenTagAttrib_xs::ResetThickeness(TQxNameTagAttrib* name, double offset) {
    if (name == nullptr) return false;
    return TQxView::Change([&] {
        // The type test must come before the downcast, as nested tags can be of other kinds. With
        // a thicken, a vent and a thicken tag, only the first and third get the offset.
        for (TQxNameTagAttrib* nested : name->NestedNames())
            if (TQxThickenTagAttrib::is_this(nested)) static_cast<TQxThickenTagAttrib*>(nested)->SetOffset(offset);
    });
}

void KRVTQxThickenTagAttrib_xs::SetOffset(double offset) {
    TQxView::Mutate(get(), [offset](TQxThickenTagAttrib& a) { a.SetOffset(offset); });
}

TQxMoveFaceTagAttrib* KRVTQxMoveFaceTagAttrib_xs::CreateMoveFaceTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id) {
    return TQxView::Create<TQxMoveFaceTagAttrib>(static_cast<ENTITY*>(face), id);
}

TQxLocalFaceModifierTagAttrib* KRVTQxLocalFaceModifierTagAttrib_xs::FindLocalFaceModifierTagAttrib(FACE* face) {
    return Find(static_cast<ENTITY*>(face));
}

TQxLocalFaceModifierTagAttrib* KRVTQxLocalFaceModifierTagAttrib_xs::GetLocalFaceModifier(TQxNameTagAttrib* name) {
    return TagUtil::GetLocalFaceModifier(name);
}

bool KRVTQxLocalFaceModifierTagAttrib_xs::MigrateOnTheFly(TQxLocalFaceModifierTagAttrib* tag) {
    if (tag == nullptr) return false;
    // No bracket is opened here, unlike in the setters above.
    tag->MigrateOnTheFly();
    return true;
}
