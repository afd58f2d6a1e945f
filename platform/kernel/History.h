#pragma once

#include <cstddef>
#include <vector>

#include "platform/kernel/Entity.h"
#include "platform/kernel/KernelError.h"

class DELTA_STATE;
class BULLETIN_BOARD;

namespace KRV {
struct history_core;
}

// Undo and redo.
//
// A history stream holds delta states (api_note_state closes one); a delta state holds
// bulletin boards (one per API bracket, one for the changes made outside brackets); a
// board holds one record per entity it touched: creation (1), change (2, with a backup
// made by make_copy the first time the entity called backup() in that board) or
// deletion (3, with the backup of the state the entity left with). Every entity knows its
// stream (ENTITY::history) and its newest record (ENTITY::rollback).
//
// While logging is on, new entities join the default stream; entities made while it is
// off belong to no history (changes to entities already in a stream are still recorded,
// in that stream). An entity in no history is freed as soon as it is lost; a lost entity
// that a history records is kept until the history no longer needs it (prune, delete, or
// a redo branch given up), and one created and lost in the same board is freed at once.
//
// Rolling (api_undo, api_redo, and a failed bracket rolling back its own board) takes the
// boards rolled one at a time, newest first on undo and oldest first on redo, so that an
// entity recorded in several boards is told about each of its states in turn; each
// board's records (newest first on undo) go in three passes, so that every notification
// sees a whole model:
//   1. an entity leaving (type 1) gets roll_notify(1, backup-or-null) with its owner,
//      chain place and history still in place, then delist(); a change (type 2) gets
//      roll_notify(2, backup) while the live object still holds the current state;
//   2. each record is exchanged: roll_exchange_external_data(backup), then the data
//      through the classes' own copies: temp = live.make_copy(); live.roll_assign(backup);
//      backup.roll_assign(temp); delete temp (never a byte swap); then the kernel's own
//      state (owner, chain links, own chain head, lost) is exchanged with the record's;
//   3. an entity coming back (type 3), now re-attached, gets enlist(), then
//      roll_notify(3, backup-or-null).
// Then creation and deletion records flip (1 <-> 3), so that the next roll of the same
// records notifies the opposite way. Backups and temporaries are made with
// KRV::making_backup() true, are marked ENTITY::is_backup_copy(), and are never recorded
// or enlisted. Rolls record nothing themselves; roll_notify overrides must not throw.

class HISTORY_STREAM {
public:
    // States api_undo can roll back (un-noted changes count as one) and api_redo forward.
    int undo_states() const;
    int redo_states() const;

    HISTORY_STREAM(const HISTORY_STREAM&) = delete;
    HISTORY_STREAM& operator=(const HISTORY_STREAM&) = delete;

private:
    friend struct KRV::history_core;
    HISTORY_STREAM() = default;
    ~HISTORY_STREAM() = default;

    std::vector<DELTA_STATE*> m_states; // applied states, oldest first, then undone ones
    std::size_t m_applied = 0;
    DELTA_STATE* m_open = nullptr;       // the state being recorded
    BULLETIN_BOARD* m_ambient = nullptr; // its board for changes outside brackets
    int m_users = 0;                     // entities that name this stream
    bool m_dead = false;                 // deleted; freed with its last user
};

namespace KRV {
// True while the undo layer makes a backup or a roll's temporary (make_copy): constructors
// can read it to leave such copies unregistered.
bool making_backup();
} // namespace KRV

// Logging: on by default.
bool logging_opt_on();
void set_logging(int on);

// The stream new entities join; made on first use, replaceable (not while an API bracket
// is open). Deleting the default stream makes a fresh one the default.
HISTORY_STREAM* api_get_default_history();
outcome api_set_default_history(HISTORY_STREAM* stream);
outcome api_create_history(HISTORY_STREAM*& stream);
// Frees every state of the stream (and what only they kept); the stream's entities then
// belong to no history. Not while an API bracket is open.
outcome api_delete_history(HISTORY_STREAM* stream);

// Whether the entity (live, being lost, or a backup copy) is recorded in a history, and
// in which; streams compare by identity. False and null for a null entity.
bool api_get_history_from_entity(const ENTITY* entity, HISTORY_STREAM*& stream);

// Closes the open state of the stream (null: the default); a state with no records is not
// kept. Undo, redo and prune note first and refuse to run inside an API bracket.
outcome api_note_state(HISTORY_STREAM* stream = nullptr);
// Rolls back (forward) up to `states` states; fewer when the stream holds fewer.
outcome api_undo(int states, HISTORY_STREAM* stream = nullptr);
outcome api_redo(int states, HISTORY_STREAM* stream = nullptr);
// Forgets the oldest states so that at most `keep` can be undone; what only they kept
// (lost entities, backups) is freed. The redo branch stays.
outcome api_prune_history(HISTORY_STREAM* stream = nullptr, int keep = 0);
// Gives up the redo branch at once, as the next recorded change would: the undone states
// and what only they kept (entities whose creation was undone, backups) are freed. Notes
// first; not inside an API bracket.
outcome api_discard_redo(HISTORY_STREAM* stream = nullptr);
