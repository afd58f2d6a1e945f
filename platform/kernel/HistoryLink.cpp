/*
 * Decides, for each event the entity layer reports, whether the open board gains a record, alters
 * one or drops one. Two things steer the decisions: the stream an entity names, set through
 * join(), and the record its rollback() returns. Creation and restore add type 1 records, a first
 * change adds type 2, and a loss turns a record already there into type 3. Losing an entity
 * therefore depends on note_change having run before it.
 */
#include "platform/kernel/HistoryLink.h"

#include "platform/kernel/HistoryInternals.h"

using KRV::history_core;

namespace KRV_history {

void note_created(ENTITY* entity) {
    if (KRV::making_backup()) {
        EntityInternals::mark_backup_copy(entity);
        return;
    }
    // A restored entity gets its record from note_restored instead, once its stream is known.
    if (EntityInternals::restoring() || history_core::quiet()) return;
    // The checkpoint comes before the logging test, so a hook can fail a creation even with
    // logging off.
    history_core::checkpoint();
    if (!history_core::logging()) return;
    history_core::join(entity, history_core::default_stream());
    history_core::add_record(entity, 1, nullptr, kernel_links{});
}

void note_change(ENTITY* entity) {
    if (entity->is_backup_copy() || KRV::making_backup() || history_core::quiet()) return;
    history_core::checkpoint();
    HISTORY_STREAM* stream = live_stream(EntityInternals::history_field(entity));
    if (stream == nullptr || entity->is_lost()) return;
    const BULLETIN* current = entity->rollback();
    // The open board already holds the state to return to. Creating an entity and then changing it
    // twice leaves one type 1 record and no backup.
    if (current != nullptr && history_core::in_open_board(current, stream)) return;
    // Read before make_backup and add_record run, so the record gets the links as they stood on
    // entry.
    const kernel_links before = EntityInternals::links(entity);
    history_core::add_record(entity, 2, history_core::make_backup(entity), before);
}

loss note_lost(ENTITY* entity) {
    if (entity->is_backup_copy() || live_stream(EntityInternals::history_field(entity)) == nullptr) return loss::free;
    // lose() called backup() first, so the open board holds the entity unless a roll is
    // running (nothing is recorded then, and the entity goes at once).
    BULLETIN* current = entity->rollback();
    if (current == nullptr || !history_core::in_open_board(current, entity->history())) return loss::free;
    if (current->type == 1) return loss::made; // nothing to undo once it is unhooked
    // The backup and links saved for the change serve the deletion too, so no second record is
    // added.
    current->type = 3;
    return loss::kept;
}

void note_restored(ENTITY* entity, HISTORY_STREAM* stream) {
    if (!history_core::alive(stream)) return;
    history_core::join(entity, stream);
    history_core::add_record(entity, 1, nullptr, kernel_links{});
}

void note_discarded(ENTITY* entity) {
    BULLETIN* current = entity->rollback();
    if (current != nullptr && current->type == 1) history_core::drop(current);
}

void note_copied(const ENTITY* source, ENTITY* copy) {
    // Other copies keep the history their construction gave them.
    if (copy->is_backup_copy()) history_core::join(copy, source->history());
}

void note_destroyed(ENTITY* entity) {
    history_core::forget(entity);
    history_core::join(entity, nullptr);
}

void note_forgotten(ENTITY* entity) { history_core::forget(entity); }

HISTORY_STREAM* live_stream(HISTORY_STREAM* stream) { return history_core::alive(stream) ? stream : nullptr; }

} // namespace KRV_history
