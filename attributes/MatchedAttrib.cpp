/*
 * Attaches a matched name to an entity and keeps the quick-lookup table in step with the
 * persistent kind of mark. Construction, restore, field change, loss and undo each add or remove
 * the mark's entry, while split and copy reach the table through the constructor. The entry's key
 * is derived from the identifier, so code that changes the identifier has to take the old entry
 * out first. The immediate mark holds just a name and has no table entry.
 */
#include "attributes/MatchedAttrib.h"

#include "name/NameStreams.h"
#include "name/QuickLookupIndex.h"
#include "name/Scopes.h"
#include "name/TagCallbacksBase.h"
#include "name/TagUtil.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"

namespace {

// Whether `other` and `mine` hang in the same place: same neighbours and owner.
bool SamePlace(const ATTRIB* mine, const ATTRIB* other) {
    return other->next() == mine->next() && other->previous() == mine->previous() && other->owner() == mine->owner();
}

// The datum is fixed at -1, so marks with equal identifiers share one key whatever their names
// are.
KRVTQxQuickLookupIndex MarkKey(const KRVTQxFeatureIdentifier& id) { return KRVTQxQuickLookupIndex(id, -1); }

} // namespace

void TQxMatchedFields::save_fields() const {
    write_feature_identifier(m_featureId);
    write_embedded_name(m_name);
    write_int(m_localOrientation ? 1 : 0);
}

void TQxMatchedFields::restore_fields(int version) {
    read_feature_identifier(m_featureId, version);
    // Version 4 gives a legacy name and the default flag, version 10 a legacy name and a stored
    // flag, version 18 the current name layout and a stored flag.
    if (version >= 18)
        read_embedded_name(m_name);
    else
        read_legacy_name_record(m_name);
    // Records before version 5 hold no flag.
    m_localOrientation = version >= 5 ? read_int() != 0 : true;
}

TQxMatchedAttrib::TQxMatchedAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& name,
                                   bool localOrientation)
    : TQxAttribLevel(owner) {
    auto& f = InitFields();
    f.m_featureId = id;
    f.m_name = name;
    f.m_localOrientation = localOrientation;
    TagUtil::AddToQuickLookUpTable(this);
}

void TQxMatchedAttrib::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    Modify([&id](auto& f) { f.m_featureId = id; });
}

void TQxMatchedAttrib::ApplyFieldChange(TQxFieldChange apply) {
    backup();
    // Removal is given the mark and no key, so it has to come while the mark still holds the old
    // identifier.
    TagUtil::RemoveFromQuickLookUpTable(this);
    apply();
    TagUtil::AddToQuickLookUpTable(this);
}

void TQxMatchedAttrib::lose() {
    m_tableExit.Lose(!is_lost(), [this] { TQxAttribLevel::lose(); });
}

void TQxMatchedAttrib::delist() {
    if (m_tableExit.Fire()) TagUtil::RemoveFromQuickLookUpTable(this);
    TQxAttribLevel::delist();
}

void TQxMatchedAttrib::fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) {
    TQxAttribLevel::fix_common(array, reason);
    KRV::after_restore([this] {
        // A mark restored with an empty identifier gets no entry, whereas the constructor hands
        // every new mark to the table.
        if (!GetFeatureIdentifier().empty()) TagUtil::AddToQuickLookUpTable(this);
    });
}

// A mark that moved in the attribute chain or to another owner counts as changed, even when its
// data are equal.
bool TQxMatchedAttrib::bulletin_no_change_vf(const ENTITY* before) const {
    auto* other = dynamic_cast<const TQxMatchedAttrib*>(before);
    return other != nullptr && SamePlace(this, other) && other->GetFeatureIdentifier() == GetFeatureIdentifier() &&
           other->GetName() == GetName() && other->GetLocalOrientation() == GetLocalOrientation();
}

void TQxMatchedAttrib::roll_exchange_external_data(ENTITY* other) {
    TQxAttribLevel::roll_exchange_external_data(other);
    if (auto* mark = dynamic_cast<TQxMatchedAttrib*>(other))
        InitFields().m_featureId.swap_stl_memory_for_roll(mark->InitFields().m_featureId);
}

void TQxMatchedAttrib::roll_notify(int type, ENTITY* other) {
    TQxAttribLevel::roll_notify(type, other);
    if (TagUtil::RollCallbackDisabled()) return;
    switch (type) {
    case 1: TagUtil::RemoveFromQuickLookUpTable(this); break;
    case 3: TagUtil::AddToQuickLookUpTable(this); break;
    // The entry is re-keyed only if the two keys differ and both marks belong to the same history
    // stream; otherwise it stays as it is.
    case 2: {
        auto* before = dynamic_cast<TQxMatchedAttrib*>(other);
        if (before == nullptr || before->GetFeatureIdentifier() == GetFeatureIdentifier()) break;
        if (MarkKey(GetFeatureIdentifier()) == MarkKey(before->GetFeatureIdentifier())) break;
        HISTORY_STREAM* mine = nullptr;
        HISTORY_STREAM* theirs = nullptr;
        if (!api_get_history_from_entity(this, mine) || mine == nullptr) break;
        if (!api_get_history_from_entity(before, theirs) || theirs != mine) break;
        TagUtil::RemoveFromQuickLookUpTable(this);
        // This mark still holds its own identifier here, so the key of the other one has to be
        // passed explicitly. If that identifier is empty, the mark just leaves the table.
        if (!before->GetFeatureIdentifier().empty())
            TagUtil::AddToQuickLookUpTable(MarkKey(before->GetFeatureIdentifier()), this);
        break;
    }
    default: break;
    }
}

void TQxMatchedAttrib::split_owner(ENTITY* piece) {
    KRVTQxSetActivePartition partition(piece);
    new TQxMatchedAttrib(piece, GetFeatureIdentifier(), GetName(), GetLocalOrientation());
}

void TQxMatchedAttrib::copy_owner(ENTITY* copy) {
    // A copy gets the mark only while this switch is on; a split piece gets one in any case.
    if (TagUtil::CopyMatchedAttribute()) new TQxMatchedAttrib(copy, GetFeatureIdentifier(), GetName(), GetLocalOrientation());
}

void TQxMatchedAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    KRVTQxSetActivePartition partition(other);
    if (!ownerDeleted) return;
    // Identifiers alone decide: if the other entity has a mark with this identifier, this one is
    // not moved, even if the names differ.
    for (TQxMatchedAttrib* m = FindOn(other); m != nullptr; m = FindNextOn(m))
        if (m->GetFeatureIdentifier() == GetFeatureIdentifier()) return;
    move(other);
}

bool TQxImmediateMatchedAttrib::bulletin_no_change_vf(const ENTITY* before) const {
    auto* other = dynamic_cast<const TQxImmediateMatchedAttrib*>(before);
    return other != nullptr && SamePlace(this, other) && other->GetName() == GetName();
}

void TQxImmediateMatchedAttrib::split_owner(ENTITY* piece) {
    KRVTQxSetActivePartition partition(piece);
    new TQxImmediateMatchedAttrib(piece, GetName());
}

void TQxImmediateMatchedAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    KRVTQxSetActivePartition partition(other);
    // The survivor's own immediate mark wins whatever its name, so a merge never adds a second
    // one.
    if (ownerDeleted && FindOn(other) == nullptr) move(other);
}
