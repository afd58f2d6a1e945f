/*
 * Stores and restores the body number of a body-split tag and builds the tag, with the number set
 * before RegisterNewName.
 */
#include "attributes/BodySplitTagAttrib.h"

#include "name/ProgenitorBodySplit.h"

// The casts through int keep all 32 bits: 4294967295 is written as -1 and comes back as
// 4294967295.
void TQxBodySplitTagFields::save_fields() const { write_int(static_cast<int>(m_bodyId)); }
void TQxBodySplitTagFields::restore_fields(int) { m_bodyId = static_cast<std::uint32_t>(read_int()); }

KRVTQxTagProgenitorData* TQxBodySplitTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxBodySplitProgenitorData(id, m_bodyId);
}

TQxBodySplitTagAttrib::TQxBodySplitTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t bodyId)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_bodyId = bodyId;
    RegisterNewName();
}
