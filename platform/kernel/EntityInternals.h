#pragma once

#include <vector>

#include "platform/kernel/Entity.h"

class ATTRIB;

// The kernel's own state of an entity, which the undo layer keeps and restores itself
// (it is not class data, so roll_assign never sees it): the head of the entity's attribute
// chain, whether it is lost, and for an attribute its place (owner, neighbours, linked).
struct kernel_links {
    ATTRIB* attrib = nullptr;
    ENTITY* owner = nullptr;
    ATTRIB* next = nullptr;
    ATTRIB* previous = nullptr;
    bool lost = true;
    bool attached = false;

    bool operator==(const kernel_links& o) const {
        return attrib == o.attrib && lost == o.lost && owner == o.owner && next == o.next &&
               previous == o.previous && attached == o.attached;
    }
};

// Kernel-only access to the entity layer's bookkeeping (not for library code).
struct EntityInternals {
    // While a restore runs, every entity constructed is recorded in `births` (and taken out
    // again when it is deleted), so that a failed restore can free what it made.
    static void begin_births(std::vector<ENTITY*>* births);
    static void end_births();
    static bool restoring();
    // The entity's place among the running restore's births; -1 when it has none.
    static int restore_slot(const ENTITY* e) { return e->m_restoreSlot; }
    // Drops the links between entities that are all about to be freed together.
    static void forget_links(ENTITY* entity);
    // Links a restored or copied attribute at the head of its owner's chain.
    static void link(ATTRIB* attrib, ENTITY* owner);
    // Makes an unattached copy forget the place of its source.
    static void forget_place(ATTRIB* attrib);

    // The undo layer's fields of an entity.
    static HISTORY_STREAM*& history_field(ENTITY* e) { return e->m_history; }
    static BULLETIN*& rollback_field(ENTITY* e) { return e->m_rollback; }
    static void mark_backup_copy(ENTITY* e) { e->m_backupCopy = true; }
    static kernel_links links(const ENTITY* e);
    // Exchanges the entity's kernel state with `links`; `copy` (a backup of the entity, may
    // be null) then remembers the place the entity had.
    static void exchange_links(ENTITY* e, kernel_links& links, ENTITY* copy);

    // Frees an entity that nothing points at any more: at once, or when the outermost
    // running lose or defer_frees scope ends, so that no walk meets freed memory.
    static void free_entity(ENTITY* e);
    struct defer_frees {
        defer_frees();
        ~defer_frees();
        defer_frees(const defer_frees&) = delete;
        defer_frees& operator=(const defer_frees&) = delete;
    };
};
