/*
 * Writes labelled values as text lines to a stdio stream that stays open for the caller.
 */
#include "platform/kernel/Debug.h"

#include <cinttypes>

namespace {
// Passing null for %s is undefined in fprintf, so null prints as nothing.
const char* text(const char* s) { return s != nullptr ? s : ""; }
} // namespace

void debug_title(const char* title, FILE* fp) {
    if (fp != nullptr) std::fprintf(fp, "%s\n", text(title));
}

void debug_string(const char* name, const char* value, FILE* fp) {
    if (fp != nullptr) std::fprintf(fp, "%s: %s\n", text(name), text(value));
}

void debug_int(const char* name, int value, FILE* fp) {
    if (fp != nullptr) std::fprintf(fp, "%s: %d\n", text(name), value);
}

void debug_int64(const char* name, std::int64_t value, FILE* fp) {
    if (fp != nullptr) std::fprintf(fp, "%s: %" PRId64 "\n", text(name), value);
}

void debug_real(const char* name, double value, FILE* fp) {
    // Seventeen significant digits let a double be read back exactly: 0.1 prints as
    // 0.10000000000000001.
    if (fp != nullptr) std::fprintf(fp, "%s: %.17g\n", text(name), value);
}

void debug_newline(FILE* fp) {
    if (fp != nullptr) std::fputc('\n', fp);
}
