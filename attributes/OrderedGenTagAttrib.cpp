/*
 * Supplies the storage, digest and progenitor code for the two kinds of ordered entry, plus the
 * per-tag lookups of the loft-surface attribute. Saving and restoring must mirror each other field
 * by field, since the stream is read back purely by position. The lookups scan the entries
 * linearly and act on the first match.
 */
#include "attributes/OrderedGenTagAttrib.h"

#include "name/NameStreams.h"
#include "name/ProgenitorGenerative.h"

namespace {

// Count goes out before order, the reverse of the constructor's arguments: order 2 of count 5 is
// stored as 5, 2.
void WritePair(const KRVTQxOrderCountData& pair) {
    write_int(pair.Count());
    write_int(pair.Order());
}

// The two reads need separate statements, because C++ does not fix the order in which function
// arguments are evaluated and the values could be swapped.
KRVTQxOrderCountData ReadPair() {
    const int count = read_int();
    const int order = read_int();
    return KRVTQxOrderCountData(order, count);
}

// Entries are appended one by one as they are read, so a corrupt count ends with the
// stream's own error instead of a large allocation.
template <class ReadEntry>
void ReadEntries(ReadEntry readEntry) {
    read_stored_list(1, readEntry);
}

} // namespace

template <>
void TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::save_fields() const {
    write_counted_list(m_entries, [](const KRVTQxOrderedGenTag& e) {
        write_gen_tag(e.GenTag());
        WritePair(e.OrderCountData());
    });
}

template <>
void TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::restore_fields(int version) {
    // Until version 8 an entry held only its generated tag.
    ReadEntries([&] {
        KRVTQxGenTag tag;
        read_gen_tag(tag);
        // For older versions no pair may be read, or the integers belonging to the next entry
        // would be consumed; such entries get a default pair instead.
        m_entries.emplace_back(tag, version >= 8 ? ReadPair() : KRVTQxOrderCountData());
    });
}

template <>
void TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::save_fields() const {
    write_counted_list(m_entries, [](const KRVTQxLoftedFlangeOrderedGenTag& e) {
        write_gen_tag(e.GenTag());
        WritePair(e.OrderCountData());
        WritePair(e.FacetOrderCountData());
    });
}

template <>
void TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::restore_fields(int) {
    ReadEntries([&] {
        KRVTQxGenTag tag;
        read_gen_tag(tag);
        // The entry's own pair is read into a local first, so it is certain to precede the facet
        // pair read in the call below.
        const KRVTQxOrderCountData pair = ReadPair();
        m_entries.emplace_back(tag, pair, ReadPair());
    });
}

// Adds five words per entry, with order before count, unlike the stream. Two entries add ten
// words, and their sequence matters.
template <>
void TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    for (const KRVTQxOrderedGenTag& e : m_entries)
        words.insert(words.end(), {e.GetProfileNumber(), e.GetPathNumber(), e.GetFlags(),
                                   static_cast<std::uint32_t>(e.Order()), static_cast<std::uint32_t>(e.Count())});
}

template <>
void TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    for (const KRVTQxLoftedFlangeOrderedGenTag& e : m_entries)
        words.insert(words.end(), {static_cast<std::uint32_t>(e.OrderFacet()), static_cast<std::uint32_t>(e.CountFacet())});
}

// Returns a newly allocated object and keeps no pointer to it, so ownership passes to the caller.
template <>
KRVTQxTagProgenitorData* TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::MakeProgenitorData(
    const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxOrderedGenTagProgenitorData(id, m_entries);
}

template <>
KRVTQxTagProgenitorData* TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::MakeProgenitorData(
    const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxLoftedFlangeProgenitorData(id, m_entries);
}

bool TQxOrderedGenTagAttrib::ContainsGenTag(const KRVTQxGenTag& tag) const {
    for (const KRVTQxOrderedGenTag& e : GetEntries())
        if (e.GenTag() == tag) return true;
    return false;
}

// An absent tag yields a default pair, which looks the same as a stored default; use
// ContainsGenTag to tell them apart.
KRVTQxOrderCountData TQxOrderedGenTagAttrib::GetOrderCountData(const KRVTQxGenTag& tag) const {
    for (const KRVTQxOrderedGenTag& e : GetEntries())
        if (e.GenTag() == tag) return e.OrderCountData();
    return KRVTQxOrderCountData();
}

bool TQxOrderedGenTagAttrib::SetOrderCountData(const KRVTQxGenTag& tag, const KRVTQxOrderCountData& orderCount) {
    const std::vector<KRVTQxOrderedGenTag>& entries = GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].GenTag() == tag) {
            // The change goes through Modify because GetEntries gives only a const view. A later
            // duplicate of the tag stays as it was, which agrees with GetOrderCountData reading
            // the first.
            Modify([&](auto& f) { f.m_entries[i].SetOrderCountData(orderCount); });
            return true;
        }
    return false;
}
