#pragma once

#include <cstddef>
#include <cstdint>

// The MD5 digest (RFC 1321) of size bytes, from the crypto library. False,
// with digest untouched, when the library cannot give one.
bool TQxMd5(const void* data, std::size_t size, std::uint8_t (&digest)[16]);
