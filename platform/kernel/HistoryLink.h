#pragma once

class ENTITY;
class HISTORY_STREAM;

// The seam between the entity layer and the undo layer. The entity layer calls these at
// the moments the undo layer must see; HistoryLink.cpp is the undo layer's to fill in
// (without it every call does nothing and nothing is kept for undo).
namespace KRV_history {

// An entity was constructed (also copies for undo and restored entities: the undo layer
// knows when it is making a backup or running a restore).
void note_created(ENTITY* entity);
// The entity's data is about to change (ENTITY::backup).
void note_change(ENTITY* entity);
// The entity leaves the model: its owner, chain place and attributes' losses are done, it
// is still hooked into its structures. True when a history keeps the object for undo, in
// which case the kernel does not free it.
bool note_lost(ENTITY* entity);
// A restore read the entity into `stream` (may be null); called before any fix_pointers.
void note_restored(ENTITY* entity, HISTORY_STREAM* stream);
// A failed restore is about to free an entity it made.
void note_discarded(ENTITY* entity);

} // namespace KRV_history
