#pragma once

#include <vector>

#include "testkit/RecordingHost.h"

class ENTITY;

// The names a model should have in the quick-lookup table: every feature name tag with a
// non-empty identifier on the faces, edges and vertices of the live roots (nested names
// included), under its current key.
std::vector<TQxRecordingHost::Entry> TQxRegisteredNames(const std::vector<ENTITY*>& roots);

// Empty when the host's table holds exactly the registered names of the live roots.
std::string TQxTableMismatch(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots);
