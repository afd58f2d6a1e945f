#pragma once

#include "access/ViewPattern.h"
#include "attributes/BlendTagAttrib.h"
#include "attributes/FaceEditTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "attributes/ThickenTagAttrib.h"
#include "attributes/TweakTagAttrib.h"

class FACE;

class KRVTQxBlendTagAttrib_xs : public TQxView::LeafBase<KRVTQxBlendTagAttrib_xs, TQxBlendTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(BlendTagAttrib, TQxBlendTagAttrib)

    // The view must not be empty.
    const KRVTQxBlendProgenitorId& GetProgenitor() const { return get()->GetProgenitor(); }
};

// The older view of the blend tag, with member creators.
class TQxBlendTagAttrib_xs : public TQxView::Base<TQxBlendTagAttrib_xs, TQxBlendTagAttrib, TQxView::Ctor::Keeps> {
public:
    TQX_VIEW_MEMBERS(Base)
    operator const TQxBlendTagAttrib*() const { return ptr(); }  // NOLINT: the view converts implicitly

    // The view is emptied first and holds the new tag only when the bracket succeeded.
    bool CreateBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxBlendProgenitorId& progenitor) {
        return MakeOn(owner, id, progenitor);
    }
    // A default tag: no owner, not registered.
    bool CreateBlendTagAttrib();
};

class KRVTQxVentTagAttrib_xs : public TQxView::LeafBase<KRVTQxVentTagAttrib_xs, TQxVentTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(VentTagAttrib, TQxVentTagAttrib)

    static TQxVentTagAttrib* CreateVentTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxEmbeddedName& edgeName);
};

class KRVTQxReversedFaceTagAttrib_xs
    : public TQxView::LeafBase<KRVTQxReversedFaceTagAttrib_xs, TQxReversedFaceTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(ReversedFaceTagAttrib, TQxReversedFaceTagAttrib)

    static TQxReversedFaceTagAttrib* CreateReversedFaceTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id,
                                                                 bool reversed);
    // The first reversed-face tag that hangs on the name (not on an entity).
    static TQxReversedFaceTagAttrib* FindLocalOpMoveFaceTagAttrib(TQxNameTagAttrib* name) { return Find(name); }
};

class KRVTQxThickenTagAttrib_xs : public TQxView::LeafBase<KRVTQxThickenTagAttrib_xs, TQxThickenTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(ThickenTagAttrib, TQxThickenTagAttrib)

    // Sets the offset of every thicken tag that hangs on the name, in one bracket; false
    // for null or a failed bracket (which takes back the offsets already set).
    static bool ResetThickeness(TQxNameTagAttrib* name, double offset);
    // Nothing for an empty view; errors are not reported.
    void SetOffset(double offset);
};

class KRVTQxStitchTagAttrib_xs : public TQxView::Base<KRVTQxStitchTagAttrib_xs, TQxStitchTagAttrib, TQxView::Ctor::Tests> {
public:
    using Base::operator=;
    KRVTQxStitchTagAttrib_xs() = default;
    // Keeps only a stitch tag.
    KRVTQxStitchTagAttrib_xs(const ATTRIB* attrib)  // NOLINT: views convert implicitly
        : Base(static_cast<const TQxStitchTagAttrib*>(Is(attrib) ? attrib : nullptr)) {}
    // Stores the pointer as given, as every view's assignment does.
    KRVTQxStitchTagAttrib_xs& operator=(const ATTRIB* attrib) {
        return *this = static_cast<const TQxStitchTagAttrib*>(attrib);
    }
};

class KRVTQxMoveFaceTagAttrib_xs : public TQxView::LeafBase<KRVTQxMoveFaceTagAttrib_xs, TQxMoveFaceTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(MoveFaceTagAttrib, TQxMoveFaceTagAttrib)

    static TQxMoveFaceTagAttrib* CreateMoveFaceTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id);
    // The first move-face tag that hangs on the name.
    static TQxMoveFaceTagAttrib* FindLocalOpMoveFaceTagAttrib(TQxNameTagAttrib* name) { return Find(name); }
};

