#include "attributes/GrillTagAttrib.h"

TQxGrillSplitTagAttrib::TQxGrillSplitTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                               const KRVTQxGrillSplitProgenitorId& progenitor)
    : TQxSheetMetalNameTag(owner, id) {
    InitFields().m_id = progenitor;
    RegisterNewName();
}

TQxGrillOffsetTagAttrib::TQxGrillOffsetTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxGrillOffsetProgenitorId& progenitor)
    : TQxSheetMetalNameTag(owner, id) {
    InitFields().m_id = progenitor;
    RegisterNewName();
}
