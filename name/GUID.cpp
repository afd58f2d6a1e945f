/*
 * Implements the 128-bit identifier: its sources (random, seed, record, text form, digest), its
 * conversions, ordering, hash and arithmetic. The conversions lay the words out in different byte
 * orders, so a record filled by GetGUID is not the one that Hash builds. Whether a seed yields a
 * predictable or a random GUID depends on one process-wide flag, taken from the environment on
 * first use and replaceable by SetAlgorithmic. Seeds belong to the caller, who creates one,
 * increments it and passes it to the constructor; the functions here keep no seed between calls.
 */
#include "name/GUID.h"

#include <cstring>

#include "name/Md5.h"
#include "platform/system/CodePage.h"
#include "platform/system/Environment.h"

const KRVTQxGUID KRVTQxGUID::c_nil(std::uint64_t(0), std::uint64_t(0));
bool KRVTQxGUID::c_bAlgorithmic = false;

namespace {

constexpr std::uint32_t c_prefixMask = 0xFF000000u;
constexpr std::uint32_t c_counterMask = 0x00FFFFFFu;

// Both flags are constant-initialised, so the first reader sees the variable's
// state whichever static initialiser runs first.
bool s_algorithmicRead = false;

// Every path to the flag comes through here first. As the environment is read once at most, a
// value given to SetAlgorithmic later is not overwritten.
void ReadAlgorithmicFlagOnce() {
    if (!s_algorithmicRead) {
        s_algorithmicRead = true;
        KRVTQxGUID::c_bAlgorithmic = dwtq_sys::EnvironmentVariableExists("AlgorithmicGuids");
    }
}

// Forces the read during static initialisation, so that code reading c_bAlgorithmic directly after
// load sees the environment's setting.
struct LoadTimeFlag {
    LoadTimeFlag() { ReadAlgorithmicFlagOnce(); }
} s_loadTimeFlag;

constexpr wchar_t c_alphabet[] = L"abcdefghijklmnopqrstuvwxyz123456";

// The 5-bit value of a text-form character, or -1.
int DigitValue(wchar_t c) {
    if (c >= L'a' && c <= L'z') {
        return c - L'a';
    }
    if (c >= L'1' && c <= L'6') {
        return 26 + (c - L'1');
    }
    return -1;
}

std::uint32_t BigEndian(const std::uint8_t* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
}

void PutBigEndian(std::uint32_t w, std::uint8_t* b) {
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    }
}

void SetRandom(std::uint32_t (&words)[4]) {
    KRVTQ_GUID record;
    if (dwtq_sys::CoCreateGuid(record)) {
        // The generator's bytes as they come.
        static_assert(sizeof record == sizeof words, "a GUID record is 16 bytes");
        // Copies the record's memory as it lies, without the rearrangement done by the record
        // constructor. For random bits the order does not matter.
        std::memcpy(words, &record, sizeof words);
    } else {
        std::memset(words, 0, sizeof words);
    }
}

} // namespace

KRVTQxGUID::KRVTQxGUID(E_Create create) {
    if (create == eCreateNew) {
        SetRandom(m_w);
    }
}

KRVTQxGUID::KRVTQxGUID(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, std::uint8_t b0,
                       std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5,
                       std::uint8_t b6, std::uint8_t b7)
    : KRVTQxGUID(KRVTQ_GUID{data1, data2, data3, {b0, b1, b2, b3, b4, b5, b6, b7}}) {}

// Data2 goes into the high half of w1: 0x1234 and 0x5678 make 0x12345678. GetGUID for a record is
// the exact inverse.
KRVTQxGUID::KRVTQxGUID(const KRVTQ_GUID& record)
    : m_w{record.Data1, std::uint32_t(record.Data2) << 16 | record.Data3, BigEndian(record.Data4),
          BigEndian(record.Data4 + 4)} {}

KRVTQxGUID::KRVTQxGUID(std::uint32_t seed) {
    if (GetAlgorithmic()) {
        // With the flag set, seed 0x05000003 gives w0 = 0x05000000 and w3 = 3, while w1 and w2
        // keep their initial zeros. Seed 0 gives the nil GUID.
        m_w[0] = seed & c_prefixMask;
        m_w[3] = seed & c_counterMask;
    } else {
        SetRandom(m_w);
    }
}

