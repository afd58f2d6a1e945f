#pragma once

#include "access/ViewPattern.h"
#include "attributes/FeatureOrientationAttrib.h"

class CURVE;
class FACE;

class KRVTQxFeatureOrientationAttrib_xs
    : public TQxView::Base<KRVTQxFeatureOrientationAttrib_xs, TQxFeatureOrientationAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)
    TQX_VIEW_FINDERS(FeatureOrientationAttrib, TQxFeatureOrientationAttrib)

    // False for a null face or curve and for a failed bracket.
    static bool CreateFeatureOrientationAttrib(FACE* face, CURVE* orientation);
    // Null for null.
    static CURVE* GetOrientationCurve(TQxFeatureOrientationAttrib* a) {
        return a == nullptr ? nullptr : a->GetOrientationCurve();
    }
    static CURVE* GetProfilePostionCurve(TQxFeatureOrientationAttrib* a) {
        return a == nullptr ? nullptr : a->GetProfilePositionCurve();
    }
};
