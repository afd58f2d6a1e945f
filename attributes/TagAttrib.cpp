#include "attributes/TagAttrib.h"

#include "attributes/AttribVisitor.h"
#include "name/NameStreams.h"

void TQxTagFields::save_fields() const { write_feature_identifier(m_featureId); }

void TQxTagFields::restore_fields(int version) { read_feature_identifier(m_featureId, version); }

void TQxTagAttrib::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    backup();
    m_featureId = id;
}

ATTRIB* TQxTagAttrib::CopyNameToEntity(ENTITY*) { return nullptr; }

void TQxTagAttrib::Accept(KRVTQxAttribVisitor* visitor) { visitor->Visit(this); }

void TQxTagAttrib::PrependFeatureTag(const KRVTQxFeatureTag& tag) {
    backup();
    KRVTQxFeatureIdentifier joined(tag);
    for (const KRVTQxFeatureId& f : m_featureId) joined.push_back(f);
    SetFeatureIdentifier(joined);
}

bool TQxTagAttrib::UnPrependFeatureTag(const KRVTQxFeatureTag& tag) {
    backup();
    std::size_t matched = 0;
    while (matched < m_featureId.size() && matched < tag.size() && m_featureId[matched] == tag[matched]) ++matched;
    KRVTQxFeatureIdentifier rest;
    for (std::size_t i = matched; i < m_featureId.size(); ++i) rest.push_back(m_featureId[i]);
    SetFeatureIdentifier(rest);
    return matched > 0;
}

void TQxTagAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    if (auto* tag = dynamic_cast<TQxTagAttrib*>(other)) m_featureId.swap_stl_memory_for_roll(tag->m_featureId);
}
