/*
 * Turns an opaque key into printable text and back, and names the key by a digest of that text.
 * Construction clips and stores the key, encodes it and hands the text to the name-based GUID, so
 * the digest depends on the exact characters the encoder writes. Saving writes digest, length and
 * text; loading takes them in that same order and does not recompute the digest. A change to the
 * text form would therefore give new tags digests that no longer match stored ones for the same
 * key.
 */
#include "name/ForeignTag.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "name/NameStreams.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"

namespace {

constexpr std::uint32_t c_lineBytes = 45;
// The count character, 15 groups of four and the line feed.
constexpr std::uint32_t c_lineChars = 62;

char Encoded(unsigned v) {
    return v == 0 ? '`' : static_cast<char>(v + 32);
}

// The mask maps both the blank (32 - 32 = 0) and the grave accent (96 - 32 = 64) to 0, so text
// using either for zero decodes alike. The unsigned arithmetic keeps characters below 32 well
// defined: they wrap and are masked into 0 to 63.
unsigned Decoded(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c) - 32u) & 63u;
}

// The characters of the text form of `length` bytes, without the terminating zero.
std::uint64_t EncodedSize(std::uint64_t length) {
    // 1,000 bytes are 22 full lines of 62 characters and a rest of 10 bytes, which takes 2 + 4 * 4
    // = 18: 1,382 characters in all.
    const std::uint64_t full = length / c_lineBytes;
    const std::uint64_t rest = length % c_lineBytes;
    return full * c_lineChars + (rest == 0 ? 0 : 2 + 4 * ((rest + 2) / 3));
}

} // namespace

KRVTQxForeignTag::KRVTQxForeignTag() : m_digest(KRVTQxGUID::eCreateNew) {}

KRVTQxForeignTag::KRVTQxForeignTag(std::uint32_t length, const unsigned char* bytes) {
    // The key must be stored before the digest is made, because InitDigest reads m_key and
    // m_length.
    SetKey(length, bytes);
    InitDigest();
}

KRVTQxForeignTag::KRVTQxForeignTag(std::uint32_t length, const unsigned char* bytes, const KRVTQxGUID& digest)
    : m_digest(digest) {
    SetKey(length, bytes);
}

// Does not clear the bytes behind the copied ones. They are zero because the constructors call
// this once, on a key that is still zero-initialised.
void KRVTQxForeignTag::SetKey(std::uint32_t length, const unsigned char* bytes) {
    m_length = bytes == nullptr ? 0 : std::min(length, c_maxKeyLength);
    if (m_length != 0) {
        std::memcpy(m_key, bytes, m_length);
    }
}

bool KRVTQxForeignTag::operator==(const KRVTQxForeignTag& o) const {
    // The length test comes first, so m_length is the valid length of both keys by the time memcmp
    // runs.
    return m_length == o.m_length && m_digest == o.m_digest && std::memcmp(m_key, o.m_key, m_length) == 0;
}

std::int32_t KRVTQxForeignTag::GetHash() const {
    return static_cast<std::int32_t>(m_digest.Hash() & 0xFFFFu);
}

void KRVTQxForeignTag::InitDigest() {
    char text[c_textBufferSize];
    std::uint32_t count = 0;
    // The result can be ignored: m_length is at most c_maxKeyLength, whose text and terminating
    // zero fit the buffer.
    encode(m_key, m_length, text, c_textBufferSize, count);
    InitDigest(text, count);
}

void KRVTQxForeignTag::InitDigest(const char* text, std::uint32_t length) {
    // The text form is ASCII, so widening it is exact on every code page.
    std::wstring wide(length, L'\0');
    std::transform(text, text + length, wide.begin(), [](char c) { return static_cast<wchar_t>(c); });
    m_digest = KRVTQxGUID(wide);
}

// Splits 24 bits into four 6-bit values, highest first. The bytes 67, 97, 116 give 16, 54, 5, 52,
// written as "0V%T".
void KRVTQxForeignTag::outEncoded(const unsigned char* group, char*& cursor, std::uint32_t& count) {
    const unsigned b0 = group[0], b1 = group[1], b2 = group[2];
    *cursor++ = Encoded(b0 >> 2);
    *cursor++ = Encoded(((b0 & 3u) << 4) | (b1 >> 4));
    *cursor++ = Encoded(((b1 & 15u) << 2) | (b2 >> 6));
    *cursor++ = Encoded(b2 & 63u);
    count += 4;
}

