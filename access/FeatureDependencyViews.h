#pragma once

#include <cstdint>

#include "access/ViewPattern.h"
#include "attributes/FeatureDependencyAttrib.h"

class KRVTQxFeatureDependencyAttrib_xs
    : public TQxView::Base<KRVTQxFeatureDependencyAttrib_xs, TQxFeatureDependencyAttrib, TQxView::Ctor::Tests> {
public:
    TQX_VIEW_MEMBERS(Base)

    // A new attribute even when the entity has one; false for null or a failed bracket.
    static bool CreateFeatureDependencyAttrib(ENTITY* entity, std::uint32_t nodeId);
    // TagUtil::GetFDA: faces, edges and vertices only.
    static TQxFeatureDependencyAttrib* GetFeatureDependencyAttrib(ENTITY* entity);
    // The attribute's set, index and all; false for null.
    static bool GetFeatureDependencyAttribNodeIdSet(TQxFeatureDependencyAttrib* a, KRVTQxNodeIdSet& ids);
    // True also for 0, which adds nothing.
    static bool addFeatureDependencyAttribNodeId(TQxFeatureDependencyAttrib* a, std::uint32_t nodeId);
};
