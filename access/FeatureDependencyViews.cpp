/*
 * Creates, finds, reads and extends feature-dependency attributes on entities. Creation and the
 * adding of a node id go through the TQxView helpers, while the search is left to TagUtil.
 */
#include "access/FeatureDependencyViews.h"

#include "name/TagUtil.h"

bool KRVTQxFeatureDependencyAttrib_xs::CreateFeatureDependencyAttrib(ENTITY* entity, std::uint32_t nodeId) {
    return TQxView::Create<TQxFeatureDependencyAttrib>(entity, nodeId) != nullptr;
}

TQxFeatureDependencyAttrib* KRVTQxFeatureDependencyAttrib_xs::GetFeatureDependencyAttrib(ENTITY* entity) {
    return TagUtil::GetFDA(entity);
}

bool KRVTQxFeatureDependencyAttrib_xs::GetFeatureDependencyAttribNodeIdSet(TQxFeatureDependencyAttrib* a,
                                                                          KRVTQxNodeIdSet& ids) {
    if (a == nullptr) return false;
    // Replaces whatever the caller's set held rather than merging into it.
    ids = a->GetNodeIds();
    return true;
}

bool KRVTQxFeatureDependencyAttrib_xs::addFeatureDependencyAttribNodeId(TQxFeatureDependencyAttrib* a,
                                                                       std::uint32_t nodeId) {
    // The result reports whether the change ran, not whether the set grew.
    return TQxView::Mutate(a, [nodeId](TQxFeatureDependencyAttrib& fda) { fda.AddNodeId(nodeId); });
}
