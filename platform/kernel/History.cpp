#include "platform/kernel/History.h"

#include <algorithm>
#include <utility>

#include "platform/kernel/HistoryInternals.h"

using KRV::history_core;

namespace {

bool g_logging = true;
int g_making = 0;
int g_quiet = 0;
int g_walking = 0; // a loop over a board's records by index is running
HISTORY_STREAM* g_default = nullptr;

std::vector<HISTORY_STREAM*>& streams() {
    static auto* v = new std::vector<HISTORY_STREAM*>;
    return *v;
}

std::vector<BULLETIN_BOARD*>& brackets() {
    static auto* v = new std::vector<BULLETIN_BOARD*>;
    return *v;
}

struct counter_scope {
    explicit counter_scope(int& c) : m_c(c) { ++m_c; }
    ~counter_scope() { --m_c; }
    counter_scope(const counter_scope&) = delete;
    counter_scope& operator=(const counter_scope&) = delete;
    int& m_c;
};

// Nothing is recorded, and nothing lost is freed, until the outermost of these ends.
struct quiet_scope {
    counter_scope quiet{g_quiet};
    EntityInternals::defer_frees keep;
};

outcome in_bracket_refused() { return outcome(KRV_ERR_BAD_ARGUMENT, "not allowed inside an API bracket"); }

void unchain(BULLETIN* r) {
    if (r->newer != nullptr) r->newer->older = r->older;
    else if (r->entity != nullptr) EntityInternals::rollback_field(r->entity) = r->older;
    if (r->older != nullptr) r->older->newer = r->newer;
    r->older = r->newer = nullptr;
}

// Tombstones of dropped records are squeezed out once they are the majority, so that a
// long-lived board (changes outside brackets) stays proportional to its records.
void compact(BULLETIN_BOARD* b) {
    if (g_walking > 0 || b->records.size() < 64 || b->live * 2 >= b->records.size()) return;
    std::size_t n = 0;
    for (BULLETIN* r : b->records)
        if (r != nullptr) {
            r->slot = n;
            b->records[n++] = r;
        }
    b->records.resize(n);
}

void append(BULLETIN_BOARD* b, BULLETIN* r) {
    compact(b);
    r->board = b;
    r->slot = b->records.size();
    b->records.push_back(r);
    ++b->live;
}

// The history forgets a record. A deletion record was all that kept its entity (it is out
// of the model), so the entity goes with it.
void discard(BULLETIN* r) {
    ENTITY* out = r->type == 3 ? r->entity : nullptr;
    history_core::drop(r);
    if (out != nullptr) EntityInternals::free_entity(out);
}

// Newest first: an object that holds another (made before it) goes before what it holds.
void discard_board(BULLETIN_BOARD* b) {
    for (std::size_t i = b->records.size(); i-- > 0;)
        if (BULLETIN* r = b->records[i]) discard(r);
    delete b;
}

void discard_state(DELTA_STATE* state) {
    for (std::size_t i = state->boards.size(); i-- > 0;) discard_board(state->boards[i]);
    delete state;
}

bool has_records(const DELTA_STATE* state) {
    return state != nullptr && std::any_of(state->boards.begin(), state->boards.end(),
                                           [](const BULLETIN_BOARD* b) { return b->live > 0; });
}

} // namespace

// ---- record storage: records come and go by the hundred thousand, so a free list keeps
// them close together (except under the address sanitizer, which should see each one).

#if defined(__SANITIZE_ADDRESS__)
#define KRV_PLAIN_RECORDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KRV_PLAIN_RECORDS 1
#endif
#endif

#ifdef KRV_PLAIN_RECORDS
void* BULLETIN::operator new(std::size_t size) { return ::operator new(size); }
void BULLETIN::operator delete(void* block) noexcept { ::operator delete(block); }
#else
namespace {

union record_slot {
    record_slot* next;
    alignas(BULLETIN) unsigned char bytes[sizeof(BULLETIN)];
};

// Blocks are never given back: they stay reachable through the free list.
record_slot* g_freeRecords = nullptr;

} // namespace

void* BULLETIN::operator new(std::size_t size) {
    if (size != sizeof(BULLETIN)) return ::operator new(size);
    if (g_freeRecords == nullptr) {
        constexpr std::size_t k_block = 1024;
        auto* block = static_cast<record_slot*>(::operator new(k_block * sizeof(record_slot)));
        for (std::size_t i = 0; i < k_block; ++i) block[i].next = i + 1 < k_block ? &block[i + 1] : nullptr;
        g_freeRecords = block;
    }
    record_slot* slot = g_freeRecords;
    g_freeRecords = slot->next;
    return slot;
}

