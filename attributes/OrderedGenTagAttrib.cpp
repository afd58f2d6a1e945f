#include "attributes/OrderedGenTagAttrib.h"

#include "attributes/AttribVisitor.h"
#include "name/NameStreams.h"
#include "name/ProgenitorGenerative.h"

namespace {

void WritePair(const KRVTQxOrderCountData& pair) {
    write_int(pair.Count());
    write_int(pair.Order());
}

KRVTQxOrderCountData ReadPair() {
    const int count = read_int();
    const int order = read_int();
    return KRVTQxOrderCountData(order, count);
}

// Entries are appended one by one as they are read, so a corrupt count ends with the
// stream's own error instead of a large allocation.
template <class ReadEntry>
void ReadEntries(ReadEntry readEntry) {
    const int n = read_int();
    for (int i = 0; i < n; ++i) readEntry();
}

} // namespace

template <>
void TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::save_fields() const {
    write_int(static_cast<int>(m_entries.size()));
    for (const KRVTQxOrderedGenTag& e : m_entries) {
        write_gen_tag(e.GenTag());
        WritePair(e.OrderCountData());
    }
}

template <>
void TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::restore_fields(int version) {
    // Until version 8 an entry held only its generated tag.
    ReadEntries([&] {
        KRVTQxGenTag tag;
        read_gen_tag(tag);
        m_entries.emplace_back(tag, version >= 8 ? ReadPair() : KRVTQxOrderCountData());
    });
}

template <>
void TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::save_fields() const {
    write_int(static_cast<int>(m_entries.size()));
    for (const KRVTQxLoftedFlangeOrderedGenTag& e : m_entries) {
        write_gen_tag(e.GenTag());
        WritePair(e.OrderCountData());
        WritePair(e.FacetOrderCountData());
    }
}

template <>
void TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::restore_fields(int) {
    ReadEntries([&] {
        KRVTQxGenTag tag;
        read_gen_tag(tag);
        const KRVTQxOrderCountData pair = ReadPair();
        m_entries.emplace_back(tag, pair, ReadPair());
    });
}

bool TQxOrderedGenTagAttrib::ContainsGenTag(const KRVTQxGenTag& tag) const {
    for (const KRVTQxOrderedGenTag& e : m_entries)
        if (e.GenTag() == tag) return true;
    return false;
}

KRVTQxOrderCountData TQxOrderedGenTagAttrib::GetOrderCountData(const KRVTQxGenTag& tag) const {
    for (const KRVTQxOrderedGenTag& e : m_entries)
        if (e.GenTag() == tag) return e.OrderCountData();
    return KRVTQxOrderCountData();
}

bool TQxOrderedGenTagAttrib::SetOrderCountData(const KRVTQxGenTag& tag, const KRVTQxOrderCountData& orderCount) {
    for (KRVTQxOrderedGenTag& e : m_entries)
        if (e.GenTag() == tag) {
            // Recorded so that undo gives the old pair back.
            backup();
            e.SetOrderCountData(orderCount);
            return true;
        }
    return false;
}

void TQxOrderedGenTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxNameTagAttrib::Accept(visitor);
    visitor->Visit(this);
}

void TQxOrderedGenTagAttrib::AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) {
    std::vector<std::uint32_t> payload;
    for (const KRVTQxOrderedGenTag& e : m_entries)
        payload.insert(payload.end(), {e.GetProfileNumber(), e.GetPathNumber(), e.GetFlags(),
                                       static_cast<std::uint32_t>(e.Order()), static_cast<std::uint32_t>(e.Count())});
    AppendDigest(values, 31, payload, limit);
}

KRVTQxTagProgenitorData* TQxOrderedGenTagAttrib::CreateProgenitorData() const {
    return new KRVTQxOrderedGenTagProgenitorData(m_featureId, m_entries);
}

void TQxLoftedFlangeOrderedGenTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxNameTagAttrib::Accept(visitor);
    // The visitor has no overload of its own for this class.
    visitor->Visit(static_cast<TQxNameTagAttrib*>(this));
}

void TQxLoftedFlangeOrderedGenTagAttrib::AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) {
    std::vector<std::uint32_t> payload;
    for (const KRVTQxLoftedFlangeOrderedGenTag& e : m_entries)
        payload.insert(payload.end(), {static_cast<std::uint32_t>(e.OrderFacet()), static_cast<std::uint32_t>(e.CountFacet())});
    AppendDigest(values, 26, payload, limit);
}

KRVTQxTagProgenitorData* TQxLoftedFlangeOrderedGenTagAttrib::CreateProgenitorData() const {
    return new KRVTQxLoftedFlangeProgenitorData(m_featureId, m_entries);
}
