/*
 * Implements a chain of three attribute classes and their saving, restoring, copying and rolling
 * back. Each step calls its base class before handling its own field, so a saved integer attribute
 * holds the level names from the most derived down, then the name, then the value, and restoring
 * reads the fields in that same order. The restore_def objects at the end tie each stored class
 * name to the function that rebuilds it.
 */
#include "platform/kernel/GenericAttrib.h"

#include <cstring>

#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

namespace {
// No restore_def here registers beneath ATTRIB_GEN_INTEGER; the list exists because the
// registration below needs one to refer to.
restore_def* ATTRIB_GEN_INTEGER_subclasses = nullptr;
} // namespace

KRV_IDENTITY_DEF(ATTRIB_GENERIC, ATTRIB, 2, ATTRIB_GENERIC_TYPE, "ATTRIB_GENERIC")
KRV_IDENTITY_DEF(ATTRIB_GEN_NAME, ATTRIB_GENERIC, 3, ATTRIB_GEN_NAME_TYPE, "ATTRIB_GEN_NAME")
KRV_IDENTITY_DEF(ATTRIB_GEN_INTEGER, ATTRIB_GEN_NAME, 4, ATTRIB_GEN_INTEGER_TYPE, "ATTRIB_GEN_INTEGER")

KRV_COPY_DEF(ATTRIB_GENERIC)

void ATTRIB_GENERIC::save_common(ENTITY_LIST& list) const {
    write_id_level("ATTRIB_GENERIC", 2);
    ATTRIB::save_common(list);
}

// A null name becomes an empty one, since building a std::string from null is undefined.
ATTRIB_GEN_NAME::ATTRIB_GEN_NAME(ENTITY* owner, const char* name)
    : ATTRIB_GENERIC(owner), m_name(name != nullptr ? name : "") {}

void ATTRIB_GEN_NAME::roll_assign(const ENTITY& from) {
    ATTRIB_GENERIC::roll_assign(from);
    // The cast is unchecked: `from` must be an attribute of this class or one derived from it.
    m_name = static_cast<const ATTRIB_GEN_NAME&>(from).m_name;
}

void ATTRIB_GEN_NAME::save_common(ENTITY_LIST& list) const {
    write_id_level("ATTRIB_GEN_NAME", 3);
    ATTRIB_GENERIC::save_common(list);
    write_string(m_name.c_str(), static_cast<int>(m_name.size()));
}

void ATTRIB_GEN_NAME::restore_common() {
    ATTRIB_GENERIC::restore_common();
    // Copies the characters out of the view, so the name does not depend on the stream afterwards.
    m_name.assign(KRV::require_restore_stream().get_string_view());
}

KRV_COPY_DEF(ATTRIB_GEN_NAME)

void ATTRIB_GEN_NAME::copy_common(ENTITY_LIST& list, const ATTRIB_GEN_NAME* from, pointer_map* pm, unsigned flags,
                                  SCAN_TYPE reason) {
    // Goes straight to ATTRIB because ATTRIB_GENERIC has no field of its own to copy.
    ATTRIB::copy_common(list, from, pm, flags, reason);
    m_name = from->m_name;
}

ATTRIB_GEN_INTEGER::ATTRIB_GEN_INTEGER(ENTITY* owner, const char* name, int value)
    : ATTRIB_GEN_NAME(owner, name), m_value(value) {}

void ATTRIB_GEN_INTEGER::set_value(int value) {
    // Must come before the assignment, so that what is kept for rolling back holds the old value.
    backup();
    m_value = value;
}

void ATTRIB_GEN_INTEGER::roll_assign(const ENTITY& from) {
    ATTRIB_GEN_NAME::roll_assign(from);
    m_value = static_cast<const ATTRIB_GEN_INTEGER&>(from).m_value;
}

void ATTRIB_GEN_INTEGER::save_common(ENTITY_LIST& list) const {
    write_id_level("ATTRIB_GEN_INTEGER", 4);
    ATTRIB_GEN_NAME::save_common(list);
    write_int(m_value);
}

void ATTRIB_GEN_INTEGER::restore_common() {
    ATTRIB_GEN_NAME::restore_common();
    // Read after the name, as save_common writes it; swapping the two would break the reading of
    // stored records.
    m_value = read_int();
}

KRV_COPY_DEF(ATTRIB_GEN_INTEGER)

void ATTRIB_GEN_INTEGER::copy_common(ENTITY_LIST& list, const ATTRIB_GEN_INTEGER* from, pointer_map* pm,
                                     unsigned flags, SCAN_TYPE reason) {
    ATTRIB_GEN_NAME::copy_common(list, from, pm, flags, reason);
    m_value = from->m_value;
}

ATTRIB_GEN_NAME* find_named_attrib(const ENTITY* entity, const char* name) {
    if (name == nullptr) return nullptr;
    for (ATTRIB* a = find_attrib(entity, ATTRIB_GENERIC_TYPE, ATTRIB_GEN_NAME_TYPE); a != nullptr;
         a = find_next_attrib(a, ATTRIB_GENERIC_TYPE, ATTRIB_GEN_NAME_TYPE)) {
        auto* n = static_cast<ATTRIB_GEN_NAME*>(a);
        // Compares whole names with case: "Size" does not match "size". With duplicates, the first
        // in the chain wins.
        if (std::strcmp(n->name(), name) == 0) return n;
    }
    return nullptr;
}

static restore_def s_ATTRIB_GENERIC(ATTRIB_subclasses, "ATTRIB_GENERIC", ATTRIB_GENERIC_TYPE,
                                    &restore_as<ATTRIB_GENERIC>, ATTRIB_GENERIC_subclasses);
static restore_def s_ATTRIB_GEN_NAME(ATTRIB_GENERIC_subclasses, "ATTRIB_GEN_NAME", ATTRIB_GEN_NAME_TYPE,
                                     &restore_as<ATTRIB_GEN_NAME>, ATTRIB_GEN_NAME_subclasses);
static restore_def s_ATTRIB_GEN_INTEGER(ATTRIB_GEN_NAME_subclasses, "ATTRIB_GEN_INTEGER", ATTRIB_GEN_INTEGER_TYPE,
                                        &restore_as<ATTRIB_GEN_INTEGER>, ATTRIB_GEN_INTEGER_subclasses);
