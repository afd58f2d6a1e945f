#pragma once

#include "platform/kernel/Topology.h"

// The sense of an edge against its curve. The stand-in's edges always run along their
// curves, from start_param to end_param.
inline REVBIT edge_sense(const EDGE*) { return FORWARD; }
