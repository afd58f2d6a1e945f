#pragma once

#include <string>

// Stand-in for the operating system's debugger output.
namespace dwtq_sys {

// Appends the text to the process-wide debugger buffer; prints nothing. Null is ignored.
// Usable at any point of static initialisation and destruction.
void OutputDebugStringW(const wchar_t* text);

// Everything written so far, as a debugger attached since the start would have received it.
std::wstring DebugOutputText();

} // namespace dwtq_sys
