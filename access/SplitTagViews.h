#pragma once

#include <vector>

#include "access/ViewPattern.h"
#include "attributes/SliceTagAttrib.h"
#include "attributes/SplitTagAttrib.h"
#include "attributes/TrimTagAttrib.h"

// Views over the split, slice and trim names. They read only: the split and slice builders
// construct the attributes themselves.

class KRVTQxSplitEdgeTagAttrib_xs : public TQxView::LeafBase<KRVTQxSplitEdgeTagAttrib_xs, TQxSplitEdgeTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(SplitEdgeTagAttrib, TQxSplitEdgeTagAttrib)
};

class KRVTQxSplitVertexTagAttrib_xs
    : public TQxView::LeafBase<KRVTQxSplitVertexTagAttrib_xs, TQxSplitVertexTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(SplitVertexTagAttrib, TQxSplitVertexTagAttrib)

    // The view must not be empty.
    const std::vector<KRVTQxSplitProfilePosition>& GetProfilePositionVect() const {
        return get()->GetProfilePositionVect();
    }
    // Equality of the two viewed tags (positions within the parameter tolerance); this
    // view must not be empty, an empty other one is never the same.
    bool IsSameVertexTagAttribObject(const KRVTQxSplitVertexTagAttrib_xs& other) const {
        return get()->IsEqual(other.get());
    }
};

// What both slice views read.
template <class View, class X>
class TQxSliceViewBase : public TQxView::LeafBase<View, X> {
    using Leaf = TQxView::LeafBase<View, X>;

public:
    using Leaf::Leaf;
    using TQxView::Base<View, X, TQxView::Ctor::Keeps>::operator=;
    using TQxView::Base<View, X, TQxView::Ctor::Keeps>::GetFeatureIdentifier;

    // The view must not be empty.
    const KRVTQxSliceProgenitorId& GetBlankProgenitorId() const { return this->get()->GetBlankProgenitorId(); }
    const KRVTQxSliceProgenitorId& GetToolProgenitorId() const { return this->get()->GetToolProgenitorId(); }
};

class KRVTQxSliceEdgeTagAttrib_xs : public TQxSliceViewBase<KRVTQxSliceEdgeTagAttrib_xs, TQxSliceEdgeTagAttrib> {
public:
    TQX_VIEW_MEMBERS(TQxSliceViewBase)
    TQX_VIEW_FINDERS(SliceEdgeTagAttrib, TQxSliceEdgeTagAttrib)
};

class KRVTQxSliceVertexTagAttrib_xs
    : public TQxSliceViewBase<KRVTQxSliceVertexTagAttrib_xs, TQxSliceVertexTagAttrib> {
public:
    TQX_VIEW_MEMBERS(TQxSliceViewBase)
    TQX_VIEW_FINDERS(SliceVertexTagAttrib, TQxSliceVertexTagAttrib)

    // The view must not be empty.
    const std::vector<KRVTQxSliceCurvePosition>& GetCurvePositionVect() const { return get()->CurvePositions(); }
};

class KRVTQxTrimTagAttrib_xs : public TQxView::LeafBase<KRVTQxTrimTagAttrib_xs, TQxTrimTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;
    TQX_VIEW_FINDERS(TrimTagAttrib, TQxTrimTagAttrib)

    // The view must not be empty.
    std::vector<KRVTQxTrimProgenitorId> GetTrimProgenitorIdVect() const { return get()->GetTrimProgenitorIdVect(); }

    // Whether `a`, taken id by id as points (U, V), lies closer to `b` than to `c`: the
    // summed distances to c exceed those to b. False for an empty `a`, for equal sums, and
    // when `b` or `c` holds fewer ids than `a`.
    static bool FirstCloserToNameThanSecond(const std::vector<KRVTQxTrimProgenitorId>& a,
                                            const std::vector<KRVTQxTrimProgenitorId>& b,
                                            const std::vector<KRVTQxTrimProgenitorId>& c);
};
