#pragma once

#include <string>
#include <string_view>

// Stand-in for the operating system's narrowing of wide text.
namespace dwtq_sys {

// Narrows wide text to bytes by code page 1252 on every machine, so that a
// digest of the bytes depends neither on the machine's settings nor on
// sizeof(wchar_t): ASCII is unchanged, the rest of the 1252 repertoire maps to
// its byte, and every other character (a UTF-16 surrogate pair counts as one)
// becomes '?'.
std::string WideCharToMultiByte(std::wstring_view text);

// Widens bytes by the same code page: each byte is one character (0x80 to 0x9F by the
// table, every other byte the character of its value), so narrowing gives them back.
std::wstring MultiByteToWideChar(std::string_view bytes);

} // namespace dwtq_sys
