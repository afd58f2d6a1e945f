/*
 * Keeps attributes in a doubly linked chain per owner entity and carries them through undo, save,
 * restore and copy. link and unlink rewire the chain; record_link and record_unlink back up the
 * entities about to change, so they have to run first. A restored or copied attribute holds its
 * owner as an index in m_owner until fix_common resolves it and links the attribute. m_attached
 * separates a real chain member from a copy that merely remembers a place. The find functions walk
 * a chain from its head through next().
 */
#include "platform/kernel/Attrib.h"

#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

void krv_queue_new_attached(ENTITY* e);

// ---- ATTRIB

ATTRIB::ATTRIB() = default;

ATTRIB::ATTRIB(ENTITY* owner) {
    if (owner == nullptr) return;
    link(owner);
    // The attribute is already in the chain here, but a derived class's own fields are not set
    // yet: ATTRIB_TAG fills m_origin and m_state after this constructor returns.
    krv_queue_new_attached(this);
}

ATTRIB::ATTRIB(const ATTRIB& other)
    : ENTITY(other), m_owner(other.m_owner), m_next(other.m_next), m_previous(other.m_previous) {}

ATTRIB& ATTRIB::operator=(const ATTRIB& other) {
    // An attached attribute's neighbours point back at it, so overwriting its links here would
    // break the chain.
    if (this != &other && !m_attached) {
        m_owner = other.m_owner;
        m_next = other.m_next;
        m_previous = other.m_previous;
    }
    return *this;
}

ATTRIB::~ATTRIB() {
    // A linked attribute has to leave, or the chain would point at freed memory. An unattached
    // copy may remember neighbours too, but they do not know it and must not be rewired.
    if (m_attached) unlink(false);
}

// The owner's current head is backed up because link writes its m_previous.
void ATTRIB::record_link(ENTITY* owner) {
    owner->backup();
    if (owner->m_attrib != nullptr) owner->m_attrib->backup();
    backup();
}

// Expects a non-null owner and an attribute in no chain, since the old neighbours are not told.
// With chain A, B, linking N gives N, A, B and sets A's m_previous to N.
void ATTRIB::link(ENTITY* owner, bool record) {
    if (record) record_link(owner);
    m_owner = owner;
    m_previous = nullptr;
    m_next = owner->m_attrib;
    if (m_next != nullptr) m_next->m_previous = this;
    owner->m_attrib = this;
    m_attached = true;
}

// What points at this attribute from the front is the previous attribute or, for the head, the
// owner; that one is backed up along with the next attribute.
void ATTRIB::record_unlink() {
    if (!m_attached) return;
    backup();
    (m_previous != nullptr ? static_cast<ENTITY*>(m_previous) : m_owner)->backup();
    if (m_next != nullptr) m_next->backup();
}

void ATTRIB::unlink(bool record) {
    if (!m_attached) return;
    if (record) record_unlink();
    // In a chain A, B, C, unlinking B joins A and C; unlinking A instead makes B the owner's head
    // with a null m_previous.
    if (m_previous != nullptr) m_previous->m_next = m_next;
    else m_owner->m_attrib = m_next;
    if (m_next != nullptr) m_next->m_previous = m_previous;
    // Clearing the place and the flag together makes a later unlink, such as the destructor's, do
    // nothing.
    m_owner = m_next = m_previous = nullptr;
    m_attached = false;
}

void ATTRIB::move(ENTITY* newOwner) {
    for (const ENTITY* o = newOwner; o != nullptr; o = o->owner())
        if (o == this) sys_error(KRV_ERR_BAD_ARGUMENT, "an attribute cannot move onto itself or what it owns");
    // Every record before the first link changes: a kernel call failing in between would
    // leave the attribute detached, and the roll would tell it that it leaves with no owner.
    backup();
    // Also covers moving the head within its own owner: the next attribute, which becomes head
    // after the unlink and is then written by link, gets its backup here.
    record_unlink();
    if (newOwner != nullptr) record_link(newOwner);
    // Taken before unlink clears m_attached. A move from one owner to another is not a join and
    // queues nothing.
    const bool joins = !m_attached && newOwner != nullptr;
    unlink(false);
    if (newOwner != nullptr) link(newOwner, false);
    if (joins && m_newSlot < 0) krv_queue_new_attached(this);
}

void ATTRIB::lose() { ENTITY::lose(); }
void ATTRIB::unhook() { unlink(); }

void ATTRIB::split_owner(ENTITY*) {}
void ATTRIB::merge_owner(ENTITY*, bool) {}
void ATTRIB::copy_owner(ENTITY*) {}
void ATTRIB::replace_owner(ENTITY*) {}
void ATTRIB::trans_owner_list(const KRV::transf& t, ENTITY_LIST&) { trans_owner(t); }
void ATTRIB::trans_owner(const KRV::transf&) {}
void ATTRIB::replace_owner_geometry(ENTITY*) {}

void ATTRIB::save_common(ENTITY_LIST& list) const {
    write_id_level("ATTRIB", 1);
    ENTITY::save_common(list);
    // restore_common reads in this same order, base part and then owner, so the two must change
    // together.
    write_ptr(m_owner);
}

void ATTRIB::restore_common() {
    ENTITY::restore_common();
    m_owner = read_ptr<ENTITY>();
}

KRV_COPY_DEF(ATTRIB)

void ATTRIB::copy_common(ENTITY_LIST& list, const ATTRIB* from, pointer_map* pm, unsigned flags,
                         SCAN_TYPE reason) {
    ENTITY::copy_common(list, from, pm, flags, reason);
    // Copying into itself (copy_pointers_under_this) must not unhook a live attribute.
    if (from != this && !m_attached) m_owner = KRV::copy_ptr<ENTITY>(list, from->m_owner);
}

