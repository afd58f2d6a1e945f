/*
 * Builds a bend-line view from a general tag, keeping the pointer only if it passes the class's
 * identity test, and creates fold tags inside the API bracket.
 */
#include "access/SheetMetalViews.h"

#include "platform/kernel/Topology.h"

namespace {

const TQxBendLineFeatureTagAttrib* AsBendLineTag(const TQxTagAttrib* attrib) {
    // The test and the downcast both start from ENTITY.
    const ENTITY* e = attrib;
    return TQxBendLineFeatureTagAttrib::is_this(e) ? static_cast<const TQxBendLineFeatureTagAttrib*>(e) : nullptr;
}

} // namespace

KRVTQxBendLineFeatureTagAttrib_xs::KRVTQxBendLineFeatureTagAttrib_xs(const TQxTagAttrib* attrib)
    : Base(AsBendLineTag(attrib)) {}

TQxFoldTagAttrib* KRVTQxFoldTagAttrib_xs::CreateFoldTagAttrib(FACE* face, const KRVTQxFeatureIdentifier& id,
                                                             const std::uint32_t& foldNodeId) {
    return TQxView::Create<TQxFoldTagAttrib>(face, id, foldNodeId);
}
