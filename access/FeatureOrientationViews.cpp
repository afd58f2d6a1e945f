/*
 * Attaches an orientation curve to a face as an attribute, turning away a null curve before Create
 * is reached.
 */
#include "access/FeatureOrientationViews.h"

#include "platform/kernel/Topology.h"

bool KRVTQxFeatureOrientationAttrib_xs::CreateFeatureOrientationAttrib(FACE* face, CURVE* orientation) {
    if (orientation == nullptr) return false;
    return TQxView::Create<TQxFeatureOrientationAttrib>(face, orientation) != nullptr;
}
