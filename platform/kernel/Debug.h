#pragma once

#include <cstdint>
#include <cstdio>

// Debug writers on a stream the caller passes (nothing is written to a null stream):
// a title line, "name: value" lines and an empty line.
void debug_title(const char* title, FILE* fp);
void debug_string(const char* name, const char* value, FILE* fp);
void debug_int(const char* name, int value, FILE* fp);
void debug_int64(const char* name, std::int64_t value, FILE* fp);
void debug_real(const char* name, double value, FILE* fp);
void debug_newline(FILE* fp);
