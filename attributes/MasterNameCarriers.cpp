/*
 * Instantiates the carrier template for each concrete carrier type, so that its members are
 * compiled here, used or not.
 */
#include "attributes/MasterNameCarriers.h"

#include "attributes/AttribTagCarriers.h"
#include "name/Scopes.h"

template class TQxMasterNameCarrier<TQxAttribTagMidSurfaceName, true>;
template class TQxMasterNameCarrier<TQxAttribTagOffsetName, false>;
template class TQxMasterNameCarrier<TQxAttribTagThickenName, true>;
template class TQxMasterNameCarrier<KRVTQxEmbeddedNameMidSurfaceAttrib, true>;
