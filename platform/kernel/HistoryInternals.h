#pragma once

#include <vector>

#include "platform/kernel/EntityInternals.h"
#include "platform/kernel/History.h"

// Kernel-only: the undo layer's records and the calls the entity seam (HistoryLink.cpp)
// and the API bracket (Bracket.cpp) make into it.

class BULLETIN {
public:
    // Pooled (History.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    int type;           // 1 creation, 2 change, 3 deletion (as the next roll treats it)
    ENTITY* entity;     // null once the entity was destroyed or forgotten
    ENTITY* backup;     // the other state (change, deletion), null for a creation
    kernel_links links; // the other kernel state (for a creation: out of the model)
    HISTORY_STREAM* stream;
    BULLETIN_BOARD* board = nullptr;
    BULLETIN* older = nullptr; // the same entity's records, through all boards
    BULLETIN* newer = nullptr;
    std::size_t slot = 0; // index in the board
};

class BULLETIN_BOARD {
public:
    std::vector<BULLETIN*> records; // in recording order; null where one was dropped
    std::size_t live = 0;
};

class DELTA_STATE {
public:
    std::vector<BULLETIN_BOARD*> boards;
};

namespace KRV {

struct history_core {
    static bool logging();
    // True while rolling or discarding: nothing is recorded then.
    static bool quiet();
    static HISTORY_STREAM* default_stream();
    static bool alive(const HISTORY_STREAM* stream) { return stream != nullptr && !stream->m_dead; }
    // The entity names `stream` (null: none) from now on.
    static void join(ENTITY* entity, HISTORY_STREAM* stream);
    // make_copy with making_backup() true.
    static ENTITY* make_backup(const ENTITY* entity);
    static bool in_open_board(const BULLETIN* record, const HISTORY_STREAM* stream);
    // A new record for an entity of a live stream, in the open board (gives up the
    // stream's redo branch first).
    static void add_record(ENTITY* entity, int type, ENTITY* backup, const kernel_links& links);
    // Removes a record without rolling it (frees its backup).
    static void drop(BULLETIN* record);
    // Takes the entity out of all its records.
    static void forget(ENTITY* entity);

    // API brackets: a board per open bracket. A failed one rolls back and is discarded; a
    // successful inner one merges into its parent; the outermost goes to the streams.
    static void open_bracket();
    static void tidy_bracket();
    static void close_bracket(bool ok);
    static bool in_bracket();
    // A kernel call inside a bracket, where a test hook may make it fail (Bracket.cpp).
    static void checkpoint();

    // The streams' states (History.cpp).
    static HISTORY_STREAM* create();
    static DELTA_STATE* open_state(HISTORY_STREAM* stream);
    static void discard_redo(HISTORY_STREAM* stream);
    static void note(HISTORY_STREAM* stream);
    static void roll_states(HISTORY_STREAM* stream, int states, bool undo);
    static void prune(HISTORY_STREAM* stream, std::size_t keep);
    static void remove(HISTORY_STREAM* stream);
    static void make_default(HISTORY_STREAM* stream);
};

} // namespace KRV
