// Runs the bytes as naming operations on a block in a history, some of them with a kernel
// call failing: each step is an operation byte and a byte that, with its high bit set,
// makes the bracket's k-th kernel call fail (k its low four bits); the operation's own
// choices are read from the bytes that follow. After every step the quick-lookup table
// must hold exactly the live names, and after the block is deleted nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "testkit/NameSequence.h"

namespace {

constexpr int c_injected = KRV_ERR_BAD_ARGUMENT;
// Long enough for splits, merges, undo and redo to meet; short enough that each input
// stays quick (every step checks the model's names and may copy or restore it), so the
// fuzzer tries many short sequences rather than few long ones.
constexpr int c_maxSteps = 12;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TQxFuzzInstallHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<TQxNameClass> classes = TQxBuiltNameClasses();
    TQxRecordingHost& host = TQxFuzzHost();
    const TQxFuzzHeap heap;
    TQxFuzzBytes in(data, size);
    const TQxNameSequence::Pick pick = [&](std::size_t n) { return in.Pick(n); };

    HISTORY_STREAM* stream = nullptr;
    if (!api_create_history(stream).ok() || !api_set_default_history(stream).ok()) TQxFuzzFail("no history stream", "");
    ENTITY* block = KRV::make_block({0, 0, 0}, {1, 1, 1});
    api_note_state(stream);
    api_prune_history(stream, 0);
    {
        TQxNameSequence sequence(host, stream, block, classes);
        for (int step = 0; step < c_maxSteps && in.More(); ++step) {
            const int op = static_cast<int>(in.Pick(TQxNameSequence::c_operations));
            const std::uint8_t failing = in.Byte();
            if ((failing & 0x80) != 0) {
                KRV::test_fail_next_call(c_injected, static_cast<int>(failing & 0x0F));
                sequence.Note("(fail " + std::to_string(failing & 0x0F) + ") ");
            }
            try {
                const std::string seen = sequence.Step(op, pick);
                if (!seen.empty()) TQxFuzzFail("the table differs with a copy or a restored model:", seen + "\n" + sequence.Log());
            } catch (const vorn_exception& e) {
                if (e.error_number() != c_injected) TQxFuzzFail("an operation raised an error:", e.info());
            }
            KRV::test_clear_hooks();
            const std::string mismatch = sequence.Mismatch();
            if (!mismatch.empty()) TQxFuzzFail("the table differs from the live names:", mismatch + "\n" + sequence.Log());
        }
    }
    api_del_entity(block);
    api_delete_history(stream);
    if (!host.Table().empty()) TQxFuzzFail("entries outlived the model", "");
    host.ClearCalls();
    heap.ExpectBack();
    return 0;
}