// The owner field holds a record index until here; the attribute then joins the owner's
// chain at the head, which in record order rebuilds the saved chain order.
void ATTRIB::fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) {
    ENTITY::fix_common(array, reason);
    // An attached attribute's m_owner is a real pointer and must not be read as an index.
    if (m_attached) return;
    ENTITY* owner = read_array(array, m_owner);
    // The index must not linger as a pointer when no owner is found; the attribute then stays
    // unattached.
    m_owner = nullptr;
    if (owner != nullptr) link(owner);
}

KRV_IDENTITY_DEF(ATTRIB, ENTITY, 1, ATTRIB_TYPE, "ATTRIB")

// ---- ATTRIB_SYS

KRV_IDENTITY_DEF(ATTRIB_SYS, ATTRIB, 2, ATTRIB_SYS_TYPE, "ATTRIB_SYS")

KRV_COPY_DEF(ATTRIB_SYS)

void ATTRIB_SYS::save_common(ENTITY_LIST& list) const {
    write_id_level("ATTRIB_SYS", 2);
    ATTRIB::save_common(list);
}

// ---- ATTRIB_TAG

ATTRIB_TAG::ATTRIB_TAG(ENTITY* owner, ENTITY* origin, int state)
    : ATTRIB_SYS(owner), m_origin(origin), m_state(state) {}

ATTRIB_TAG& ATTRIB_TAG::operator=(const ATTRIB_TAG& other) {
    ATTRIB_SYS::operator=(other);
    m_origin = other.m_origin;
    m_state = other.m_state;
    return *this;
}

KRV_IDENTITY_DEF(ATTRIB_TAG, ATTRIB_SYS, 3, ATTRIB_TAG_TYPE, "ATTRIB_TAG")

void ATTRIB_TAG::set_origin(ENTITY* origin) {
    // The backup comes before the write, so that it holds the old value.
    backup();
    m_origin = origin;
}

void ATTRIB_TAG::set_state(int state) {
    backup();
    m_state = state;
}

// A data field added to the tag has to be copied here as well as in operator= and copy_common, or
// a roll would leave its newer value in place. `from` must be an ATTRIB_TAG for the cast to hold.
void ATTRIB_TAG::roll_assign(const ENTITY& from) {
    ATTRIB_SYS::roll_assign(from);
    const auto& f = static_cast<const ATTRIB_TAG&>(from);
    m_origin = f.m_origin;
    m_state = f.m_state;
}

KRV_COPY_DEF(ATTRIB_TAG)

// The origin is a reference, not a part: a copy names the same entity.
void ATTRIB_TAG::copy_common(ENTITY_LIST& list, const ATTRIB_TAG* from, pointer_map* pm, unsigned flags,
                             SCAN_TYPE reason) {
    ATTRIB_SYS::copy_common(list, from, pm, flags, reason);
    m_origin = from->m_origin;
    m_state = from->m_state;
}

void ATTRIB_TAG::save_common(ENTITY_LIST& list) const {
    write_id_level("ATTRIB_TAG", 3);
    ATTRIB_SYS::save_common(list);
}

// ---- searches

namespace {

// Level n is compared with want[n - 2]. With t2 = ATTRIB_SYS_TYPE, t3 = ATTRIB_TAG_TYPE and the
// rest -1, tags and classes derived from them both match.
bool matches(const ATTRIB* a, int t2, int t3, int t4, int t5) {
    const int want[4] = {t2, t3, t4, t5};
    for (int level = 2; level <= 5; ++level) {
        const int t = want[level - 2];
        if (t != -1 && a->identity(level) != t) return false;
    }
    return true;
}

ATTRIB* first_match(ATTRIB* from, int t2, int t3, int t4, int t5) {
    for (ATTRIB* a = from; a != nullptr; a = a->next())
        if (matches(a, t2, t3, t4, t5)) return a;
    return nullptr;
}

ATTRIB* first_leaf(ATTRIB* from, int type) {
    for (ATTRIB* a = from; a != nullptr; a = a->next())
        if (a->identity(0) == type) return a;
    return nullptr;
}

} // namespace

ATTRIB* find_attrib(const ENTITY* entity, int t2, int t3, int t4, int t5) {
    return entity == nullptr ? nullptr : first_match(entity->attrib(), t2, t3, t4, t5);
}

// Steps on from `attrib` itself, so a loop that unlinks attributes must fetch the next one first:
// unlink clears m_next.
ATTRIB* find_next_attrib(const ATTRIB* attrib, int t2, int t3, int t4, int t5) {
    return attrib == nullptr ? nullptr : first_match(attrib->next(), t2, t3, t4, t5);
}

ATTRIB* find_leaf_attrib(const ENTITY* entity, int type) {
    return entity == nullptr ? nullptr : first_leaf(entity->attrib(), type);
}

ATTRIB* find_next_leaf_attrib(const ATTRIB* attrib) {
    return attrib == nullptr ? nullptr : first_leaf(attrib->next(), attrib->identity(0));
}

// ---- registrations of the kernel's attribute classes

static restore_def s_ATTRIB(ENTITY_subclasses, "ATTRIB", ATTRIB_TYPE, &restore_as<ATTRIB>, ATTRIB_subclasses);
// Statics in one file are constructed top to bottom, so each class here is registered after its
// base.
static restore_def s_ATTRIB_SYS(ATTRIB_subclasses, "ATTRIB_SYS", ATTRIB_SYS_TYPE, &restore_as<ATTRIB_SYS>,
                                ATTRIB_SYS_subclasses);
static restore_def s_ATTRIB_TAG(ATTRIB_SYS_subclasses, "ATTRIB_TAG", ATTRIB_TAG_TYPE, &restore_as<ATTRIB_TAG>,
                                ATTRIB_TAG_subclasses);
