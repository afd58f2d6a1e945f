#pragma once

// Random naming operations on a block in a history, for the quick-lookup invariant test
// and the sequence fuzz target: naming entities (and names), splits and merges, model
// copies, copy notifications, losses, re-keying, datum changes, undo, redo, and
// save/restore.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "name/FeatureId.h"
#include "testkit/RecordingHost.h"

class EDGE;
class ENTITY;
class FACE;
class HISTORY_STREAM;
class TQxNameTagAttrib;

// A way to put a name of one class on an entity.
struct TQxNameClass {
    std::string name;
    std::function<void(ENTITY* target, const KRVTQxFeatureIdentifier& id, std::uint32_t word)> make;
};

// The test tag, whose word is its quick-lookup datum, and every built feature name tag of
// the type table, made empty, moved onto the target and given the identifier through the
// change door (which enters it in the table).
std::vector<TQxNameClass> TQxBuiltNameClasses();

// Changes a name's quick-lookup datum through its class's own setter, for the classes
// that have one (the test tag, the hole and imported-face tags); others stay as they are.
void TQxChangeDatum(TQxNameTagAttrib* tag, std::uint32_t word);

class TQxNameSequence {
public:
    static constexpr int c_operations = 13;
    // A number below n.
    using Pick = std::function<std::size_t(std::size_t n)>;

    // The block lives throughout; copies and restored models come and go within a step.
    TQxNameSequence(TQxRecordingHost& host, HISTORY_STREAM* stream, ENTITY* block, std::vector<TQxNameClass> classes);

    // Runs operation `op` (0 to c_operations - 1). An error that a forwarder raises again
    // passes through. Answers what differed in the table while a copy or a restored model
    // was there (empty when nothing did).
    std::string Step(int op, const Pick& pick);

    // Every name tag on the block, nested ones included.
    std::vector<TQxNameTagAttrib*> Names() const;
    // Empty when the quick-lookup table holds exactly the block's live names; else what
    // differs. The next step picks from the names found here instead of walking the
    // block again, so nothing may change the model in between.
    std::string Mismatch();
    // The operations so far, for a failure message.
    const std::string& Log() const { return m_log; }
    void Note(const std::string& text) { m_log += text; }

private:
    static std::vector<TQxNameTagAttrib*> NameTags(const std::vector<TQxRecordingHost::Entry>& entries);
    // The table against the names of the block and of another model (a copy or a restored
    // one) while both are there; the block's as the last check found them when
    // `checkedNow` (the block has not changed since).
    std::string MismatchWith(ENTITY* other, bool checkedNow) const;

    TQxRecordingHost& m_host;
    HISTORY_STREAM* m_stream;
    ENTITY* m_block;
    std::vector<TQxNameClass> m_classes;
    std::vector<std::pair<EDGE*, EDGE*>> m_splitEdges;
    std::vector<std::pair<FACE*, FACE*>> m_splitFaces;
    std::string m_log;
    // The registered names the last Mismatch() found, and whether no step ran since.
    std::vector<TQxRecordingHost::Entry> m_checked;
    std::string m_mismatch;
    bool m_checkedNow = false;
};
