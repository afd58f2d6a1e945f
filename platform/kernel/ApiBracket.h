#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/kernel/KernelError.h"

// The kernel API bracket: the pieces every model-changing call is made of, and the helper
// that puts them together (api_bracket below) so that the library writes it once.

// What vorn_interrupted compares against: taken when a bracket opens.
struct error_context_data {
    std::uint64_t interrupts = 0;
};
error_context_data error_context();

// Marks a running kernel API call (test hooks fire only inside one). Closed by its
// destructor.
class exception_save {
public:
    exception_save() = default;
    ~exception_save();
    exception_save(const exception_save&) = delete;
    exception_save& operator=(const exception_save&) = delete;
    void begin();

private:
    bool m_begun = false;
};

// The check at the start of an API call. The stand-in has no asynchronous error source,
// so there is nothing pending to raise; interruptions arrive at kernel calls instead.
void VornExceptionCheck(const char* api);

// A bulletin board for the changes made while it is open. Closing it with a failed
// `result`, while an exception leaves its scope, or after an interruption since it opened
// (which the bracket raises again), rolls every change made inside back and forgets them;
// otherwise an inner board joins its parent's and the outermost one
// goes to the history streams. Every close enlists the attributes attached meanwhile
// (KRV::enlist_new_entities). The stand-in knows only the normal board type, 0.
class api_bb_save {
public:
    api_bb_save(outcome& result, int boardType);
    ~api_bb_save();
    api_bb_save(const api_bb_save&) = delete;
    api_bb_save& operator=(const api_bb_save&) = delete;

private:
    outcome& m_result;
    int m_uncaught;
    error_context_data m_context;
};

// On success, before the board closes: drops the records of the innermost open board whose
// change changed nothing: a change record goes when live->bulletin_no_change_vf(backup)
// answers true and the kernel's own state of the entity (owner, chain place, own attribute
// chain, lost) is as it was. A class compares its own data there, and may compare owner(),
// next(), previous() and history() (the per-entity kernel field that the backup answers
// like the live entity); the backup carries no attributes of its own.
void update_from_bb();

// True when an interruption was signalled since `context` was taken.
bool vorn_interrupted(const error_context_data& context);

// An error module: message_code(i) is the error number of its message i.
class message_module {
public:
    explicit constexpr message_module(int base) : m_base(base) {}
    int message_code(int index) const { return m_base + index; }

private:
    int m_base;
};
// The base error module; its message 33 (KRV_ERR_BASE_UNRECOVERABLE) is always raised
// again after a bracket.
const message_module& get_baseutil_errorbase_errmod();

namespace KRV {

// Test hooks. The (skip + 1)-th kernel call made inside an API call from now on (an entity
// construction, a backup() or a query run by api_query, not counting what the undo layer
// does itself) raises
// `error` before it changes anything; an interruption raises KRV_ERR_INTERRUPTED and makes
// vorn_interrupted report true for every bracket open at that moment.
void test_fail_next_call(int error, int skip = 0);
void test_interrupt_next_call(int skip = 0);
void test_clear_hooks();

// A kernel call the test hooks count (a query's), which raises when it is the chosen one.
void count_kernel_call();

// Step 8 of api_bracket below: an interruption since `context` was taken, or the base
// module's message 33 as `error`, is raised again with sys_error(error, info).
void raise_again(const error_context_data& context, int error, const std::string& info);

// Runs `body` as one kernel API call:
//  1. a result outcome (0), the error number 0 and an empty error text;
//  2. the error context taken, an exception_save, an api_bb_save of type 0 on the result;
//  3. exception_save::begin, VornExceptionCheck("API");
//  4. the body; 5. update_from_bb() if the result is still 0;
//  6. a vorn_exception from 4 or 5 becomes the result (other exceptions pass on, after
//     the board, rolled back, and the exception save are closed);
//  7. the board closes (rolling back on failure), then the exception save;
//  8. an interruption since step 2, or the base module's message 33, is raised again
//     with sys_error(error, info);
//  9. the result is returned.
// Brackets nest, also inside owner events and roll callbacks; an inner failure rolls back
// only the inner bracket's changes.
template <class F>
outcome api_bracket(F&& body) {
    outcome result;
    int error = 0;
    std::string info;
    const error_context_data context = error_context();
    {
        exception_save guard;
        api_bb_save board(result, 0);
        guard.begin();
        VornExceptionCheck("API");
        try {
            std::forward<F>(body)();
            if (result.ok()) update_from_bb();
        } catch (const vorn_exception& e) {
            error = e.error_number();
            info = e.info();
            result = outcome(error, info);
        }
    }
    raise_again(context, error, info);
    return result;
}

// Runs `body`, a query that changes nothing, as one kernel call: inside an API call the
// test hooks count it and may make it fail before `body` runs; a vorn_exception becomes
// the result, and an interruption is raised again as api_bracket does. No board opens.
template <class F>
outcome api_query(F&& body) {
    int error = 0;
    std::string info;
    const error_context_data context = error_context();
    try {
        count_kernel_call();
        std::forward<F>(body)();
    } catch (const vorn_exception& e) {
        error = e.error_number();
        info = e.info();
    }
    raise_again(context, error, info);
    return error == 0 ? outcome() : outcome(error, info);
}

} // namespace KRV
