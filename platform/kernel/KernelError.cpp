/*
 * Maps error numbers to fixed texts and raises kernel errors as exceptions; sys_error builds a
 * vorn_exception, which falls back on the text table when it gets no information.
 */
#include "platform/kernel/KernelError.h"

#include <utility>

// Returns string literals, so the pointer stays valid and is never null.
const char* krv_error_text(int errorNumber) {
    switch (errorNumber) {
    case KRV_ERR_NONE: return "no error";
    case KRV_ERR_NULL_ARGUMENT: return "null argument";
    case KRV_ERR_BAD_ARGUMENT: return "bad argument";
    case KRV_ERR_NO_STREAM: return "no current save or restore stream";
    case KRV_ERR_STREAM_HEADER: return "not a readable save stream";
    case KRV_ERR_STREAM_TRUNCATED: return "save stream ends too early";
    case KRV_ERR_STREAM_WRONG_KIND: return "save stream value of the wrong kind";
    case KRV_ERR_STREAM_BAD_VALUE: return "save stream value out of range";
    case KRV_ERR_RESTORE_UNKNOWN_TYPE: return "unknown entity type in save stream";
    case KRV_ERR_RESTORE_BAD_RECORD: return "broken record in save stream";
    case KRV_ERR_INTERRUPTED: return "interrupted";
    case KRV_ERR_BASE_UNRECOVERABLE: return "unrecoverable kernel error";
    default: return "";
    }
}

vorn_exception::vorn_exception(int errorNumber, std::string info)
    : m_error(errorNumber), m_info(std::move(info)) {
    // Tests the member, since `info` has been moved from. Error 101 with no info reads "null
    // argument"; an unlisted number such as 1000 leaves it empty.
    if (m_info.empty()) m_info = krv_error_text(errorNumber);
}

void sys_error(int errorNumber, const std::string& info) { throw vorn_exception(errorNumber, info); }
