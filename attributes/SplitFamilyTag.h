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

inline constexpr auto& ReadName = read_embedded_name_of_version;

inline int Int(std::uint32_t word) { return static_cast<int>(word); }
inline std::uint32_t Word() { return static_cast<std::uint32_t>(read_int()); }
// 16-bit fields keep the low 16 bits of the stored integer.
inline std::uint16_t Half() { return static_cast<std::uint16_t>(read_int() & 0xFFFF); }

// A counted list (name/NameStreams.h), each item appended as it is read.
template <class T, class WriteItem>
void WriteList(const std::vector<T>& items, WriteItem&& write) {
    write_counted_list(items, write);
}
template <class T, class ReadItem>
void ReadList(std::vector<T>& items, int valuesPerItem, ReadItem&& read) {
    read_counted_list(valuesPerItem, [&] { items.push_back(read()); });
}

} // namespace TQxSplitStored
