/*
 * Holds one callback in a file-local pointer that the setters overwrite and each notification
 * reads afresh.
 */
#include "platform/kernel/TopologyHook.h"

namespace {
VornTopologyAttribHandler g_handler = nullptr;
}

void VornTopologyAttribHandlers(VornTopologyAttribHandler handler) { g_handler = handler; }
void VornResetTopologyAttribHandlers() { g_handler = nullptr; }

void KRV::boolean_created_topology(ENTITY* entity) {
    // A handler never receives null, so it needs no check.
    if (g_handler != nullptr && entity != nullptr) g_handler(entity);
}

VornTopologyAttribHandler KRV::current_topology_attrib_handler() { return g_handler; }
