#pragma once

// What the sheet-metal name tags share beyond the feature name tag: a payload of one
// progenitor id, and the stored forms of counted lists.

#include <cstdint>
#include <utility>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/EmbeddedName.h"
#include "name/NameStreams.h"
#include "platform/kernel/SaveStream.h"

// A feature name tag under its fields' nested-name rule, or under `Rule` where one is given.
template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields,
          TQxNestedNameRule Rule = TQxNestedNameRuleOf<Fields>()>
class TQxSheetMetalNameTag : public TQxFeatureNameTag<Self, Kind, Copy, Fields, TQxNestedNamesOf<Fields, Rule>> {
    using Tag = TQxFeatureNameTag<Self, Kind, Copy, Fields, TQxNestedNamesOf<Fields, Rule>>;

public:
    using Tag::Tag;
};

// A class whose payload is one progenitor id, kept in its fields as m_id exactly as given.
template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields,
          TQxNestedNameRule Rule = TQxNestedNameRuleOf<Fields>()>
class TQxProgenitorIdNameTag : public TQxSheetMetalNameTag<Self, Kind, Copy, Fields, Rule> {
    using Tag = TQxSheetMetalNameTag<Self, Kind, Copy, Fields, Rule>;

public:
    using Id = decltype(std::declval<Fields&>().m_id);

    TQxProgenitorIdNameTag() = default;
    TQxProgenitorIdNameTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const Id& progenitor) : Tag(owner, id) {
        this->InitFields().m_id = progenitor;
        this->RegisterNewName();
    }

    const Id& GetProgenitor() const { return this->fields().m_id; }
};

namespace TQxStoredList {

// The count, then each item.
template <class Container, class WriteItem>
void Write(const Container& items, WriteItem&& write) {
    write_int(static_cast<int>(items.size()));
    for (const auto& item : items) write(item);
}

// A stored count checked against the rest of the stream (each item at least
// `valuesPerItem` values), then the items read one at a time; 0 or less reads none.
// Nothing is sized from the count.
template <class ReadItem>
void Read(int valuesPerItem, ReadItem&& read) {
    const int n = read_count(valuesPerItem);
    for (int i = 0; i < n; ++i) read();
}

// An embedded name in the form of the record's version: one integer from 18 on.
inline void ReadName(KRVTQxEmbeddedName& name, int version) {
    if (version >= 18)
        read_embedded_name(name);
    else
        read_legacy_name_record(name);
}

inline void WriteNames(const std::vector<KRVTQxEmbeddedName>& names) { Write(names, write_embedded_name); }
template <class Names>
void ReadNames(Names& names, int version) {
    Read(1, [&] {
        KRVTQxEmbeddedName name;
        ReadName(name, version);
        names.push_back(name);
    });
}

} // namespace TQxStoredList
