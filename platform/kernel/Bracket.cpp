/*
 * Tracks how deep the program is inside kernel calls, opens and closes the undo bracket around an
 * operation, and lets tests make a chosen kernel call fail. exception_save raises the depth,
 * api_bb_save reports success or failure to the history, and checkpoint fires the armed test hook.
 */
#include <exception>

#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/HistoryInternals.h"

namespace {

int g_apiDepth = 0;
std::uint64_t g_interrupts = 0;

struct test_hook {
    bool armed = false;
    bool interrupt = false;
    int error = 0;
    int skip = 0;
} g_hook;

} // namespace

error_context_data error_context() { return error_context_data{g_interrupts}; }

exception_save::~exception_save() {
    if (m_begun) --g_apiDepth;
}

void exception_save::begin() {
    if (m_begun) return;
    m_begun = true;
    ++g_apiDepth;
}

void VornExceptionCheck(const char*) {}

api_bb_save::api_bb_save(outcome& result, int)
    : m_result(result), m_uncaught(std::uncaught_exceptions()), m_context(error_context()) {
    KRV::history_core::open_bracket();
}

api_bb_save::~api_bb_save() {
    // The exception count is compared with its value at opening, not with zero: a bracket opened
    // during unwinding sees 1 both times and can still succeed.
    const bool ok = m_result.ok() && std::uncaught_exceptions() == m_uncaught && !vorn_interrupted(m_context);
    KRV::history_core::close_bracket(ok);
}

void update_from_bb() { KRV::history_core::tidy_bracket(); }

// The counter only grows, so a context once interrupted stays so; a new one must be taken to start
// afresh.
bool vorn_interrupted(const error_context_data& context) { return context.interrupts != g_interrupts; }

const message_module& get_baseutil_errorbase_errmod() {
    static const message_module module(KRV_ERR_BASE_MODULE);
    return module;
}

void KRV::test_fail_next_call(int error, int skip) { g_hook = test_hook{true, false, error, skip}; }
void KRV::test_interrupt_next_call(int skip) { g_hook = test_hook{true, true, KRV_ERR_INTERRUPTED, skip}; }
void KRV::test_clear_hooks() { g_hook = test_hook{}; }

// Roll callbacks must not throw, so nothing counts while the undo layer rolls.
void KRV::count_kernel_call() {
    if (!KRV::history_core::quiet()) KRV::history_core::checkpoint();
}

void KRV::raise_again(const error_context_data& context, int error, const std::string& info) {
    // Other errors fall through and the function returns, leaving the caller to handle them.
    if (vorn_interrupted(context) || (error != 0 && error == get_baseutil_errorbase_errmod().message_code(33)))
        sys_error(error != 0 ? error : KRV_ERR_INTERRUPTED, info);
}

void KRV::history_core::checkpoint() {
    if (!g_hook.armed || g_apiDepth == 0) return;
    // With skip = 2, two counted calls pass and the third fails. Calls at depth 0 returned above
    // and use up no skips.
    if (g_hook.skip-- > 0) return;
    const test_hook fired = g_hook;
    // Disarmed before the error is raised, so the hook fires once and cleanup calls do not trip it
    // again.
    g_hook = test_hook{};
    if (fired.interrupt) ++g_interrupts;
    sys_error(fired.error, fired.interrupt ? "interrupted by a test" : "kernel call failed on request");
}