void BULLETIN::operator delete(void* block) noexcept {
    auto* slot = static_cast<record_slot*>(block);
    slot->next = g_freeRecords;
    g_freeRecords = slot;
}
#endif

namespace {

// ---- rolling

void exchange(BULLETIN* r) {
    ENTITY* e = r->entity;
    ENTITY* b = r->backup;
    if (b != nullptr) {
        e->roll_exchange_external_data(b);
        if (ENTITY* temp = history_core::make_backup(e)) {
            e->roll_assign(*b);
            b->roll_assign(*temp);
            delete temp;
        }
    }
    EntityInternals::exchange_links(e, r->links, b);
}

// Rolls one board's records in three passes, so that every notification sees a whole
// model: within a board each entity has one record.
void roll_board(const BULLETIN_BOARD* board, bool undo) {
    std::vector<BULLETIN*> seq;
    seq.reserve(board->live);
    if (undo) std::copy_if(board->records.rbegin(), board->records.rend(), std::back_inserter(seq), [](BULLETIN* r) { return r; });
    else std::copy_if(board->records.begin(), board->records.end(), std::back_inserter(seq), [](BULLETIN* r) { return r; });

    for (BULLETIN* r : seq) {
        ENTITY* e = r->entity;
        if (e == nullptr) continue;
        if (r->type == 1) {
            e->roll_notify(1, r->backup);
            e->delist();
        } else if (r->type == 2) {
            e->roll_notify(2, r->backup);
        }
    }
    for (BULLETIN* r : seq)
        if (r->entity != nullptr) exchange(r);
    for (BULLETIN* r : seq) {
        if (r->type == 2) continue;
        const bool back = r->type == 3;
        r->type = 4 - r->type; // the next roll of this record goes the other way
        if (ENTITY* e = r->entity; e != nullptr && back) {
            e->enlist();
            e->roll_notify(3, r->backup);
        }
    }
}

// Board by board, newest first on undo: an entity with records in several boards
// (created in one, changed in a later one) is told about each state in turn, each
// notification seeing the state that its own record starts from.
void roll(const std::vector<BULLETIN_BOARD*>& boards, bool undo) {
    quiet_scope quiet;
    if (undo)
        for (auto b = boards.rbegin(); b != boards.rend(); ++b) roll_board(*b, undo);
    else
        for (const BULLETIN_BOARD* b : boards) roll_board(b, undo);
}

// A successful inner bracket's records join its parent's board. Where the parent already
// holds the entity, the parent's record (the older state) stays: a deletion makes it a
// deletion, and an entity created in the parent and lost in the child is freed.
void merge(BULLETIN_BOARD* child, BULLETIN_BOARD* parent) {
    counter_scope walking(g_walking);
    for (BULLETIN*& slot : child->records) {
        BULLETIN* r = slot;
        if (r == nullptr) continue;
        BULLETIN* older = r->older;
        if (r->entity != nullptr && older != nullptr && older->board == parent) {
            if (r->type == 3 && older->type == 1) {
                ENTITY* e = r->entity;
                history_core::drop(r);
                history_core::drop(older);
                EntityInternals::free_entity(e);
            } else {
                if (r->type == 3) older->type = 3;
                history_core::drop(r);
            }
        } else {
            slot = nullptr;
            append(parent, r);
        }
    }
    delete child;
}

// The outermost bracket's records go to their streams: the board itself when they all
// belong to one live stream, else one new board per stream.
void distribute(BULLETIN_BOARD* b) {
    HISTORY_STREAM* only = nullptr;
    const bool one = std::all_of(b->records.begin(), b->records.end(), [&](const BULLETIN* r) {
        if (r == nullptr) return true;
        if (only == nullptr) only = r->stream;
        return r->entity != nullptr && r->stream == only && history_core::alive(only);
    });
    if (one) {
        if (only != nullptr) history_core::open_state(only)->boards.push_back(b);
        else delete b;
        return;
    }
    std::vector<std::pair<HISTORY_STREAM*, BULLETIN_BOARD*>> targets;
    for (BULLETIN*& slot : b->records) {
        BULLETIN* r = slot;
        if (r == nullptr) continue;
        HISTORY_STREAM* s = r->stream;
        if (r->entity == nullptr || !history_core::alive(s)) {
            discard(r);
            continue;
        }
        auto it = std::find_if(targets.begin(), targets.end(), [s](const auto& t) { return t.first == s; });
        if (it == targets.end()) {
            DELTA_STATE* open = history_core::open_state(s);
            open->boards.push_back(new BULLETIN_BOARD);
            it = targets.emplace(targets.end(), s, open->boards.back());
        }
        slot = nullptr;
        append(it->second, r);
    }
    delete b;
}

} // namespace

