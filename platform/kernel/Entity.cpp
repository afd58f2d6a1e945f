#include "platform/kernel/Entity.h"

#include <string>
#include <type_traits>
#include <utility>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EntityInternals.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/HistoryLink.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"

namespace {

// Entities lost while a lose() (or another walk over entities) is running are freed when
// the outermost one ends, so that no lose override ever runs on freed memory of an entity
// it is still walking.
int g_deferDepth = 0;
std::vector<ENTITY*>& to_free() {
    static std::vector<ENTITY*>* v = new std::vector<ENTITY*>;
    return *v;
}

std::vector<ENTITY*>& new_attached() {
    static std::vector<ENTITY*>* v = new std::vector<ENTITY*>;
    return *v;
}

std::vector<ENTITY*>* g_births = nullptr;

} // namespace

EntityInternals::defer_frees::defer_frees() { ++g_deferDepth; }

EntityInternals::defer_frees::~defer_frees() {
    if (--g_deferDepth != 0) return;
    // A destructor may free more (a held copy) but lose nothing; take the batch first.
    std::vector<ENTITY*> batch;
    batch.swap(to_free());
    for (ENTITY* e : batch) delete e;
}

void EntityInternals::free_entity(ENTITY* e) {
    if (g_deferDepth > 0) to_free().push_back(e);
    else delete e;
}

// ---- construction

ENTITY::ENTITY() {
    if (g_births != nullptr) {
        m_restoreSlot = static_cast<int>(g_births->size());
        g_births->push_back(this);
    }
    KRV_history::note_created(this);
}

ENTITY::ENTITY(const ENTITY&) : ENTITY() {}

ENTITY::~ENTITY() {
    if (m_newSlot >= 0) new_attached()[static_cast<std::size_t>(m_newSlot)] = nullptr;
    if (m_restoreSlot >= 0 && g_births != nullptr) (*g_births)[static_cast<std::size_t>(m_restoreSlot)] = nullptr;
    KRV_history::note_destroyed(this);
    // A detached attribute being deleted takes the attributes it owns with it.
    while (m_attrib != nullptr) delete m_attrib;
}

// ---- identity

int ENTITY::identity(int level) const { return level == 0 ? ENTITY_TYPE : -1; }
const char* ENTITY::type_name() const { return "ENTITY"; }
std::size_t ENTITY::size() const { return sizeof(ENTITY); }
ENTITY* ENTITY::owner() const { return nullptr; }

ENTITY* get_owner(const ENTITY* entity) {
    if (entity == nullptr) return nullptr;
    const ENTITY* e = entity;
    while (ENTITY* o = e->owner()) e = o;
    return const_cast<ENTITY*>(e);
}

// ---- life

void ENTITY::lose_attribs() {
    // Each lose unlinks its attribute; a lose may also lose or move others, so always
    // take the current head.
    while (ATTRIB* a = m_attrib) {
        a->lose();
        if (m_attrib == a) a->unlink(); // an override that never reached ATTRIB::lose
    }
}

void ENTITY::lose() {
    if (m_lost) return;
    EntityInternals::defer_frees scope;
    // The record of the state the entity leaves the model with (overrides that changed
    // structures before calling here were recorded by those changes).
    backup();
    lose_attribs();
    delist();
    m_lost = true;
    const KRV_history::loss fate = KRV_history::note_lost(this);
    unhook();
    if (fate == KRV_history::loss::kept) return;
    if (fate == KRV_history::loss::made) KRV_history::note_discarded(this);
    to_free().push_back(this);
}

HISTORY_STREAM* ENTITY::history() const { return KRV_history::live_stream(m_history); }
void ENTITY::clear_rollback() { KRV_history::note_forgotten(this); }

void ENTITY::unhook() {}

void ENTITY::backup() { KRV_history::note_change(this); }

void ENTITY::enlist() {}
void ENTITY::delist() {}

void KRV::enlist_new_entities() {
    std::vector<ENTITY*> batch;
    batch.swap(new_attached());
    for (ENTITY* e : batch)
        if (e != nullptr) e->m_newSlot = -1;
    for (ENTITY* e : batch)
        if (e != nullptr && !e->is_lost()) e->enlist();
}

// ---- save and restore

void ENTITY::save_begin() const { KRV::require_save_stream().put_marker(KRV::value_kind::record_begin); }
void ENTITY::save_end() const { KRV::require_save_stream().put_marker(KRV::value_kind::record_end); }

void ENTITY::save() const {
    KRV::save_stream& s = KRV::require_save_stream();
    save_begin();
    if (s.save_list() != nullptr) {
        save_common(const_cast<ENTITY_LIST&>(*s.save_list()));
    } else {
        ENTITY_LIST none;
        save_common(none);
    }
    save_end();
}

// The entity level ends the chain of type names that the levels above wrote.
void ENTITY::save_common(ENTITY_LIST&) const { KRV::require_save_stream().put_marker(KRV::value_kind::id_end); }
void ENTITY::restore_common() {}

// ---- copies

ENTITY* ENTITY::make_copy() const { return nullptr; }
ENTITY* ENTITY::copy_data(ENTITY_LIST&, pointer_map*, unsigned, SCAN_TYPE) const { return nullptr; }

void ENTITY::copy_pointers_under_this(ENTITY_LIST& list, pointer_map* pm, unsigned flags, SCAN_TYPE reason) {
    backup();
    copy_common(list, this, pm, flags, reason);
}

