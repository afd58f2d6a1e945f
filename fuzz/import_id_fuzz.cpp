// Parses arbitrary bytes as an imported face's id text (a zero-terminated copy, so the text
// ends at the first zero byte or at the end). The reader must stay inside the text, take
// work and memory linear in its length, and answer the same twice; a text with fewer than
// three "-" before its end must leave both outputs alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "builders/split/TagBldrImportOvrin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* zeroTerminated = text.data();

    const KRVTQxGUID start(0x0102030405060708ull, 0x090A0B0C0D0E0F10ull);
    KRVTQxGUID guid[2] = {start, start};
    KRVTQxOrderCountData sequence[2] = {KRVTQxOrderCountData(-7, -7), KRVTQxOrderCountData(-7, -7)};
    bool result[2];
    for (int i = 0; i < 2; ++i) result[i] = TQxTagBldrImportOvrin::s_ParseIdString(zeroTerminated, guid[i], sequence[i]);
    if (result[0] != result[1] || guid[0] != guid[1] || !(sequence[0] == sequence[1])) std::abort();

    const std::size_t length = std::strlen(zeroTerminated);
    if (std::count(zeroTerminated, zeroTerminated + length, '-') < 3 &&
        (result[0] || guid[0] != start || !(sequence[0] == KRVTQxOrderCountData(-7, -7))))
        std::abort();
    return 0;
}
