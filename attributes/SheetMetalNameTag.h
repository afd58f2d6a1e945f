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
    void SetProgenitor(const Id& progenitor) { this->Modify([&progenitor](auto& f) { f.m_id = progenitor; }); }
};

namespace TQxStoredList {

// The shared counted-list and versioned-name forms of name/NameStreams.h.
template <class Container, class WriteItem>
void Write(const Container& items, WriteItem&& write) {
    write_counted_list(items, write);
}
template <class ReadItem>
void Read(int valuesPerItem, ReadItem&& read) {
    read_counted_list(valuesPerItem, read);
}
inline constexpr auto& ReadName = read_embedded_name_of_version;

inline void WriteNames(const std::vector<KRVTQxEmbeddedName>& names) { write_embedded_names(names); }
template <class Names>
void ReadNames(Names& names, int version) {
    read_embedded_names_of_version(names, version);
}

} // namespace TQxStoredList
