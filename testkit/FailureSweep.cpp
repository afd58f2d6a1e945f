/*
 * Runs an operation again and again, making a later kernel call fail each time, until a pass
 * succeeds, a fault shows or the limit is reached. Around each pass it compares text snapshots of
 * the name attributes and the host's table, so a failed pass that leaves anything changed is
 * caught. The failure is armed only after the snapshot is taken and cleared before the checks,
 * which keeps their own kernel work from setting it off.
 */
#include "testkit/FailureSweep.h"

#include <algorithm>

#include "attributes/MasterVornAttrib.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Geometry.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"
#include "testkit/CallText.h"
#include "testkit/ModelNames.h"

namespace {

// The field values of a dump of one record, one line: "pointer 3; int 38; ...". The
// record marks and the class chain are left out: the line names the class.
std::string ValuesOf(const std::string& dump) {
    std::string out;
    // Starting at the first line break skips the dump's first line.
    std::size_t at = dump.find('\n');
    while (at != std::string::npos && at + 1 < dump.size()) {
        const std::size_t end = dump.find('\n', at + 1);
        const std::string line = dump.substr(at + 1, end - at - 1);
        const std::size_t colon = line.find(": ");
        // Cuts at the first separator only, so a value that itself contains a colon and a space
        // stays whole.
        const std::string value = colon == std::string::npos ? line : line.substr(colon + 2);
        const bool mark = value.rfind("record-", 0) == 0 || value.rfind("id-", 0) == 0;
        if (!mark) out += (out.empty() ? "" : "; ") + value;
        at = end;
    }
    return out;
}

// One attribute's stored record, its pointers as indices into everything the roots reach,
// so that the same model gives the same text.
std::string StoredFields(const ENTITY* attrib, const ENTITY_LIST& reached) {
    if (!attrib->savable()) return "not saved";
    try {
        KRV::save_stream ss(&reached);
        {
            // The scope ends before the bytes are taken, so the record is complete by then.
            KRV::stream_scope scope(ss);
            attrib->save();
        }
        const std::vector<unsigned char> bytes = ss.take_bytes();
        return ValuesOf(KRV::dump_stream(bytes.data(), bytes.size()));
    } catch (const vorn_exception& e) {
        // A failed save becomes part of the text, so it can be compared like any other record
        // instead of ending the sweep.
        return std::string("unsaved: ") + e.info();
    }
}

// Each line of `want` that `have` lacks, once per missing copy, after `label`.
std::string Missing(const char* label, const std::vector<std::string>& want, std::vector<std::string> have) {
    // The second list is a copy that loses each line it matches, so duplicates count: two equal
    // wanted lines against one present report one missing.
    std::string out;
    for (const std::string& line : want) {
        const auto found = std::find(have.begin(), have.end(), line);
        if (found != have.end())
            have.erase(found);
        else
            out += std::string("\n  ") + label + line;
    }
    return out;
}

// Whether the armed failure is still to come within `calls` kernel calls: a bracket of
// that many calls that nothing keeps fails then.
bool FailureStillArmed(int calls) {
    return !KRV::api_bracket([&] {
               for (int i = 0; i < calls; ++i) (new APOINT(KRV::position()))->lose();
           }).ok();
}

} // namespace

TQxNameSnapshot TQxTakeNameSnapshot(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots) {
    ENTITY_LIST reached;
    for (ENTITY* root : roots)
        if (root != nullptr && !root->is_lost()) scan_add(reached, root, SCAN_UNSPECIFIED);
    // The list grows while it is walked: copy_scan adds what each entity refers to, and count is
    // read anew each time, so indirect references are reached too.
    for (int i = 0; i < reached.count(); ++i)
        if (reached[i] != nullptr) reached[i]->copy_scan(reached, SCAN_UNSPECIFIED);

    TQxNameSnapshot snapshot;
    for (int i = 0; i < reached.count(); ++i) {
        const ENTITY* a = reached[i];
        if (!ATTRIB_TQx::is_this(a)) continue;
        // Addresses are part of the text, so an attribute replaced by an equal one elsewhere still
        // shows as a change.
        snapshot.names.push_back(tqx_testkit::PointerText(a) + " " + a->type_name() + " on " +
                                 tqx_testkit::PointerText(a->owner()) + ": " + StoredFields(a, reached));
    }
    for (const auto& [key, attrib] : host.Table())
        snapshot.table.push_back(tqx_testkit::ValueText(key) + " -> " + tqx_testkit::PointerText(attrib));
    return snapshot;
}

std::string TQxSnapshotDifference(const TQxNameSnapshot& before, const TQxNameSnapshot& now) {
    auto part = [](const char* what, const std::vector<std::string>& was, const std::vector<std::string>& is) {
        // Comparing in both directions tells lost lines from new ones; a changed record appears
        // once under each label. Order plays no part.
        const std::string lines = Missing("missing ", was, is) + Missing("extra   ", is, was);
        return lines.empty() ? lines : what + lines + "\n";
    };
    return part("names:", before.names, now.names) + part("table:", before.table, now.table);
}

TQxFailureSweep TQxSweepKernelFailures(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots,
                                       const std::function<bool()>& pass, int limit) {
    TQxFailureSweep sweep;
    auto fault = [&](const std::string& what) {
        sweep.fault = "with kernel call " + std::to_string(sweep.failed + 1) + " failing, " + what;
        return sweep;
    };
    // Checked up front, so that a table already wrong is not blamed on the first pass.
    if (const std::string mismatch = TQxTableMismatch(host, roots); !mismatch.empty()) {
        sweep.fault = "before the passes, the table does not hold the names:" + mismatch;
        return sweep;
    }
    for (; sweep.failed < limit; ++sweep.failed) {
        const TQxNameSnapshot before = TQxTakeNameSnapshot(host, roots);
        // The counter is also the number of calls let through first: at 0 the first call fails, at
        // 3 the fourth.
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, sweep.failed);
        bool ok = false;
        try {
            ok = pass();
        } catch (const vorn_exception& e) {
            // Cleared on this path too, or the armed failure could strike whatever kernel call
            // comes next.
            KRV::test_clear_hooks();
            return fault(std::string("the pass raised the kernel error (") + e.info() + ")");
        }
        // Must run before the hooks are cleared. With the fourth call armed, a pass that made two
        // calls leaves the failure waiting and the probe's four calls hit it; if the probe gets
        // through, the pass met the failure and still succeeded.
        if (ok) sweep.absorbed = !FailureStillArmed(sweep.failed + 1);
        KRV::test_clear_hooks();
        if (const std::string mismatch = TQxTableMismatch(host, roots); !mismatch.empty())
            return fault("the table does not hold the names after the pass:" + mismatch);
        if (ok) {
            sweep.succeeded = true;
            return sweep;
        }
        // Only a failed pass has to leave everything as it was; a successful one has returned
        // above.
        if (const std::string changed = TQxSnapshotDifference(before, TQxTakeNameSnapshot(host, roots));
            !changed.empty())
            return fault("the failed pass changed\n" + changed);
    }
    // The limit ran out with every pass failing cleanly, so neither a success nor a fault is
    // recorded.
    return sweep;
}
