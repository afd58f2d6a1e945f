/*
 * Turns name values into runs of plain integers and back. Each reader takes words in exactly the
 * order its writer emits them, since nothing in the stream marks where a value begins. Readers
 * gather their words in locals and touch the target last, so a throw midway leaves it as it was.
 * Version numbers choose between layouts for feature identifiers and embedded names.
 */
#include "name/NameStreams.h"

#include <cstdint>
#include <vector>

#include "name/TagUtil.h"
#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"

namespace {

void WriteWord(std::uint32_t w) {
    write_int(static_cast<std::int32_t>(w));
}

// A stored -1 comes back as 0xFFFFFFFF, so all 32 bits survive the round trip.
std::uint32_t ReadWord() {
    return static_cast<std::uint32_t>(read_int());
}

// The integers a version below 7 stored before the element count.
constexpr int c_countPrefixBeforeVersion = 7;

} // namespace

void write_embedded_name(const KRVTQxEmbeddedName& name) {
    WriteWord(name.NameCookie());
}

void read_embedded_name(KRVTQxEmbeddedName& name) {
    name.SetNameCookie(ReadWord());
}

void write_gen_tag(const KRVTQxGenTag& tag) {
    WriteWord(tag.GetProfileNumber());
    WriteWord(tag.GetPathNumber());
    WriteWord(tag.GetFlags());
}

void read_gen_tag(KRVTQxGenTag& tag) {
    // Separate statements fix the read order; as call arguments the three reads could run in any
    // order.
    const std::uint32_t profile = ReadWord();
    const std::uint32_t path = ReadWord();
    const std::uint32_t flags = ReadWord();
    // As stored, whatever the 16-bit mode.
    tag.SetProfilePathDumTag(profile, path, flags);
}

void write_guid(const KRVTQxGUID& guid) {
    std::uint32_t words[4];
    guid.GetGUID(words);
    for (const std::uint32_t w : words) {
        WriteWord(w);
    }
}

void read_guid(KRVTQxGUID& guid) {
    std::uint32_t words[4];
    for (std::uint32_t& w : words) {
        w = ReadWord();
    }
    guid.SetGUID(words);
}

void write_hole_tag(const KRVTQxHoleTag& tag) {
    WriteWord(tag.GetCenterPointNumber());
    WriteWord(tag.GetHoleEntity());
}

void read_hole_tag(KRVTQxHoleTag& tag) {
    const std::uint32_t center = ReadWord();
    // The code travels as a full word but only its low 16 bits are kept, so 0x1000B reads as 11.
    const auto code = static_cast<KRVTQxHoleTag::EHoleEntityEnum>(static_cast<std::uint16_t>(ReadWord()));
    tag.SetCenterPointNumber(center);
    tag.SetHoleEntity(code);
}

int read_stored_count(int valuesPerItem) {
    const int count = read_count(valuesPerItem);
    if (count < 0) {
        sys_error(KRV_ERR_STREAM_BAD_VALUE, "negative count");
    }
    return count;
}

void write_feature_identifier(const KRVTQxFeatureIdentifier& id) {
    write_int(static_cast<int>(id.size()));
    for (const KRVTQxFeatureId& e : id) {
        WriteWord(e.NodeId());
        WriteWord(e.ArrayElemId());
    }
}

void read_feature_identifier(KRVTQxFeatureIdentifier& id, int version) {
    // The extra integer is read and dropped so that the next read lands on the count.
    if (version < c_countPrefixBeforeVersion) {
        read_int();
    }
    const int count = read_stored_count(2);
    // The count is checked against the stream, not trusted to size anything: the
    // elements grow as they are read.
    std::vector<KRVTQxFeatureId> read;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t node = ReadWord();
        const std::uint32_t element = ReadWord();
        read.emplace_back(node, element);
    }
    // Appending waits until every pair has been read, and elements already in id stay in front.
    for (const KRVTQxFeatureId& e : read) {
        id.push_back(e);
    }
}

void read_legacy_name_record(KRVTQxEmbeddedName& name) {
    if (TagUtil::GUIDSavingSettingIsCurtailed()) {
        for (int i = 0; i < 4; ++i) {
            read_int();
        }
    } else if (TagUtil::get_tag_callbacks() != nullptr) {
        TagUtil::ReadOutExtendedGuid();
    } else {
        // Without the service the GUID would be read as the name.
        sys_error(KRV_ERR_RESTORE_BAD_RECORD,
                  "a name record older than attribute-format version 18 needs the application's service to read "
                  "its extended GUID, and none is installed");
    }
    // The GUID had to be consumed first to reach the cookie. The integer after it is dropped but
    // must be read, or the next value would start one integer early. With a curtailed GUID the
    // record takes 4 + 1 + 1 = 6 integers.
    const std::uint32_t cookie = ReadWord();
    read_int();
    name.SetNameCookie(cookie);
}

void read_embedded_name_of_version(KRVTQxEmbeddedName& name, int version) {
    constexpr int c_embeddedNameFormVersion = 18;
    // Version 17 still takes the legacy path; 18 is the first with the one-integer form.
    if (version >= c_embeddedNameFormVersion)
        read_embedded_name(name);
    else
        read_legacy_name_record(name);
}
