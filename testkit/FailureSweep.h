#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testkit/RecordingHost.h"

class ENTITY;

// The naming attributes that the roots reach (on topology, geometry and other attributes,
// of any class), each as one line: its address, class, owner and stored fields; and the
// entries of the host's quick-lookup table, one line each. A failed pass must leave both
// as they were.
struct TQxNameSnapshot {
    std::vector<std::string> names;
    std::vector<std::string> table;
};

TQxNameSnapshot TQxTakeNameSnapshot(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots);
// Empty when `now` equals `before` (table entries in any order); otherwise what is missing
// and what is there besides.
std::string TQxSnapshotDifference(const TQxNameSnapshot& before, const TQxNameSnapshot& now);

struct TQxFailureSweep {
    // The passes that failed before one succeeded (that one had call failed + 1 fail).
    int failed = 0;
    bool succeeded = false;
    // The successful pass met its failing kernel call and still answered true: a bracket
    // inside it took the failure (rolling back what it had made) and the pass went on.
    bool absorbed = false;
    // Empty, or what the first faulty pass did: it changed the names or the table while
    // failing, let the kernel error out, or left the table unlike the live names.
    std::string fault;
};

// Runs `pass` with its k-th kernel call failing (KRV::test_fail_next_call), k = 1, 2, ...,
// until a pass succeeds, a fault shows or `limit` passes have failed. Every failed pass
// must answer false and leave the snapshot of the roots as it was, and the table must hold
// exactly the live names after every pass (TQxTableMismatch). The successful pass's
// changes stay for the caller to check; it may be one that absorbed its failure.
TQxFailureSweep TQxSweepKernelFailures(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots,
                                       const std::function<bool()>& pass, int limit = 1000);
