#pragma once

#include <vector>

#include "testkit/RecordingHost.h"

// True exactly when host.TableDifference(expected) is empty, told without copying or
// sorting the table: a fuzz target asks after every pass, and mostly the two agree, so
// the difference is worked out only when they do not.
bool TQxTableHolds(const TQxRecordingHost& host, const std::vector<TQxRecordingHost::Entry>& expected);
