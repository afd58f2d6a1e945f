/*
 * Makes random version 4 identifiers, creates and recognises the nil one, and hashes an identifier
 * to 16 bits. Creation asks the kernel for random bytes, falls back to the standard library's
 * device, and then stamps the version and variant bits over them. The hash is a Fletcher-style
 * pair of running sums, so it depends on the order of the bytes as well as their values.
 */
#include "platform/system/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <random>

namespace dwtq_sys {

namespace {

bool FillFromKernel(unsigned char* bytes, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = getrandom(bytes + done, n - done, 0);
        if (got < 0) {
            // A signal may interrupt the call before it delivers bytes; that is a retry, not a
            // failure.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A call may return fewer bytes than asked, so the next one continues after them.
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool FillFromRandomDevice(unsigned char* bytes, std::size_t n) {
    // The device may throw when opened or read; the caller gets false instead.
    try {
        std::random_device device;
        for (std::size_t i = 0; i < n; ++i) {
            bytes[i] = static_cast<unsigned char>(device());
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The reference accumulates in 16-bit signed integers that wrap.
std::int16_t Wrap16(std::int32_t v) {
    // Keeps the low 16 bits and reads them as signed: 40000 becomes 40000 - 65536 = -25536.
    const std::int32_t low = v & 0xFFFF;
    return static_cast<std::int16_t>(low >= 0x8000 ? low - 0x10000 : low);
}

} // namespace

bool CoCreateGuid(GUID& out) {
    unsigned char bytes[sizeof(GUID)];
    static_assert(sizeof(GUID) == 16, "the record has no padding");
    if (!FillFromKernel(bytes, sizeof bytes) && !FillFromRandomDevice(bytes, sizeof bytes)) {
        return false;
    }
    std::memcpy(&out, bytes, sizeof out);
    // Replaces the top four bits and leaves the other twelve random: 0xABCD becomes 0x4BCD.
    out.Data3 = static_cast<std::uint16_t>((out.Data3 & 0x0FFFu) | 0x4000u); // version 4
    out.Data4[0] = static_cast<std::uint8_t>((out.Data4[0] & 0x3Fu) | 0x80u); // RFC 4122 variant
    return true;
}

void UuidCreateNil(GUID& out) {
    out = GUID{};
}

bool UuidIsNil(const GUID& uuid) {
    if (uuid.Data1 != 0 || uuid.Data2 != 0 || uuid.Data3 != 0) {
        return false;
    }
    for (const std::uint8_t b : uuid.Data4) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

std::uint16_t UuidHash(const GUID& uuid) {
    // Shifts take the low byte first whatever the machine's byte order, so the hash is the same
    // everywhere.
    const std::uint8_t bytes[16] = {
        static_cast<std::uint8_t>(uuid.Data1),       static_cast<std::uint8_t>(uuid.Data1 >> 8),
        static_cast<std::uint8_t>(uuid.Data1 >> 16), static_cast<std::uint8_t>(uuid.Data1 >> 24),
        static_cast<std::uint8_t>(uuid.Data2),       static_cast<std::uint8_t>(uuid.Data2 >> 8),
        static_cast<std::uint8_t>(uuid.Data3),       static_cast<std::uint8_t>(uuid.Data3 >> 8),
        uuid.Data4[0], uuid.Data4[1], uuid.Data4[2], uuid.Data4[3],
        uuid.Data4[4], uuid.Data4[5], uuid.Data4[6], uuid.Data4[7],
    };
    std::int16_t c0 = 0;
    std::int16_t c1 = 0;
    for (const std::uint8_t b : bytes) {
        c0 = Wrap16(c0 + b);
        // Adds the updated c0, so a byte counts once for each position from its own to the end.
        c1 = Wrap16(c1 + c0);
    }
    // As in the reference: the remainders of C's truncating division, lifted
    // into 0..254.
    std::int32_t x = -c1 % 255;
    if (x < 0) {
        x += 255;
    }
    std::int32_t y = (c1 - c0) % 255;
    if (y < 0) {
        y += 255;
    }
    // Both parts are at most 254, so the result fits 16 bits. With a first byte of 1 and the rest
    // zero, c0 = 1 and c1 = 16, so x = 239, y = 15 and the hash is 4079.
    return static_cast<std::uint16_t>(y * 256 + x);
}

} // namespace dwtq_sys
