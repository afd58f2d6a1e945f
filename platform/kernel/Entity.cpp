#include "platform/kernel/Entity.h"

#include <string>

#include "platform/kernel/Attrib.h"
#include "platform/kernel/EntityInternals.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/HistoryLink.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"

namespace {

// Entities lost while a lose() is running are freed when the outermost one ends, so that
// no lose override ever runs on freed memory of an entity it is still walking.
int g_loseDepth = 0;
std::vector<ENTITY*>& to_free() {
    static std::vector<ENTITY*>* v = new std::vector<ENTITY*>;
    return *v;
}

std::vector<ENTITY*>& new_attached() {
    static std::vector<ENTITY*>* v = new std::vector<ENTITY*>;
    return *v;
}

std::vector<ENTITY*>* g_births = nullptr;

struct LoseScope {
    LoseScope() { ++g_loseDepth; }
    ~LoseScope() {
        if (--g_loseDepth != 0) return;
        std::vector<ENTITY*>& v = to_free();
        // Freeing may lose nothing more (destructors do not lose), but take the batch first.
        std::vector<ENTITY*> batch;
        batch.swap(v);
        for (ENTITY* e : batch) delete e;
    }
};

} // namespace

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
    LoseScope scope;
    lose_attribs();
    delist();
    m_lost = true;
    const bool kept = KRV_history::note_lost(this);
    unhook();
    if (!kept) to_free().push_back(this);
}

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
    ENTITY_LIST none;
    save_begin();
    save_common(s.save_list() != nullptr ? const_cast<ENTITY_LIST&>(*s.save_list()) : none);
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
    if (copy != nullptr) copy->m_history = m_history;
}

// ---- the rest of the protocol

void ENTITY::accept(ENTITY_Visitor& visitor) { visitor.visit(this); }

void ENTITY::debug_ent(FILE* fp) const {
    if (fp != nullptr) std::fprintf(fp, "%s (type %d)\n", type_name(), identity(0));
}

bool ENTITY::bulletin_no_change_vf(const ENTITY*) const { return false; }
void ENTITY::roll_notify(int, ENTITY*) {}
void ENTITY::roll_exchange_external_data(ENTITY*) {}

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

// Queued by the attribute constructors; see KRV::enlist_new_entities.
void krv_queue_new_attached(ENTITY* e) {
    e->m_newSlot = static_cast<int>(new_attached().size());
    new_attached().push_back(e);
}
