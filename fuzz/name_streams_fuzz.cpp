// Reads arbitrary bytes as the stored forms of names: the first byte picks the reader
// (and, for identifiers, the attribute-format version), the rest is the stream. A broken
// stream must end in the kernel's error, never in a crash, an overrun or a runaway
// allocation; a foreign tag read must stay within its key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "name/ForeignTag.h"
#include "name/NameStreams.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"

namespace {

void ReadOne(std::uint8_t pick) {
    switch (pick % 4) {
    case 0: {
        KRVTQxForeignTag tag;
        KRVTQxForeignTag::ReadForeignTag(tag);
        if (tag.GetKeyLength() > KRVTQxForeignTag::c_maxKeyLength) std::abort();
        break;
    }
    case 1: {
        KRVTQxFeatureIdentifier id;
        read_feature_identifier(id, pick >> 2);
        break;
    }
    case 2: {
        KRVTQxGenTag tag;
        KRVTQxHoleTag hole;
        KRVTQxGUID guid(KRVTQxGUID::eCreateNil);
        read_gen_tag(tag);
        read_hole_tag(hole);
        read_guid(guid);
        break;
    }
    default: {
        // Without a service installed the legacy record must refuse, not misread.
        KRVTQxEmbeddedName name;
        read_legacy_name_record(name);
        std::abort();
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    try {
        KRV::restore_stream in(data + 1, size - 1);
        KRV::stream_scope scope(in);
        ReadOne(data[0]);
    } catch (const vorn_exception&) {
    }
    return 0;
}
