#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/kernel/KernelError.h"

class ENTITY;
class ENTITY_LIST;
class HISTORY_STREAM;

using restore_fn = ENTITY* (*)();

// One registration in the restore registry: a type name, its restore function, and the
// type number the registry gives it.
//
// Each type has a subclass table (a plain pointer, null until something registers under
// it) into which its children's registrations are linked. Because the tables are plain
// zero-initialised pointers and the registry itself is made on first use, registrations
// made during static initialisation work in any order: a child may register before its
// parent, and the same type name may be registered twice (each registration gets its own
// number; a restore uses the first). A registration lasts until it is destroyed (unload).
class restore_def {
public:
    restore_def(restore_def*& parentTable, const char* typeName, int* typeNumber, restore_fn restore,
                restore_def*& ownTable, int flags);
    // The kernel's own classes, whose type numbers are fixed constants.
    restore_def(restore_def*& parentTable, const char* typeName, int fixedTypeNumber, restore_fn restore,
                restore_def*& ownTable);
    ~restore_def();
    restore_def(const restore_def&) = delete;
    restore_def& operator=(const restore_def&) = delete;

    const char* name() const { return m_name; }
    int type_number() const { return m_type; }
    restore_fn restore() const { return m_restore; }
    int flags() const { return m_flags; }
    // The registrations in the same parent table, and the first in this type's own table.
    const restore_def* next_sibling() const { return m_sibling; }
    const restore_def* first_child() const { return *m_ownTable; }

    // The first live registration of a type name, or null.
    static const restore_def* find(const char* typeName);

private:
    void enter(restore_def*& parentTable);

    const char* m_name;
    int m_type;
    restore_fn m_restore;
    restore_def** m_parentTable;
    restore_def** m_ownTable;
    restore_def* m_sibling = nullptr;
    int m_flags;
};

// The restore function of a class with a default constructor.
template <class T> ENTITY* restore_as() {
    T* t = new T;
    t->restore_common();
    return t;
}

// Subclass tables of the kernel's classes that others derive from.
extern restore_def* ENTITY_subclasses;
extern restore_def* ATTRIB_subclasses;
extern restore_def* ATTRIB_SYS_subclasses;
extern restore_def* ATTRIB_TAG_subclasses;
extern restore_def* ATTRIB_GENERIC_subclasses;
extern restore_def* ATTRIB_GEN_NAME_subclasses;
extern restore_def* CURVE_subclasses;
extern restore_def* SURFACE_subclasses;

// Whole-model save: writes the listed entities and everything they reach (topology,
// geometry, attributes and nested attributes; entities whose savable() is false are left
// out, and pointers to them are saved as null) to `bytes`.
outcome api_save_entity_list(const ENTITY_LIST& list, std::vector<unsigned char>& bytes);

// Whole-model restore: reads every record, records each restored entity in `stream` (may
// be null) before any pointer is fixed, fixes pointers, checks that every entity belongs
// to the model, enlists them, and appends the saved list to `list`. On failure nothing is
// left behind: every entity made is freed and the outcome carries the error.
outcome api_restore_entity_list(const unsigned char* data, std::size_t size, ENTITY_LIST& list,
                                HISTORY_STREAM* stream = nullptr);

// True while a restore runs (entities constructed now are being restored).
bool get_restoring_history();
// Attributes nested in attributes deeper than this are refused by a restore (no model
// needs it, and walks over nested attributes recurse).
constexpr int KRV_MAX_RESTORED_ATTRIB_NESTING = 256;

namespace KRV {
// Work that must wait for the whole restore: during a restore, `done` runs once it has
// succeeded (after every entity is enlisted, before api_restore_entity_list returns), and
// a failed restore drops it; outside a restore it runs at once. `done` must not throw.
void after_restore(std::function<void()> done);
} // namespace KRV
