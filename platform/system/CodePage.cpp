#include "platform/system/CodePage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::size_t c_block = 16;

// Narrows one block by truncation when it is all ASCII, the common case;
// false otherwise. Names are digested often, so the block is tested and
// packed with vector instructions where the machine has them: a scalar loop
// costs as much as the digest itself.
bool NarrowAsciiBlock(const wchar_t* src, char* dst) {
#if defined(__SSE2__)
    if constexpr (sizeof(wchar_t) == 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12));
        const __m128i high = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), _mm_set1_epi32(~0x7F));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) != 0xFFFF) {
            return false;
        }
        // Every unit is below 0x80, so both saturating packs are exact.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), bytes);
        return true;
    }
#endif
    std::uint32_t seen = 0;
    for (std::size_t k = 0; k < c_block; ++k) {
        const std::uint32_t c = Unit(src[k]);
        dst[k] = static_cast<char>(c);
        seen |= c;
    }
    return seen < 0x80;
}

} // namespace

std::string WideCharToMultiByte(std::wstring_view text) {
    std::string out(text.size(), '\0');
    const wchar_t* const src = text.data();
    char* const dst = out.data();
    const std::size_t n = text.size();
    std::size_t in = 0;
    std::size_t at = 0;
    while (in < n) {
        if (n - in >= c_block && NarrowAsciiBlock(src + in, dst + at)) {
            in += c_block;
            at += c_block;
            continue;
        }
        // A block that needs the table, or the tail, one unit at a time.
        for (const std::size_t end = std::min(n, in + c_block); in < end; ++in) {
            const std::uint32_t c = Unit(src[in]);
            if (IsHighSurrogate(c) && in + 1 < n && IsLowSurrogate(Unit(src[in + 1]))) {
                ++in; // one character, one '?'; a pair may end past the block
                dst[at++] = '?';
            } else {
                dst[at++] = Narrow(c);
            }
        }
    }
    out.resize(at);
    return out;
}

std::wstring MultiByteToWideChar(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.push_back(static_cast<wchar_t>(u >= 0x80 && u < 0xA0 ? c_high1252[u - 0x80] : u));
    }
    return out;
}

} // namespace dwtq_sys
