#pragma once

#include "platform/kernel/Topology.h"

// The sense of an edge against its curve (EDGE::sense); forward for null.
inline REVBIT edge_sense(const EDGE* edge) { return edge != nullptr ? edge->sense() : FORWARD; }