KRVTQxGUID::KRVTQxGUID(const wchar_t (&text)[28]) {
    // The result can be ignored, because a failing SetName leaves the words at their initial
    // zeros, which is nil.
    SetName(text);
}

KRVTQxGUID::KRVTQxGUID(const std::wstring& name) {
    const std::string bytes = dwtq_sys::WideCharToMultiByte(name);
    std::uint8_t d[16];
    // If the digest cannot be made, the words stay zero and the GUID is nil.
    if (TQxMd5(bytes.data(), bytes.size(), d)) {
        m_w[0] = BigEndian(d);
        m_w[1] = BigEndian(d + 4);
        m_w[2] = BigEndian(d + 8);
        m_w[3] = BigEndian(d + 12);
    }
}

void KRVTQxGUID::GetGUID(std::uint32_t (&words)[4]) const {
    std::memcpy(words, m_w, sizeof m_w);
}

void KRVTQxGUID::SetGUID(const std::uint32_t (&words)[4]) {
    std::memcpy(m_w, words, sizeof m_w);
}

void KRVTQxGUID::GetGUID(KRVTQ_GUID& record) const {
    record.Data1 = m_w[0];
    record.Data2 = static_cast<std::uint16_t>(m_w[1] >> 16);
    record.Data3 = static_cast<std::uint16_t>(m_w[1]);
    PutBigEndian(m_w[2], record.Data4);
    PutBigEndian(m_w[3], record.Data4 + 4);
}

// Six characters of 5 bits cover the low 30 bits of each word; the four remaining 2-bit tops are
// packed in pairs into characters 25 and 26. With w0 = 0xFFFFFFFF and the other words 0, the text
// is six '6', eighteen 'a', then 'm' (3 << 2 = 12) and 'a'.
void KRVTQxGUID::GetName(wchar_t (&text)[28]) const {
    std::memset(text, 0, sizeof text);
    wchar_t* out = text;
    for (const std::uint32_t w : m_w) {
        for (int shift = 25; shift >= 0; shift -= 5) {
            *out++ = c_alphabet[(w >> shift) & 0x1F];
        }
    }
    *out++ = c_alphabet[(m_w[0] >> 30) << 2 | (m_w[1] >> 30)];
    *out = c_alphabet[(m_w[2] >> 30) << 2 | (m_w[3] >> 30)];
}

bool KRVTQxGUID::SetName(const wchar_t (&text)[28]) {
    int digits[26];
    for (int i = 0; i < 26; ++i) {
        digits[i] = DigitValue(text[i]);
        if (digits[i] < 0) {
            return false; // also a text that ends early
        }
    }
    // The top-bit characters carry two 2-bit groups; GetName never sets bit 4.
    if (digits[24] > 15 || digits[25] > 15) {
        return false;
    }
    // Builds the words aside and stores them at the end, after all checks have passed.
    std::uint32_t words[4] = {};
    for (int w = 0; w < 4; ++w) {
        for (int i = 0; i < 6; ++i) {
            words[w] = words[w] << 5 | static_cast<std::uint32_t>(digits[6 * w + i]);
        }
    }
    // Keeps the lower pair of bits; the shift by 2 at the call brings the upper pair down. The
    // value 12 gives 3 to w0 and 0 to w1.
    const auto top = [](int v) { return static_cast<std::uint32_t>(v & 3) << 30; };
    words[0] |= top(digits[24] >> 2);
    words[1] |= top(digits[24]);
    words[2] |= top(digits[25] >> 2);
    words[3] |= top(digits[25]);
    SetGUID(words);
    return true;
}

bool KRVTQxGUID::operator==(const KRVTQxGUID& o) const {
    return m_w[0] == o.m_w[0] && m_w[1] == o.m_w[1] && m_w[2] == o.m_w[2] && m_w[3] == o.m_w[3];
}

