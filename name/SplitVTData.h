#pragma once

// That a face belongs to the volume on one side of a split, and by which names (of the
// split's tool entities or input faces) that volume is bounded.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/EmbeddedNameHash.h"
#include "name/SequentialSet.h"

class KRVTQxSplitVTData {
public:
    using NameSet = KRVTQxSequentialSet<KRVTQxEmbeddedName, KRVTQxEmbeddedNameHash>;

    KRVTQxSplitVTData() = default;
    KRVTQxSplitVTData(std::uint32_t id, bool direction) : m_id(id), m_direction(direction) {}
    KRVTQxSplitVTData(const KRVTQxSplitVTData&) = default;
    KRVTQxSplitVTData& operator=(const KRVTQxSplitVTData&) = default;
    virtual ~KRVTQxSplitVTData() = default;

    // By id, then direction (false first), then the number of names, then the names in
    // insertion order.
    bool operator<(const KRVTQxSplitVTData& o) const;

    std::uint32_t get_split_id() const { return m_id; }
    bool get_split_direction() const { return m_direction; }
    const NameSet& get_embedded_names() const { return m_names; }
    // False when the name is already there.
    bool add_embedded_name(const KRVTQxEmbeddedName& name);
    // False when the record already holds names; otherwise takes a copy of the set.
    bool set_embedded_name(const NameSet& names);
    void reset_embedded_names() { m_names.clear(); }

    // Through the kernel's current stream: id, name count, names, direction (1 or 0).
    void write_split_vt_data() const;
    // A count of 0 or less reads no names; a name that repeats is kept once; the
    // direction is true for any positive integer.
    void read_split_vt_data();

private:
    std::uint32_t m_id = 0;
    NameSet m_names;
    bool m_direction = false;
};
