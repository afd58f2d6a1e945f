#pragma once

#include <cstdint>

#include "access/ViewPattern.h"
#include "attributes/BaseTagAttrib.h"
#include "attributes/BoolHoleTagAttrib.h"
#include "attributes/CompositeTagAttrib.h"
#include "attributes/EmbossTagAttrib.h"

class FACE;

// The hole tag, read by the application.
class KRVTQxHoleTagAttrib_xs : public TQxView::LeafBase<KRVTQxHoleTagAttrib_xs, TQxHoleTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;  // the pattern's assignment, which the leaf level's hides
    TQX_VIEW_FINDERS(HoleTagAttrib, TQxHoleTagAttrib)

    // (0, 0) for an empty view.
    KRVTQxHoleTag GetHoleTag() const { return IsNULL() ? KRVTQxHoleTag() : get()->GetHoleTag(); }
    // False, with `out` untouched, for a null entity or one without a hole tag.
    static bool GetHoleTagFromEntity(ENTITY* entity, KRVTQxHoleTag& out);
};

// Whether a face carries an emboss name.
class KRVTQxEmbossNameUtil {
public:
    KRVTQxEmbossNameUtil() = delete;
    static bool IsEmbossBottomFace(FACE* face);
    static bool IsEmbossRimFace(FACE* face);
};

// The base-face tag, created by the application.
class KRVTQxBaseTagAttrib_xs : public TQxView::LeafBase<KRVTQxBaseTagAttrib_xs, TQxBaseTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(BaseTagAttrib, TQxBaseTagAttrib)

    // Null for a null face or a failed bracket.
    static TQxBaseTagAttrib* CreateBaseTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id,
                                                 const std::uint32_t& number);
};

// The composite-feature tag; the constructor keeps only a tag of the class.
class KRVTQxCompositeFeatureTagAttrib_xs
    : public TQxView::Base<KRVTQxCompositeFeatureTagAttrib_xs, TQxCompositeFeatureTagAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    TQX_VIEW_FINDERS(CompositeFeatureTagAttrib, TQxCompositeFeatureTagAttrib)
};
