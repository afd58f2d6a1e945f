#pragma once

// What the split, slice and trim names share: the eNoEqualUpTo rule for nested names
// (equality of identifier and payload only, no equality up to a limit), a split that puts
// a new tag of the class on the piece without the nested names, and the stored forms of
// their names and counted lists.

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/EmbeddedName.h"
#include "name/NameStreams.h"
#include "name/Scopes.h"
#include "platform/kernel/SaveStream.h"

template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields>
class TQxSplitFamilyTag
    : public TQxFeatureNameTag<Self, Kind, Copy, Fields, TQxNestedNamesOf<Fields, TQxNestedNameRule::eNoEqualUpTo>> {
    using Base = TQxFeatureNameTag<Self, Kind, Copy, Fields, TQxNestedNamesOf<Fields, TQxNestedNameRule::eNoEqualUpTo>>;

public:
    using Base::Base;

    void split_owner(ENTITY* piece) override {
        KRVTQxSetActivePartition partition(piece);
        Self* made = new Self();
        made->assign_levels(static_cast<const Self&>(*this));
        made->move(piece);
        made->RegisterNewName();
    }
};

namespace TQxSplitStored {

// Names of records before attribute-format version 18 are legacy name records.
inline void ReadName(KRVTQxEmbeddedName& name, int version) {
    if (version >= 18)
        read_embedded_name(name);
    else
        read_legacy_name_record(name);
}

inline int Int(std::uint32_t word) { return static_cast<int>(word); }
inline std::uint32_t Word() { return static_cast<std::uint32_t>(read_int()); }
// 16-bit fields keep the low 16 bits of the stored integer.
inline std::uint16_t Half() { return static_cast<std::uint16_t>(read_int() & 0xFFFF); }

// A counted list: the count, then each item. The count is checked against the stream
// (each item is at least `valuesPerItem` values), 0 or less reads nothing, and the
// items are appended one at a time as they are read.
template <class T, class WriteItem>
void WriteList(const std::vector<T>& items, WriteItem&& write) {
    write_int(static_cast<int>(items.size()));
    for (const T& item : items) write(item);
}
template <class T, class ReadItem>
void ReadList(std::vector<T>& items, int valuesPerItem, ReadItem&& read) {
    const int n = read_count(valuesPerItem);
    for (int i = 0; i < n; ++i) items.push_back(read());
}

} // namespace TQxSplitStored