// ---- the core

namespace KRV {

bool making_backup() { return g_making > 0; }

bool history_core::logging() { return g_logging; }
bool history_core::quiet() { return g_quiet > 0; }

HISTORY_STREAM* history_core::create() {
    auto* s = new HISTORY_STREAM;
    streams().push_back(s);
    return s;
}

HISTORY_STREAM* history_core::default_stream() {
    if (g_default == nullptr) g_default = create();
    return g_default;
}

void history_core::make_default(HISTORY_STREAM* s) { g_default = s; }

void history_core::join(ENTITY* e, HISTORY_STREAM* s) {
    HISTORY_STREAM*& field = EntityInternals::history_field(e);
    if (field == s) return;
    if (HISTORY_STREAM* old = field)
        if (--old->m_users == 0 && old->m_dead) delete old;
    field = s;
    if (s != nullptr) ++s->m_users;
}

ENTITY* history_core::make_backup(const ENTITY* e) {
    counter_scope making(g_making);
    return e->make_copy();
}

bool history_core::in_open_board(const BULLETIN* r, const HISTORY_STREAM* s) {
    if (!brackets().empty()) return r->board == brackets().back();
    return s->m_ambient != nullptr && r->board == s->m_ambient;
}

DELTA_STATE* history_core::open_state(HISTORY_STREAM* s) {
    if (s->m_open == nullptr) s->m_open = new DELTA_STATE;
    return s->m_open;
}

void history_core::add_record(ENTITY* e, int type, ENTITY* backup, const kernel_links& links) {
    HISTORY_STREAM* s = EntityInternals::history_field(e);
    discard_redo(s);
    BULLETIN_BOARD* board;
    if (!brackets().empty()) {
        board = brackets().back();
    } else {
        if (s->m_ambient == nullptr) {
            s->m_ambient = new BULLETIN_BOARD;
            open_state(s)->boards.push_back(s->m_ambient);
        }
        board = s->m_ambient;
    }
    auto* r = new BULLETIN{type, e, backup, links, s};
    append(board, r);
    BULLETIN*& head = EntityInternals::rollback_field(e);
    r->older = head;
    if (head != nullptr) head->newer = r;
    head = r;
}

void history_core::drop(BULLETIN* r) {
    unchain(r);
    BULLETIN_BOARD* b = r->board;
    if (b != nullptr && r->slot < b->records.size() && b->records[r->slot] == r) {
        b->records[r->slot] = nullptr;
        --b->live;
    }
    delete r->backup;
    delete r;
}

void history_core::forget(ENTITY* e) {
    BULLETIN*& head = EntityInternals::rollback_field(e);
    for (BULLETIN* r = head; r != nullptr;) {
        BULLETIN* older = r->older;
        r->entity = nullptr;
        r->older = r->newer = nullptr;
        r = older;
    }
    head = nullptr;
}

// ---- brackets

bool history_core::in_bracket() { return !brackets().empty(); }

void history_core::open_bracket() {
    // What was changed before the outermost bracket stays before it in every stream.
    if (brackets().empty())
        for (HISTORY_STREAM* s : streams()) s->m_ambient = nullptr;
    brackets().push_back(new BULLETIN_BOARD);
}

void history_core::tidy_bracket() {
    if (brackets().empty()) return;
    BULLETIN_BOARD* b = brackets().back();
    counter_scope walking(g_walking);
    for (std::size_t i = 0; i < b->records.size(); ++i) {
        BULLETIN* r = b->records[i];
        if (r == nullptr || r->type != 2 || r->entity == nullptr || r->backup == nullptr) continue;
        // The kernel checks its own state itself, so a class compares only its data.
        if (r->entity->bulletin_no_change_vf(r->backup) && EntityInternals::links(r->entity) == r->links) drop(r);
    }
}

void history_core::close_bracket(bool ok) {
    BULLETIN_BOARD* b = brackets().back();
    brackets().pop_back();
    if (!ok) {
        roll({b}, true);
        quiet_scope quiet;
        discard_board(b);
    } else if (!brackets().empty()) {
        merge(b, brackets().back());
    } else {
        distribute(b);
    }
    enlist_new_entities();
}

// ---- states

void history_core::discard_redo(HISTORY_STREAM* s) {
    if (s->m_states.size() == s->m_applied) return;
    quiet_scope quiet;
    while (s->m_states.size() > s->m_applied) {
        DELTA_STATE* state = s->m_states.back();
        s->m_states.pop_back();
        discard_state(state);
    }
}

void history_core::note(HISTORY_STREAM* s) {
    s->m_ambient = nullptr;
    DELTA_STATE* state = s->m_open;
    s->m_open = nullptr;
    if (state == nullptr) return;
    if (!has_records(state)) {
        discard_state(state);
        return;
    }
    // A record gave up the redo branch, so the new state follows the applied ones.
    s->m_states.push_back(state);
    s->m_applied = s->m_states.size();
}

void history_core::roll_states(HISTORY_STREAM* s, int states, bool undo) {
    note(s);
    for (int i = 0; i < states; ++i) {
        if (undo ? s->m_applied == 0 : s->m_applied == s->m_states.size()) break;
        if (undo) --s->m_applied;
        roll(s->m_states[s->m_applied]->boards, undo);
        if (!undo) ++s->m_applied;
    }
}

void history_core::prune(HISTORY_STREAM* s, std::size_t keep) {
    note(s);
    if (s->m_applied <= keep) return;
    const std::size_t n = s->m_applied - keep;
    quiet_scope quiet;
    for (std::size_t i = 0; i < n; ++i) discard_state(s->m_states[i]);
    s->m_states.erase(s->m_states.begin(), s->m_states.begin() + static_cast<std::ptrdiff_t>(n));
    s->m_applied = keep;
}

void history_core::remove(HISTORY_STREAM* s) {
    discard_redo(s);
    prune(s, 0);
    // Only now: destructors that ran above still saw their objects' history.
    s->m_dead = true;
    streams().erase(std::find(streams().begin(), streams().end(), s));
    if (g_default == s) g_default = nullptr;
    if (s->m_users == 0) delete s;
}

} // namespace KRV