// Every constructor keeps only a name tag of the extend-surface kind.
class KRVTQxExtendSurfTagAttrib_xs
    : public TQxView::Base<KRVTQxExtendSurfTagAttrib_xs, TQxExtendSurfTagAttrib, TQxView::Ctor::Tests> {
public:
    using Base::operator=;
    KRVTQxExtendSurfTagAttrib_xs() = default;
    KRVTQxExtendSurfTagAttrib_xs(ENTITY* e) : Base(Held(e)) {}                  // NOLINT
    KRVTQxExtendSurfTagAttrib_xs(TQxExtendSurfTagAttrib* a) : Base(Held(a)) {}  // NOLINT
    KRVTQxExtendSurfTagAttrib_xs(TQxNameTagAttrib* n) : Base(Held(n)) {}        // NOLINT

    static TQxExtendSurfTagAttrib* FindExtendSurfAttrib(ENTITY* e) { return Find(e); }

private:
    static const TQxExtendSurfTagAttrib* Held(const ENTITY* e) {
        const bool held = TQxNameTagAttrib::is_this(e) &&
                          static_cast<const TQxNameTagAttrib*>(e)->type() == KRVTQ::eExtendSurfTagAttrib;
        return held ? static_cast<const TQxExtendSurfTagAttrib*>(e) : nullptr;
    }
};

// Keeps only a local-face-modifier tag: its kind code is the plain name tag's, so the
// test is by type.
class KRVTQxLocalFaceModifierTagAttrib_xs
    : public TQxView::Base<KRVTQxLocalFaceModifierTagAttrib_xs, TQxLocalFaceModifierTagAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    KRVTQxLocalFaceModifierTagAttrib_xs(const TQxNameTagAttrib* name)  // NOLINT: views convert implicitly
        : Base(ConvertTo(name)) {}

    // Hangs on the face itself; one nested on the face's name is not found.
    static TQxLocalFaceModifierTagAttrib* FindLocalFaceModifierTagAttrib(FACE* face);
    static TQxLocalFaceModifierTagAttrib* GetLocalFaceModifier(TQxNameTagAttrib* name);
    static TQxLocalFaceModifierTagAttrib* ConvertToLocalFaceModifierTagAttrib(ENTITY* e) { return ConvertTo(e); }
    static bool IsLocalFaceModifierTagAttrib(ATTRIB* a) { return Is(a); }
    static bool IsLocalFaceModifierTagAttrib(ENTITY* e) { return Is(e); }
    // True for any tag, whether or not it had anything to migrate.
    static bool MigrateOnTheFly(TQxLocalFaceModifierTagAttrib* tag);
};

class KRVTQxLocalFaceModifierForCornerTagAttrib_xs
    : public TQxView::LeafBase<KRVTQxLocalFaceModifierForCornerTagAttrib_xs, TQxLocalFaceModifierForCornerTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;

    static TQxLocalFaceModifierForCornerTagAttrib* FindLeafAttrib(ENTITY* e) { return FindLeaf(e); }
    // The view must not be empty.
    int GetModifierFlag() const { return get()->GetModifierFlag(); }
};

class KRVTQxImportOvrinTagAttrib_xs
    : public TQxView::LeafBase<KRVTQxImportOvrinTagAttrib_xs, TQxImportOvrinTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(ImportOvrinTagAttrib, TQxImportOvrinTagAttrib)

    // Null for a null entity or a failed bracket.
    static TQxImportOvrinTagAttrib* CreateImportOvrinTagAttrib(ENTITY* entity, const KRVTQxFeatureIdentifier& id,
                                                               const KRVTQxImportOvrinProgenitorId& progenitor) {
        return TQxView::Create<TQxImportOvrinTagAttrib>(entity, id, progenitor);
    }
    // The view must not be empty.
    const KRVTQxImportOvrinProgenitorId& GetProgenitor() const { return get()->GetProgenitorId(); }
    // Nothing for an empty view; errors are not reported.
    void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
        TQxView::Mutate(get(), [&](TQxImportOvrinTagAttrib& a) { a.SetFeatureIdentifier(id); });
    }
};
