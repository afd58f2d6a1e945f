/*
 * Keeps a base tag's single number, stored as a signed int and cast back to unsigned on restore,
 * and passes it on with the feature identifier as progenitor data.
 */
#include "attributes/BaseTagAttrib.h"

#include "name/ProgenitorData.h"

void TQxBaseTagFields::save_fields() const { write_int(static_cast<int>(m_baseNumber)); }
void TQxBaseTagFields::restore_fields(int) { m_baseNumber = static_cast<std::uint32_t>(read_int()); }

KRVTQxTagProgenitorData* TQxBaseTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxBaseProgenitorData(id, m_baseNumber);
}

TQxBaseTagAttrib::TQxBaseTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::uint32_t& number)
    : TQxFeatureNameTag(owner, id) {
    // Set before RegisterNewName, so registration sees the number.
    InitFields().m_baseNumber = number;
    RegisterNewName();
}
