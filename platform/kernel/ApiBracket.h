#pragma once

#include <string>
#include <utility>

#include "platform/kernel/KernelError.h"

namespace KRV {

// Runs `body` as one kernel API call: a vorn_exception thrown inside becomes the
// returned outcome. Other exceptions pass to the caller.
//
// Interim form: the roll-back of the changes made inside a failed call, the
// interruption check and the errors that are always raised again come with the undo
// layer; the signature stays.
template <class F>
outcome api_bracket(F&& body) {
    int error = 0;
    std::string info;
    try {
        std::forward<F>(body)();
    } catch (const vorn_exception& e) {
        error = e.error_number();
        info = e.info();
    }
    return outcome(error, std::move(info));
}

} // namespace KRV