// The second word weighs more than the first: w0 = 5, w1 = 0 sorts before w0 = 0, w1 = 1. The
// result is 0 exactly when operator== holds.
int KRVTQxGUID::Compare(const KRVTQxGUID& o) const {
    const auto half = [](std::uint32_t high, std::uint32_t low) { return std::uint64_t(high) << 32 | low; };
    const std::uint64_t first = half(m_w[1], m_w[0]);
    const std::uint64_t otherFirst = half(o.m_w[1], o.m_w[0]);
    if (first != otherFirst) {
        return first > otherFirst ? 1 : -1;
    }
    const std::uint64_t second = half(m_w[3], m_w[2]);
    const std::uint64_t otherSecond = half(o.m_w[3], o.m_w[2]);
    if (second != otherSecond) {
        return second > otherSecond ? 1 : -1;
    }
    return 0;
}

std::uint16_t KRVTQxGUID::Hash() const {
    // The words in memory, least significant byte first, read as a record.
    KRVTQ_GUID record;
    record.Data1 = m_w[0];
    // The low half of w1 goes into Data2 here, the reverse of GetGUID. Swapping the halves would
    // change the hashes, including those that foreign tags return.
    record.Data2 = static_cast<std::uint16_t>(m_w[1]);
    record.Data3 = static_cast<std::uint16_t>(m_w[1] >> 16);
    for (int i = 0; i < 4; ++i) {
        record.Data4[i] = static_cast<std::uint8_t>(m_w[2] >> (8 * i));
        record.Data4[4 + i] = static_cast<std::uint8_t>(m_w[3] >> (8 * i));
    }
    return dwtq_sys::UuidHash(record);
}

KRVTQxGUID KRVTQxGUID::operator+(const KRVTQxGUID& o) const {
    KRVTQxGUID sum(*this);
    return sum.Add(o);
}

KRVTQxGUID KRVTQxGUID::operator-(const KRVTQxGUID& o) const {
    KRVTQxGUID difference(*this);
    return difference.Subtract(o);
}

// Without carries, Subtract undoes Add exactly, even where a word wraps.
KRVTQxGUID& KRVTQxGUID::Add(const KRVTQxGUID& o) {
    for (int i = 0; i < 4; ++i) {
        m_w[i] += o.m_w[i];
    }
    return *this;
}

KRVTQxGUID& KRVTQxGUID::Subtract(const KRVTQxGUID& o) {
    for (int i = 0; i < 4; ++i) {
        m_w[i] -= o.m_w[i];
    }
    return *this;
}

void KRVTQxGUID::CreateSeed(std::uint32_t& seed, std::uint8_t prefix) {
    seed = std::uint32_t(prefix) << 24;
}

bool KRVTQxGUID::IncrementSeed(std::uint32_t& seed) {
    // Without this test 0x05FFFFFF would become 0x06000000, a seed of the next prefix.
    if ((seed & c_counterMask) == c_counterMask) {
        return false;
    }
    ++seed;
    return true;
}

// Restarts the counter at 0 under the same prefix, so with the flag set the following seeds give
// the same GUIDs again.
void KRVTQxGUID::ReinitializeSeed(std::uint32_t& seed) {
    seed &= c_prefixMask;
}

void KRVTQxGUID::BumpSeedIfNecessary(std::uint32_t& seed, const KRVTQxGUID& guid) {
    // A w3 above 24 bits was not made from a seed, and would spill into the
    // prefix.
    const bool fromSeed = guid.m_w[1] == 0 && guid.m_w[2] == 0 && guid.m_w[3] <= c_counterMask;
    // Seed 0x05000003 and a GUID with w0 = 0x05000000 and w3 = 9 give 0x05000009, so the next
    // increment goes past that GUID. A lower or equal counter changes nothing, so the seed never
    // moves back.
    if (fromSeed && guid.m_w[0] == (seed & c_prefixMask) && (seed & c_counterMask) < guid.m_w[3]) {
        seed = guid.m_w[3] | (seed & c_prefixMask);
    }
}

bool KRVTQxGUID::GetAlgorithmic() {
    ReadAlgorithmicFlagOnce();
    return c_bAlgorithmic;
}

void KRVTQxGUID::SetAlgorithmic(bool on) {
    // Reading first marks the environment as consulted; otherwise a later GetAlgorithmic would
    // replace the value set here.
    ReadAlgorithmicFlagOnce();
    c_bAlgorithmic = on;
}
