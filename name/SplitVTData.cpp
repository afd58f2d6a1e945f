/*
 * Orders, fills and streams the record of one side of a split; the writer and reader must step
 * through id, names and direction in the same sequence.
 */
#include "name/SplitVTData.h"

#include <algorithm>

#include "name/NameStreams.h"
#include "platform/kernel/SaveStream.h"

bool KRVTQxSplitVTData::operator<(const KRVTQxSplitVTData& o) const {
    if (m_id != o.m_id) return m_id < o.m_id;
    if (m_direction != o.m_direction) return !m_direction;
    if (m_names.size() != o.m_names.size()) return m_names.size() < o.m_names.size();
    // The sizes are equal here, so the first differing name decides: the same names added in
    // another sequence make a different record.
    return std::lexicographical_compare(m_names.begin(), m_names.end(), o.m_names.begin(), o.m_names.end());
}

bool KRVTQxSplitVTData::add_embedded_name(const KRVTQxEmbeddedName& name) {
    if (m_names.find_index(name) >= 0) return false;
    m_names.insert(name, true);
    return true;
}

bool KRVTQxSplitVTData::set_embedded_name(const NameSet& names) {
    if (!m_names.empty()) return false;
    m_names = names;
    // The assignment runs while m_names is empty, so names already gathered are neither merged nor
    // lost.
    return true;
}

void KRVTQxSplitVTData::write_split_vt_data() const {
    write_int(static_cast<int>(m_id));
    write_embedded_names(m_names);
    write_int(m_direction ? 1 : 0);
}

void KRVTQxSplitVTData::read_split_vt_data() {
    m_id = static_cast<std::uint32_t>(read_int());
    // Checked against the stream and never used to size anything: the set grows as the
    // names are read.
    read_embedded_name_set(m_names);
    m_direction = read_int() > 0;
}
