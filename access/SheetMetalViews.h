#pragma once

#include <cstdint>
#include <vector>

#include "access/ViewPattern.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/CornerTagAttrib.h"
#include "attributes/FlangeTagAttrib.h"

class FACE;

// The sheet-metal views; the other sheet-metal tags have none.
class KRVTQxBendTagAttrib_xs : public TQxView::LeafBase<KRVTQxBendTagAttrib_xs, TQxBendTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;  // as in TQxGenTagViewBase
    TQX_VIEW_FINDERS(BendTagAttrib, TQxBendTagAttrib)

    // The view must not be empty.
    const KRVTQxBendProgenitorId& GetProgenitor() const { return get()->GetProgenitor(); }
};

class KRVTQxBendLineFeatureTagAttrib_xs
    : public TQxView::Base<KRVTQxBendLineFeatureTagAttrib_xs, TQxBendLineFeatureTagAttrib, TQxView::Ctor::Keeps> {
public:
    TQX_VIEW_MEMBERS(Base)
    // Kept only when it is a bend-line feature tag (no plain tag is one): the view is
    // empty otherwise.
    KRVTQxBendLineFeatureTagAttrib_xs(const TQxTagAttrib* attrib);  // NOLINT: views convert implicitly

    static TQxBendLineFeatureTagAttrib* FindBendLineFeatureTagAttrib(const ENTITY* e) {
        return TQxView::Find<TQxBendLineFeatureTagAttrib>(e);
    }
    // The view must not be empty.
    const std::vector<KRVTQxFeatureIdentifier>& GetFeatureIds() const { return get()->GetFeatureIds(); }
};

class KRVTQxFlangeTagAttrib_xs : public TQxView::LeafBase<KRVTQxFlangeTagAttrib_xs, TQxFlangeTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(FlangeTagAttrib, TQxFlangeTagAttrib)

    // The view must not be empty.
    const KRVTQxFlangeProgenitorId& GetProgenitor() const { return get()->GetProgenitor(); }
    // False for an empty view or a failed bracket; no quick-lookup entry moves.
    bool SetProgenitorGenTag(const KRVTQxGenTag& tag) {
        return TQxView::Mutate(get(), [&](TQxFlangeTagAttrib& a) { a.SetProgenitorGenTag(tag); });
    }
};

class KRVTQxFoldTagAttrib_xs : public TQxView::LeafBase<KRVTQxFoldTagAttrib_xs, TQxFoldTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(FoldTagAttrib, TQxFoldTagAttrib)

    // With an empty name list; null for a null face or a failed bracket.
    static TQxFoldTagAttrib* CreateFoldTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id,
                                                 const std::uint32_t& foldNodeId);

    // A copy; the view must not be empty.
    KRVTQxEmbeddedNameVec GetNames() const { return get()->GetNames(); }
    // Appended as given, outside any bracket (the caller's holds it); nothing for an
    // empty view.
    void AddName(KRVTQxEmbeddedName name) {
        if (!IsNULL()) get()->AddName(name);
    }
};

class KRVTQxCornerSculptTagAttrib_xs
    : public TQxView::LeafBase<KRVTQxCornerSculptTagAttrib_xs, TQxCornerSculptTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;

    static TQxCornerSculptTagAttrib* FindCornerSculptAttrib(const ENTITY* e) {
        return TQxView::Find<TQxCornerSculptTagAttrib>(e);
    }
    // The view must not be empty.
    bool IsTrackingTwoEntitiesOfSameType() const { return get()->IsTrackingTwoEntitiesOfSameType(); }
};
