#include "platform/system/CodePage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace dwtq_sys {

namespace {

// The characters of bytes 0x80 to 0x9F; the five bytes without a character
// stand for the control code of the same value.
constexpr char16_t c_high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint32_t Unit(wchar_t c) {
    return static_cast<std::make_unsigned_t<wchar_t>>(c);
}

char Narrow(std::uint32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    const char16_t* hit = std::find(std::begin(c_high1252), std::end(c_high1252), c);
    return hit != std::end(c_high1252) ? static_cast<char>(0x80 + (hit - std::begin(c_high1252))) : '?';
}

bool IsHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

std::string WideCharToMultiByte(std::wstring_view text) {
    std::string out(text.size(), '\0');
    const std::size_t n = text.size();
    std::size_t in = 0;
    std::size_t at = 0;
    // Blocks of pure ASCII, the common case, narrow by truncation; the compiler
    // vectorises this loop.
    constexpr std::size_t c_block = 64;
    while (in < n) {
        const std::size_t len = std::min(c_block, n - in);
        std::uint32_t seen = 0;
        for (std::size_t k = 0; k < len; ++k) {
            const std::uint32_t c = Unit(text[in + k]);
            out[at + k] = static_cast<char>(c);
            seen |= c;
        }
        if (seen < 0x80) {
            in += len;
            at += len;
            continue;
        }
        for (const std::size_t end = in + len; in < end; ++in) {
            const std::uint32_t c = Unit(text[in]);
            if (IsHighSurrogate(c) && in + 1 < n && IsLowSurrogate(Unit(text[in + 1]))) {
                ++in; // one character, one '?'; a pair may end past the block
                out[at++] = '?';
            } else {
                out[at++] = Narrow(c);
            }
        }
    }
    out.resize(at);
    return out;
}

} // namespace dwtq_sys
