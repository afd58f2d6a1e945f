#pragma once

#include <cstdint>

// Stand-ins for the operating system's GUID calls.
namespace dwtq_sys {

// The system's GUID record.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

// Fills out with a new random (version 4) GUID from the operating system's
// random generator; false when no random bytes could be had.
bool CoCreateGuid(GUID& out);

void UuidCreateNil(GUID& out);
bool UuidIsNil(const GUID& uuid);

// The 16-bit hash of the DCE 1.1 reference implementation over the record's
// 16 bytes in the system's little-endian layout (Data1 least significant byte
// first, then Data2, Data3, Data4).
std::uint16_t UuidHash(const GUID& uuid);

} // namespace dwtq_sys
