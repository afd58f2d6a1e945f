#include "platform/system/DebugOutput.h"

namespace dwtq_sys {

namespace {

// Never destroyed: a library may write while the process shuts down, after the
// destructors of function-local statics made before its own have run.
std::wstring& Buffer() {
    static std::wstring* const buffer = new std::wstring;
    return *buffer;
}

} // namespace

void OutputDebugStringW(const wchar_t* text) {
    if (text != nullptr) {
        Buffer() += text;
    }
}

std::wstring DebugOutputText() {
    return Buffer();
}

} // namespace dwtq_sys
