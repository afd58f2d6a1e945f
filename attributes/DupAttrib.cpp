/*
 * Keeps the duplicate mark of a face consistent while the face is copied, lost or merged. Losing
 * the mark and removing its table entry are two steps: lose() prepares the removal and unhook()
 * carries it out.
 */
#include "attributes/DupAttrib.h"

#include "attributes/NameTagAttrib.h"
#include "name/NameStreams.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"

void TQxDupFields::save_fields() const { write_guid(m_progenitorGuid); }
void TQxDupFields::restore_fields(int) { read_guid(m_progenitorGuid); }

ENTITY* TQxDupAttrib::copy_data(ENTITY_LIST& list, pointer_map* pm, unsigned flags, SCAN_TYPE reason) const {
    auto* copy = static_cast<TQxDupAttrib*>(TQxAttribLevel::copy_data(list, pm, flags, reason));
    // The base copy brings the GUID along, so it is cleared on the copy afterwards.
    copy->InitFields().m_progenitorGuid = KRVTQxGUID::c_nil;
    return copy;
}

void TQxDupAttrib::SetProgenitorGuid(const KRVTQxGUID& guid) {
    Modify([&guid](auto& f) { f.m_progenitorGuid = guid; });
}

void TQxDupAttrib::lose() {
    // Both conditions are evaluated before the base loss runs, while the mark still has its state
    // from before the loss.
    m_tableExit.Lose(!is_lost() && TQxNameTagAttrib::HasHistory(this), [this] { TQxAttribLevel::lose(); });
}

void TQxDupAttrib::unhook() {
    TQxAttribLevel::unhook();
    // The entry goes only after the base unhook has returned, and only if Fire() confirms a
    // removal prepared by lose().
    if (m_tableExit.Fire()) TagUtil::RemoveFromQuickLookUpTable(this);
}

void TQxDupAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!is_face(other) || !ownerDeleted) return;
    // A mark already on the surviving face wins, and this one is not moved.
    if (FindOn(other) != nullptr) return;
    KRVTQxSetActivePartition partition(other);
    move(other);
}
