#pragma once

#include <vector>

#include "platform/kernel/Entity.h"

class ATTRIB;

// Kernel-only access to the entity layer's bookkeeping (not for library code).
struct EntityInternals {
    // While a restore runs, every entity constructed is recorded in `births` (and taken out
    // again when it is deleted), so that a failed restore can free what it made.
    static void begin_births(std::vector<ENTITY*>* births);
    static void end_births();
    // Drops the links between entities that are all about to be freed together.
    static void forget_links(ENTITY* entity);
    // Links a restored or copied attribute at the head of its owner's chain, unrecorded.
    static void link(ATTRIB* attrib, ENTITY* owner);
};
