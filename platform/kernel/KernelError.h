#pragma once

#include <exception>
#include <string>
#include <utility>

// Error numbers of the kernel's own failures. 0 is success; the API bracket turns a
// thrown vorn_exception into an outcome carrying the same number and text.
enum krv_error_number : int {
    KRV_ERR_NONE = 0,
    KRV_ERR_NULL_ARGUMENT = 101,    // a required entity or argument was null
    KRV_ERR_BAD_ARGUMENT = 102,     // an argument the operation cannot use
    KRV_ERR_NO_STREAM = 110,        // a stream call with no current save or restore stream
    KRV_ERR_STREAM_HEADER = 111,    // not a stream of ours, or a format we cannot read
    KRV_ERR_STREAM_TRUNCATED = 112, // a read past the end of the stream
    KRV_ERR_STREAM_WRONG_KIND = 113,// the next value is of another kind than the one read
    KRV_ERR_STREAM_BAD_VALUE = 114, // a count, length, level or pointer index out of range
    KRV_ERR_RESTORE_UNKNOWN_TYPE = 120, // a record of a type nobody registered
    KRV_ERR_RESTORE_BAD_RECORD = 121,   // a record whose structure is broken
    KRV_ERR_INTERRUPTED = 130,          // the call was interrupted (never swallowed by a bracket)
    // The base error module's messages: message_module::message_code(i) is this plus i.
    KRV_ERR_BASE_MODULE = 1000,
    KRV_ERR_BASE_UNRECOVERABLE = KRV_ERR_BASE_MODULE + 33, // always raised again after a bracket
};

// The short English text of a kernel error number ("" for numbers it does not know).
const char* krv_error_text(int errorNumber);

// The kernel's exception: an error number and a line of information.
class vorn_exception : public std::exception {
public:
    vorn_exception(int errorNumber, std::string info);

    int error_number() const noexcept { return m_error; }
    const std::string& info() const noexcept { return m_info; }
    const char* what() const noexcept override { return m_info.c_str(); }

private:
    int m_error;
    std::string m_info;
};

// Raises the error: throws vorn_exception(errorNumber, info).
[[noreturn]] void sys_error(int errorNumber, const std::string& info = std::string());

// The result of a kernel API call: success when the error number is 0.
class outcome {
public:
    outcome() = default;
    explicit outcome(int errorNumber, std::string info = std::string())
        : m_error(errorNumber), m_info(std::move(info)) {}

    bool ok() const { return m_error == 0; }
    int error_number() const { return m_error; }
    const std::string& info() const { return m_info; }

private:
    int m_error = 0;
    std::string m_info;
};

// Raises a failed outcome's error again (for code that runs inside a caller's bracket and
// must hand a nested call's failure up); a success does nothing.
inline void raise_if_failed(const outcome& result) {
    if (!result.ok()) sys_error(result.error_number(), result.info());
}
