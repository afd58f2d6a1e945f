/*
 * Keeps a set of split records on a face, stores it as a counted list and carries it to split
 * pieces and copies. Saving and restoring call ATTRIB_TQx directly, and both must keep that same
 * order.
 */
#include "attributes/VolumeTrackAttrib.h"

#include "name/NameStreams.h"
#include "name/Scopes.h"

void TQxSplitVTFields::save_fields() const {
    write_counted_list(m_records, [](const KRVTQxSplitVTData& record) { record.write_split_vt_data(); });
}

void TQxSplitVTFields::restore_fields(int) {
    // A record is at least its id, its name count and its direction.
    read_counted_list(3, [&] {
        KRVTQxSplitVTData record;
        record.read_split_vt_data();
        // The set drops a record equal to one already read, so it can end up smaller than the
        // stored count.
        m_records.insert(record);
    });
}

bool TQxSplitVTAttrib::AddSplitVTData(const KRVTQxSplitVTData& record) {
    Modify([&record](auto& f) { f.m_records.insert(record); });
    return true;
}

void TQxSplitVTAttrib::save_common(ENTITY_LIST& list) const {
    write_id_level(c_typeName, c_level);
    ATTRIB_TQx::save_common(list);
    fields().save_fields();
}

void TQxSplitVTAttrib::restore_common() {
    ATTRIB_TQx::restore_common();
    InitFields().restore_fields(TQxCurrentAttribVersion());
}

void TQxSplitVTAttrib::FollowOnto(ENTITY* entity) const {
    // The partition must be active before the allocation below, so that the new attribute is
    // created in the entity's partition.
    KRVTQxSetActivePartition partition(entity);
    auto* made = new TQxSplitVTAttrib(entity);
    made->InitFields() = fields();
}
