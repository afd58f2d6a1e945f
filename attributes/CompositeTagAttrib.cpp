/*
 * Stores and restores the one embedded name of a composite tag, makes progenitor data from it and
 * builds the tag, with the name set before RegisterNewName.
 */
#include "attributes/CompositeTagAttrib.h"

#include "name/NameStreams.h"
#include "name/ProgenitorComposite.h"

void TQxCompositeFeatureTagFields::save_fields() const { write_embedded_name(m_entityName); }
// Reading needs the record's version to take the name in, while writing needs none.
void TQxCompositeFeatureTagFields::restore_fields(int version) { read_embedded_name_of_version(m_entityName, version); }

KRVTQxTagProgenitorData* TQxCompositeFeatureTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxCompositeProgenitorData(id, m_entityName);
}

TQxCompositeFeatureTagAttrib::TQxCompositeFeatureTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                           const KRVTQxEmbeddedName& entityName)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_entityName = entityName;
    RegisterNewName();
}
