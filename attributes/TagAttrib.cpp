/*
 * Looks after the feature identifier that naming attributes carry: storing it, replacing it, and
 * adding or stripping leading elements. The prefix operations build a new identifier in a free
 * function and pass it to the virtual SetFeatureIdentifier, while a roll swaps the identifiers
 * directly.
 */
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

KRVTQxFeatureIdentifier TQxPrependedIdentifier(const KRVTQxFeatureTag& tag, const KRVTQxFeatureIdentifier& id) {
    KRVTQxFeatureIdentifier joined(tag);
    for (const KRVTQxFeatureId& f : id) joined.push_back(f);
    return joined;
}

KRVTQxFeatureIdentifier TQxUnPrependedIdentifier(const KRVTQxFeatureTag& tag, const KRVTQxFeatureIdentifier& id,
                                                 bool& removed) {
    // Counts the common leading elements and stops at the first difference, so a partial match is
    // stripped too: identifier A B C with tag A X gives B C and sets `removed`. An empty tag
    // matches nothing and leaves the identifier whole.
    std::size_t matched = 0;
    while (matched < id.size() && matched < tag.size() && id[matched] == tag[matched]) ++matched;
    KRVTQxFeatureIdentifier rest;
    for (std::size_t i = matched; i < id.size(); ++i) rest.push_back(id[i]);
    removed = matched > 0;
    return rest;
}

// Both store through SetFeatureIdentifier, which records the attribute first, so that a
// class's own identifier rules apply.
void TQxTagAttrib::PrependFeatureTag(const KRVTQxFeatureTag& tag) {
    SetFeatureIdentifier(TQxPrependedIdentifier(tag, GetFeatureIdentifier()));
}

bool TQxTagAttrib::UnPrependFeatureTag(const KRVTQxFeatureTag& tag) {
    bool removed = false;
    SetFeatureIdentifier(TQxUnPrependedIdentifier(tag, GetFeatureIdentifier(), removed));
    return removed;
}

void TQxTagAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    // The swap uses InitFields on both sides rather than Modify, which is for edits that are to be
    // recorded. If the other entity is no tag, only the base level's exchange takes place.
    if (auto* tag = dynamic_cast<TQxTagAttrib*>(other))
        InitFields().m_featureId.swap_stl_memory_for_roll(tag->InitFields().m_featureId);
}