void ENTITY::copy_common(ENTITY_LIST&, const ENTITY*, pointer_map*, unsigned, SCAN_TYPE) {}

void scan_add(ENTITY_LIST& list, const ENTITY* entity, SCAN_TYPE reason) {
    if (entity == nullptr) return;
    if (reason == SCAN_SAVE && !entity->savable()) return;
    if ((reason == SCAN_COPY || reason == SCAN_DEEP_COPY) && !entity->copyable()) return;
    list.add(entity);
}

// Attributes are added tail first: restoring or copying re-attaches each at the head, so
// the copy's chain comes out in the original order.
void ENTITY::copy_scan(ENTITY_LIST& list, SCAN_TYPE reason, bool) const {
    const ATTRIB* tail = m_attrib;
    while (tail != nullptr && tail->next() != nullptr) tail = tail->next();
    for (const ATTRIB* a = tail; a != nullptr; a = a->previous()) scan_add(list, a, reason);
}

void ENTITY::fix_pointers(const ENTITY_ARRAY& array, SCAN_TYPE reason) { fix_common(array, reason); }
void ENTITY::fix_common(const ENTITY_ARRAY&, SCAN_TYPE) {}
void ENTITY::fixup_copy(ENTITY* copy) const {
    if (copy != nullptr) KRV_history::note_copied(this, copy);
}

// ---- the rest of the protocol

void ENTITY::accept(ENTITY_Visitor& visitor) { visitor.visit(this); }

void ENTITY::debug_ent(FILE* fp) const {
    if (fp != nullptr) std::fprintf(fp, "%s (type %d)\n", type_name(), identity(0));
}

bool ENTITY::bulletin_no_change_vf(const ENTITY*) const { return false; }
void ENTITY::roll_notify(int, ENTITY*) {}
void ENTITY::roll_exchange_external_data(ENTITY*) {}
void ENTITY::roll_assign(const ENTITY&) {}

// ---- encoded pointers

int KRV::ptr_as_index(const void* encoded) {
    if (encoded == nullptr) return -1;
    const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(encoded);
    if ((v & 0xF) != 0 || (v >> 4) > static_cast<std::uintptr_t>(INT32_MAX)) return -2;
    return static_cast<int>((v >> 4) - 1);
}

ENTITY* read_array(const ENTITY_ARRAY& array, const void* encoded) {
    const int index = KRV::ptr_as_index(encoded);
    if (index == -1) return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
        sys_error(KRV_ERR_STREAM_BAD_VALUE, "pointer names no entity");
    return array[static_cast<std::size_t>(index)];
}

void krv_bad_pointer_class(const ENTITY* found) {
    sys_error(KRV_ERR_STREAM_BAD_VALUE,
              std::string("pointer names an entity of the wrong class (") + found->type_name() + ")");
}

// ---- kernel bookkeeping

void EntityInternals::begin_births(std::vector<ENTITY*>* births) { g_births = births; }
bool EntityInternals::restoring() { return g_births != nullptr; }

void EntityInternals::end_births() {
    if (g_births != nullptr)
        for (ENTITY* e : *g_births)
            if (e != nullptr) e->m_restoreSlot = -1;
    g_births = nullptr;
}

void EntityInternals::forget_links(ENTITY* entity) {
    entity->m_attrib = nullptr;
    if (auto* a = dynamic_cast<ATTRIB*>(entity)) {
        a->m_attached = false;
        a->m_owner = a->m_next = nullptr;
        a->m_previous = nullptr;
    }
}

void EntityInternals::link(ATTRIB* attrib, ENTITY* owner) { attrib->link(owner); }

namespace {

// The attribute part of an entity; not a dynamic_cast, which across shared libraries
// compares type names on every call of the undo layer's hottest paths.
template <class E> auto as_attrib(E* e) {
    using A = std::conditional_t<std::is_const_v<E>, const ATTRIB, ATTRIB>;
    return e->identity(1) == ATTRIB_TYPE ? static_cast<A*>(e) : nullptr;
}

} // namespace

kernel_links EntityInternals::links(const ENTITY* e) {
    kernel_links k;
    k.attrib = e->m_attrib;
    k.lost = e->m_lost;
    if (const ATTRIB* a = as_attrib(e)) {
        k.owner = a->m_owner;
        k.next = a->m_next;
        k.previous = a->m_previous;
        k.attached = a->m_attached;
    }
    return k;
}

void EntityInternals::exchange_links(ENTITY* e, kernel_links& k, ENTITY* copy) {
    std::swap(e->m_attrib, k.attrib);
    std::swap(e->m_lost, k.lost);
    ATTRIB* a = as_attrib(e);
    if (a == nullptr) return;
    std::swap(a->m_owner, k.owner);
    std::swap(a->m_next, k.next);
    std::swap(a->m_previous, k.previous);
    std::swap(a->m_attached, k.attached);
    if (copy != nullptr) {
        auto* c = static_cast<ATTRIB*>(copy);
        c->m_owner = k.owner;
        c->m_next = k.next;
        c->m_previous = k.previous;
    }
}

// Queued by the attribute constructors; see KRV::enlist_new_entities.
void krv_queue_new_attached(ENTITY* e) {
    e->m_newSlot = static_cast<int>(new_attached().size());
    new_attached().push_back(e);
}
