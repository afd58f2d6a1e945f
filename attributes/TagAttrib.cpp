#include "attributes/TagAttrib.h"

#include "attributes/AttribVisitor.h"
#include "name/NameStreams.h"

void TQxTagFields::save_fields() const { write_feature_identifier(m_featureId); }

void TQxTagFields::restore_fields(int version) { read_feature_identifier(m_featureId, version); }

void TQxTagAttrib::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    Modify([&id](auto& f) { f.m_featureId = id; });
}

ATTRIB* TQxTagAttrib::CopyNameToEntity(ENTITY*) { return nullptr; }

void TQxTagAttrib::Accept(KRVTQxAttribVisitor* visitor) { visitor->Visit(this); }

// Both store through SetFeatureIdentifier, which records the attribute first, so that a
// class's own identifier rules apply.
void TQxTagAttrib::PrependFeatureTag(const KRVTQxFeatureTag& tag) {
    KRVTQxFeatureIdentifier joined(tag);
    for (const KRVTQxFeatureId& f : GetFeatureIdentifier()) joined.push_back(f);
    SetFeatureIdentifier(joined);
}

bool TQxTagAttrib::UnPrependFeatureTag(const KRVTQxFeatureTag& tag) {
    const KRVTQxFeatureIdentifier& id = GetFeatureIdentifier();
    std::size_t matched = 0;
    while (matched < id.size() && matched < tag.size() && id[matched] == tag[matched]) ++matched;
    KRVTQxFeatureIdentifier rest;
    for (std::size_t i = matched; i < id.size(); ++i) rest.push_back(id[i]);
    SetFeatureIdentifier(rest);
    return matched > 0;
}

void TQxTagAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    if (auto* tag = dynamic_cast<TQxTagAttrib*>(other))
        InitFields().m_featureId.swap_stl_memory_for_roll(tag->InitFields().m_featureId);
}