// ---- the interface

int HISTORY_STREAM::undo_states() const { return static_cast<int>(m_applied) + (has_records(m_open) ? 1 : 0); }
int HISTORY_STREAM::redo_states() const { return static_cast<int>(m_states.size() - m_applied); }

bool logging_opt_on() { return g_logging; }
void set_logging(int on) { g_logging = on != 0; }

HISTORY_STREAM* api_get_default_history() { return history_core::default_stream(); }

outcome api_set_default_history(HISTORY_STREAM* stream) {
    if (!history_core::alive(stream)) return outcome(KRV_ERR_NULL_ARGUMENT, "no live history stream");
    if (history_core::in_bracket()) return in_bracket_refused();
    history_core::make_default(stream);
    return outcome();
}

outcome api_create_history(HISTORY_STREAM*& stream) {
    stream = history_core::create();
    return outcome();
}

outcome api_delete_history(HISTORY_STREAM* stream) {
    if (!history_core::alive(stream)) return outcome(KRV_ERR_NULL_ARGUMENT, "no live history stream");
    if (history_core::in_bracket()) return in_bracket_refused();
    history_core::remove(stream);
    return outcome();
}

bool api_get_history_from_entity(const ENTITY* entity, HISTORY_STREAM*& stream) {
    stream = entity != nullptr ? entity->history() : nullptr;
    return stream != nullptr;
}

namespace {

// The stream an API call names (null: the default), checked to be alive and, for the
// calls that change states, that no bracket is open.
outcome checked(HISTORY_STREAM*& stream, bool outsideBrackets) {
    if (stream == nullptr) stream = history_core::default_stream();
    if (!history_core::alive(stream)) return outcome(KRV_ERR_BAD_ARGUMENT, "history stream was deleted");
    if (outsideBrackets && history_core::in_bracket()) return in_bracket_refused();
    return outcome();
}

} // namespace

outcome api_note_state(HISTORY_STREAM* stream) {
    outcome o = checked(stream, false);
    if (o.ok()) history_core::note(stream);
    return o;
}

outcome api_undo(int states, HISTORY_STREAM* stream) {
    outcome o = states < 0 ? outcome(KRV_ERR_BAD_ARGUMENT, "negative state count") : checked(stream, true);
    if (o.ok()) history_core::roll_states(stream, states, true);
    return o;
}

outcome api_redo(int states, HISTORY_STREAM* stream) {
    outcome o = states < 0 ? outcome(KRV_ERR_BAD_ARGUMENT, "negative state count") : checked(stream, true);
    if (o.ok()) history_core::roll_states(stream, states, false);
    return o;
}

outcome api_prune_history(HISTORY_STREAM* stream, int keep) {
    outcome o = keep < 0 ? outcome(KRV_ERR_BAD_ARGUMENT, "negative state count") : checked(stream, true);
    if (o.ok()) history_core::prune(stream, static_cast<std::size_t>(keep));
    return o;
}

outcome api_discard_redo(HISTORY_STREAM* stream) {
    outcome o = checked(stream, true);
    if (o.ok()) {
        history_core::note(stream);
        history_core::discard_redo(stream);
    }
    return o;
}
