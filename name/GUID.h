#pragma once

#include <cstdint>
#include <string>

#include "platform/system/Uuid.h"

// The platform's GUID record, the exchange form with the application.
using KRVTQ_GUID = dwtq_sys::GUID;

// A 128-bit identifier held as four 32-bit words w0..w3. Made at random, nil,
// from a 32-bit seed, or as the MD5 digest of a wide string; written as 26
// characters of the alphabet "abcdefghijklmnopqrstuvwxyz123456".
class KRVTQxGUID {
public:
    enum E_Create { eCreateNil = 0, eCreateNew = 1 };

    // The process-wide nil GUID; constant-initialised, so valid during any
    // static initialisation.
    static const KRVTQxGUID c_nil;
    // Set at load when the environment variable "AlgorithmicGuids" exists.
    // Code that may run during static initialisation reads GetAlgorithmic().
    static bool c_bAlgorithmic;

    // A new random GUID from the operating system's generator (nil in the
    // unheard-of case that it has no random bytes).
    KRVTQxGUID() : KRVTQxGUID(eCreateNew) {}
    // eCreateNew: a new random GUID; any other value: nil.
    explicit KRVTQxGUID(E_Create create);
    // w0 = data1, w1 = data2 data3, w2 = b0..b3 and w3 = b4..b7 big-endian.
    KRVTQxGUID(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, std::uint8_t b0, std::uint8_t b1,
               std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7);
    explicit KRVTQxGUID(const KRVTQ_GUID& record);
    // w0 w1 = high, w2 w3 = low.
    constexpr KRVTQxGUID(std::uint64_t high, std::uint64_t low)
        : m_w{static_cast<std::uint32_t>(high >> 32), static_cast<std::uint32_t>(high),
              static_cast<std::uint32_t>(low >> 32), static_cast<std::uint32_t>(low)} {}
    // With the algorithmic flag set: w0 = the seed's prefix bits, w3 = its
    // counter, w1 = w2 = 0. Otherwise a new random GUID. Note that
    // KRVTQxGUID(1) is this constructor.
    explicit KRVTQxGUID(std::uint32_t seed);
    // From the text form; nil when the text is not a valid text form.
    explicit KRVTQxGUID(const wchar_t (&text)[28]);
    // The name-based GUID: the MD5 digest of the text narrowed by code page
    // 1252, read as four big-endian words.
    explicit KRVTQxGUID(const std::wstring& name);

    void GetGUID(std::uint32_t (&words)[4]) const;
    void SetGUID(const std::uint32_t (&words)[4]);
    void GetGUID(KRVTQ_GUID& record) const;

    // The 26-character text form with a terminating 0.
    void GetName(wchar_t (&text)[28]) const;
    // Reads the first 26 characters; false, with the GUID unchanged, unless
    // all are of the alphabet and the last two are ones that GetName writes.
    bool SetName(const wchar_t (&text)[28]);

    bool IsNull() const { return (m_w[0] | m_w[1] | m_w[2] | m_w[3]) == 0; }
    bool operator==(const KRVTQxGUID& o) const;
    bool operator!=(const KRVTQxGUID& o) const { return !(*this == o); }
    // 1, -1 or 0 by the unsigned 64-bit halves (w1 w0), then (w3 w2): not the
    // order of the words w0..w3.
    int Compare(const KRVTQxGUID& o) const;
    bool operator<(const KRVTQxGUID& o) const { return Compare(o) < 0; }
    bool operator<=(const KRVTQxGUID& o) const { return Compare(o) <= 0; }
    bool operator>(const KRVTQxGUID& o) const { return Compare(o) > 0; }
    bool operator>=(const KRVTQxGUID& o) const { return Compare(o) >= 0; }

    // The DCE 1.1 UUID hash of the four words, each least significant byte first.
    std::uint16_t Hash() const;

    // Word by word modulo 2^32, no carry between words.
    KRVTQxGUID operator+(const KRVTQxGUID& o) const;
    KRVTQxGUID operator-(const KRVTQxGUID& o) const;
    KRVTQxGUID& operator+=(const KRVTQxGUID& o) { return Add(o); }
    KRVTQxGUID& operator-=(const KRVTQxGUID& o) { return Subtract(o); }
    KRVTQxGUID& Add(const KRVTQxGUID& o);
    KRVTQxGUID& Subtract(const KRVTQxGUID& o);

    // A seed is a prefix byte over a 24-bit counter; the counter never spills
    // into the prefix.
    static void CreateSeed(std::uint32_t& seed, std::uint8_t prefix);
    // Adds 1 to the counter; false, with the seed unchanged, when the counter
    // is at its maximum 0xFFFFFF.
    static bool IncrementSeed(std::uint32_t& seed);
    static void ReinitializeSeed(std::uint32_t& seed);
    // Raises the counter to that of guid when guid was made from a seed with
    // the same prefix and a higher counter.
    static void BumpSeedIfNecessary(std::uint32_t& seed, const KRVTQxGUID& guid);

    static bool GetAlgorithmic();
    static void SetAlgorithmic(bool on);

private:
    std::uint32_t m_w[4] = {};
};
