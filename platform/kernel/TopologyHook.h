#pragma once

class ENTITY;

// The boolean's topology-attribute hook: one process-wide handler that the boolean calls
// for each topological entity it creates. Installing replaces the handler before; reset
// leaves none.
using VornTopologyAttribHandler = void (*)(ENTITY* entity);
void VornTopologyAttribHandlers(VornTopologyAttribHandler handler);
void VornResetTopologyAttribHandlers();

namespace KRV {
// What a test acting as the boolean calls for each entity it creates (nothing without a
// handler, or for null).
void boolean_created_topology(ENTITY* entity);
VornTopologyAttribHandler current_topology_attrib_handler();
} // namespace KRV
