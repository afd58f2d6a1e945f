#pragma once

#include "name/EmbeddedName.h"
#include "name/FeatureId.h"
#include "name/GUID.h"
#include "name/GenTag.h"
#include "name/HoleTag.h"
#include "platform/kernel/SaveStream.h"

// The save-stream forms of the name value types, shared by every attribute's save and
// restore: plain stream integers on the kernel's current stream, unsigned words as the
// signed integer with the same bits, no framing. Readers throw the kernel's error on a
// broken stream and leave their target unchanged then.

void write_embedded_name(const KRVTQxEmbeddedName& name);
void read_embedded_name(KRVTQxEmbeddedName& name);

// Profile number, path number, flags.
void write_gen_tag(const KRVTQxGenTag& tag);
void read_gen_tag(KRVTQxGenTag& tag);

// The words w0 .. w3.
void write_guid(const KRVTQxGUID& guid);
void read_guid(KRVTQxGUID& guid);

// The centre-point number, then the 16-bit hole-entity code.
void write_hole_tag(const KRVTQxHoleTag& tag);
void read_hole_tag(KRVTQxHoleTag& tag);

// A stored count of items of `valuesPerItem` values each: refused (the kernel's stream
// error) when negative or larger than the rest of the stream can hold.
int read_stored_count(int valuesPerItem);

// A counted list: the count, then each item. The reader checks the count against the rest
// of the stream (each item at least `valuesPerItem` values), reads nothing for 0 or less,
// and calls `readItem` once per item, so nothing is sized from the stream.
template <class Items, class WriteItem>
void write_counted_list(const Items& items, WriteItem&& writeItem) {
    write_int(static_cast<int>(items.size()));
    for (const auto& item : items) writeItem(item);
}
template <class ReadItem>
void read_counted_list(int valuesPerItem, ReadItem&& readItem) {
    for (int n = read_count(valuesPerItem); n > 0; --n) readItem();
}
// The same for the layouts whose negative count is a broken stream (read_stored_count).
template <class ReadItem>
void read_stored_list(int valuesPerItem, ReadItem&& readItem) {
    for (int n = read_stored_count(valuesPerItem); n > 0; --n) readItem();
}

// The element count, then (node id, array element id) per element in order. Records of
// attribute-format versions below 7 have one more integer before the count. The reader
// appends to `id`; it rejects a negative count and one the rest of the stream cannot
// hold.
void write_feature_identifier(const KRVTQxFeatureIdentifier& id);
void read_feature_identifier(KRVTQxFeatureIdentifier& id, int version);

// The name record of attribute-format versions before 18: an extended GUID, the name
// cookie and one more integer. Reading the GUID needs the application's service unless
// its GUID-saving setting is curtailed (then the GUID is four integers); with no service
// installed the record cannot be read and the restore fails.
void read_legacy_name_record(KRVTQxEmbeddedName& name);

// A name as a record of attribute-format version `version` holds it: the embedded-name
// form from version 18 on, the legacy record before.
void read_embedded_name_of_version(KRVTQxEmbeddedName& name, int version);

// A counted list of names: appended in the form of the record's version, or put into a set
// in the one-integer form.
template <class Names>
void write_embedded_names(const Names& names) {
    write_counted_list(names, write_embedded_name);
}
template <class Names>
void read_embedded_names_of_version(Names& names, int version) {
    read_counted_list(1, [&] {
        KRVTQxEmbeddedName name;
        read_embedded_name_of_version(name, version);
        names.push_back(name);
    });
}
template <class Set>
void read_embedded_name_set(Set& names) {
    read_counted_list(1, [&] {
        KRVTQxEmbeddedName name;
        read_embedded_name(name);
        names.insert(name);
    });
}
