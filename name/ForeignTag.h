#pragma once

#include <cstdint>

#include "name/GUID.h"

// The name of a face of a body from outside the feature model: the application's opaque
// key of up to 1,000 bytes and a digest GUID made from it.
//
// The key's text form is the uuencode line format: lines of 45 bytes, each a count
// character, four characters per three bytes (a zero 6-bit value as the grave accent)
// and a line feed; no terminating empty line.
class KRVTQxForeignTag {
public:
    static constexpr std::uint32_t c_maxKeyLength = 1000;
    // The text form of the longest key and its terminating zero fit.
    static constexpr std::uint32_t c_textBufferSize = 2000;

    // No key and a new random digest.
    KRVTQxForeignTag();
    // Keeps at most c_maxKeyLength bytes of the key (none when bytes is null) and digests
    // what it keeps.
    KRVTQxForeignTag(std::uint32_t length, const unsigned char* bytes);
    // The same, with the given digest instead of a computed one.
    KRVTQxForeignTag(std::uint32_t length, const unsigned char* bytes, const KRVTQxGUID& digest);

    // Equal lengths, digests and significant key bytes.
    bool operator==(const KRVTQxForeignTag& o) const;
    bool operator!=(const KRVTQxForeignTag& o) const { return !(*this == o); }

    std::uint32_t GetKeyLength() const { return m_length; }
    const unsigned char* GetBytePtr() const { return m_key; }
    const KRVTQxGUID& GetDigest() const { return m_digest; }
    // The digest's 16-bit hash.
    std::int32_t GetHash() const;

    bool IsFaceTag() const { return true; }
    bool IsEdgeTag() const { return false; }
    bool IsVertexTag() const { return false; }

    // The save-stream form: the digest's four words, the key length, the key's text
    // form. The reader takes the stored digest as it is and fails with the kernel's error
    // on a length above c_maxKeyLength; the tag is unchanged when it fails.
    static void WriteForeignTag(const KRVTQxForeignTag& tag);
    static void ReadForeignTag(KRVTQxForeignTag& tag);

    // The text form of `length` bytes and a terminating zero into `text`, which holds
    // `capacity` characters; `count` receives the characters before the zero. False, with
    // an empty text, when they would not fit.
    static bool encode(const unsigned char* bytes, std::uint32_t length, char* text, std::uint32_t capacity,
                       std::uint32_t& count);
    // Decodes `textLength` characters of text form into `bytes`, which holds `capacity`
    // bytes: nothing is written past it and nothing read past the text. `count` receives
    // the bytes written. A line whose count character says 0, or a line feed where a line
    // should start, ends the key; malformed text never fails, it decodes to what it says.
    static void decode(const char* text, std::uint32_t textLength, unsigned char* bytes, std::uint32_t capacity,
                       std::uint32_t& count);
    // One group: three bytes at `group` as four characters at `cursor` (which moves past
    // them); `count` grows by four.
    static void outEncoded(const unsigned char* group, char*& cursor, std::uint32_t& count);
    // Four characters at `group` as at most three bytes, and no more than `remaining`, at
    // `cursor` (which moves past them); `count` grows by the bytes written.
    static void outDecoded(const char* group, unsigned char*& cursor, std::uint32_t& count, std::uint32_t remaining);

protected:
    // The digest of the key: the name-based GUID of its text form.
    void InitDigest();
    void InitDigest(const char* text, std::uint32_t length);

private:
    void SetKey(std::uint32_t length, const unsigned char* bytes);

    std::uint32_t m_length = 0;
    // Bytes past the key are zero.
    unsigned char m_key[c_maxKeyLength] = {};
    KRVTQxGUID m_digest = KRVTQxGUID::c_nil;
};