void KRVTQxForeignTag::outDecoded(const char* group, unsigned char*& cursor, std::uint32_t& count,
                                  std::uint32_t remaining) {
    const unsigned c0 = Decoded(group[0]), c1 = Decoded(group[1]), c2 = Decoded(group[2]), c3 = Decoded(group[3]);
    const unsigned char out[3] = {static_cast<unsigned char>((c0 << 2) | (c1 >> 4)),
                                  static_cast<unsigned char>(((c1 & 15u) << 4) | (c2 >> 2)),
                                  static_cast<unsigned char>(((c2 & 3u) << 6) | c3)};
    // The last group of a key may stand for one or two bytes; the padding bytes are dropped here.
    const std::uint32_t n = std::min<std::uint32_t>(3, remaining);
    for (std::uint32_t i = 0; i < n; ++i) {
        *cursor++ = out[i];
    }
    count += n;
}

bool KRVTQxForeignTag::encode(const unsigned char* bytes, std::uint32_t length, char* text, std::uint32_t capacity,
                              std::uint32_t& count) {
    count = 0;
    if (capacity == 0) {
        return false;
    }
    text[0] = '\0';
    // The size is computed in 64 bits, so a huge length cannot wrap around and seem to fit.
    if (EncodedSize(length) + 1 > capacity || (bytes == nullptr && length != 0)) {
        return false;
    }
    char* cursor = text;
    for (std::uint32_t at = 0; at < length; at += c_lineBytes) {
        const std::uint32_t n = std::min(c_lineBytes, length - at);
        *cursor++ = static_cast<char>((n & 63u) + 32u);
        ++count;
        for (std::uint32_t g = 0; g < n; g += 3) {
            unsigned char group[3] = {};
            // A last group of one or two bytes is filled up with the zeros of `group`, so nothing
            // is read behind the input.
            std::memcpy(group, bytes + at + g, std::min<std::uint32_t>(3, n - g));
            outEncoded(group, cursor, count);
        }
        *cursor++ = '\n';
        ++count;
    }
    *cursor = '\0';
    return true;
}

void KRVTQxForeignTag::decode(const char* text, std::uint32_t textLength, unsigned char* bytes,
                              std::uint32_t capacity, std::uint32_t& count) {
    count = 0;
    unsigned char* cursor = bytes;
    // Lines are found by the fixed stride of 62 characters, not by searching for line feeds, so a
    // shorter line is decoded properly only at the end of the text.
    for (std::uint32_t at = 0; at < textLength && count < capacity; at += c_lineChars) {
        const std::uint32_t sliceLength = std::min(c_lineChars, textLength - at);
        const char* line = text + at;
        const std::uint32_t n = Decoded(line[0]);
        // The line feed needs its own test: its masked value is 42, which would pass for a byte
        // count.
        if (n == 0 || line[0] == '\n') {
            break;
        }
        // Characters missing at the end of a short line count as blanks.
        std::uint32_t done = 0;
        for (std::uint32_t g = 1; done < n && count < capacity; g += 4) {
            char group[4] = {' ', ' ', ' ', ' '};
            if (g < sliceLength) {
                std::memcpy(group, line + g, std::min<std::uint32_t>(4, sliceLength - g));
            }
            const std::uint32_t before = count;
            outDecoded(group, cursor, count, std::min(n - done, capacity - count));
            done += count - before;
        }
    }
}

void KRVTQxForeignTag::WriteForeignTag(const KRVTQxForeignTag& tag) {
    write_guid(tag.m_digest);
    write_int(static_cast<int>(tag.m_length));
    char text[c_textBufferSize];
    std::uint32_t count = 0;
    encode(tag.m_key, tag.m_length, text, c_textBufferSize, count);
    write_string(text, static_cast<int>(count));
}

void KRVTQxForeignTag::ReadForeignTag(KRVTQxForeignTag& tag) {
    // Starts as nil because the default constructor would draw a random GUID just to have it
    // overwritten.
    KRVTQxGUID digest(KRVTQxGUID::eCreateNil);
    read_guid(digest);
    const int length = read_int();
    if (length < 0 || static_cast<std::uint32_t>(length) > c_maxKeyLength) {
        sys_error(KRV_ERR_STREAM_BAD_VALUE,
                  "foreign tag key of " + std::to_string(length) + " bytes; at most 1000 are allowed");
    }
    int textLength = 0;
    const std::unique_ptr<char[]> text(read_string(textLength));
    // A text that says less than the length leaves the rest of the key zero; one that
    // says more is cut at the length.
    KRVTQxForeignTag read(0, nullptr, digest);
    // Set directly, since the constructor got no bytes and left the length 0; decode then takes it
    // as its capacity.
    read.m_length = static_cast<std::uint32_t>(length);
    std::uint32_t decoded = 0;
    if (text != nullptr && textLength > 0) {
        decode(text.get(), static_cast<std::uint32_t>(textLength), read.m_key, read.m_length, decoded);
    }
    // Assigned last, so that a failure while reading leaves the caller's tag as it was.
    tag = read;
}
