#pragma once

class ENTITY;
class HISTORY_STREAM;

// The seam between the entity layer and the undo layer: the entity layer calls these at
// the moments the undo layer must see (HistoryLink.cpp; the streams are in History.cpp).
namespace KRV_history {

// An entity was constructed. Inside a backup (or a roll's temporary) it is marked as a
// backup copy; during a restore it waits for note_restored; otherwise, with logging on, it
// joins the default stream with a creation record. Inside a bracket this is a kernel call
// that a test hook may make fail (it then throws before anything is recorded).
void note_created(ENTITY* entity);
// The entity's data is about to change (ENTITY::backup); also a kernel call for the hooks.
void note_change(ENTITY* entity);
// What a history does with an entity being lost (note_lost).
enum class loss {
    kept, // a deletion record keeps it for undo: the kernel does not free it
    made, // made in the open board: freed once unhooked, after note_discarded
    free, // nothing needs it: the kernel frees it
};
// The entity leaves the model: its owner, chain place and attributes' losses are done, it
// is still hooked into its structures. For `made`, the creation record stays until the
// entity is unhooked: unhooking can fail, and the record is then what makes the failed
// bracket's roll free it, after every frame of its lose has let go of it.
loss note_lost(ENTITY* entity);
// A restore read the entity into `stream` (may be null); called before any fix_pointers.
void note_restored(ENTITY* entity, HISTORY_STREAM* stream);
// The kernel is about to free an entity made in the open board (by a failed restore, or
// lost and unhooked): its creation record goes.
void note_discarded(ENTITY* entity);
// make_copy made `copy` of `source`: the copy answers the source's history.
void note_copied(const ENTITY* source, ENTITY* copy);
// The entity is being destroyed, or is to be taken out of its records (clear_rollback).
void note_destroyed(ENTITY* entity);
void note_forgotten(ENTITY* entity);
// `stream` while it is alive, null once it was deleted.
HISTORY_STREAM* live_stream(HISTORY_STREAM* stream);

} // namespace KRV_history
