#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "name/OrderCount.h"

// The entries of an ordered generated name and their stored layout (each pair count first).
// The loft-surface entries digest their tags and places (class code 31); the lofted-flange
// entries only their facet places (class code 26), so tags that differ in their generated
// tags digest alike.
template <class Entry>
struct TQxOrderedEntriesFields {
    std::vector<Entry> m_entries;
    static constexpr std::uint32_t c_digestCode = std::is_same<Entry, KRVTQxOrderedGenTag>::value ? 31 : 26;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxOrderedEntriesFields& o) const { return m_entries == o.m_entries; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;

    // The datum of the first entry.
    std::uint32_t QLTExtraData() const {
        if (m_entries.empty()) return 0xFFFFFFFFu;
        return static_cast<std::uint32_t>(m_entries.front().GenTag().GetAdditionalDataForQuickLookupIndex());
    }
    // By the representative tags of both.
    std::uint32_t Select(const TQxOrderedEntriesFields& other) const {
        return Representative().Select(other.Representative(), KRVTQxMergeSelector::eSchemeDefault);
    }
    // The entry tag that wins against every one before it; null for no entries.
    KRVTQxGenTag Representative() const {
        KRVTQxGenTag best;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const KRVTQxGenTag& t = m_entries[i].GenTag();
            if (i == 0 || t.Select(best, KRVTQxMergeSelector::eSchemeDefault) == KRVTQxMergeSelector::eSelectThis) best = t;
        }
        return best;
    }
};
#define TQX_ORDERED_ENTRIES(Entry)                                                                          \
    template <>                                                                                             \
    void TQxOrderedEntriesFields<Entry>::save_fields() const;                                               \
    template <>                                                                                             \
    void TQxOrderedEntriesFields<Entry>::restore_fields(int version);                                       \
    template <>                                                                                             \
    void TQxOrderedEntriesFields<Entry>::AppendDigestWords(std::vector<std::uint32_t>& words) const;        \
    template <>                                                                                             \
    KRVTQxTagProgenitorData* TQxOrderedEntriesFields<Entry>::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
TQX_ORDERED_ENTRIES(KRVTQxOrderedGenTag)
TQX_ORDERED_ENTRIES(KRVTQxLoftedFlangeOrderedGenTag)
#undef TQX_ORDERED_ENTRIES

// What the loft-surface and lofted-flange tags share: a vector of entries and the
// generated-name family's copy rules; everything else follows from the entries.
template <class Self, KRVTQ::ENameTagAttribType Kind, class Entry>
class TQxOrderedGenNameTag : public TQxGenNameTag<Self, Kind, TQxOrderedEntriesFields<Entry>> {
    using Base = TQxGenNameTag<Self, Kind, TQxOrderedEntriesFields<Entry>>;

public:
    TQxOrderedGenNameTag() = default;
    TQxOrderedGenNameTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::vector<Entry>& entries)
        : Base(owner, id) {
        this->InitFields().m_entries = entries;
        this->RegisterNewName();
    }

    const std::vector<Entry>& GetEntries() const { return this->fields().m_entries; }
};

// "TQx_Loft_Surface_Brep_tag": the names of a loft surface, each with its place among
// look-alike siblings.
class TQxOrderedGenTagAttrib
    : public TQxOrderedGenNameTag<TQxOrderedGenTagAttrib, KRVTQ::eOrderedGenTagAttrib, KRVTQxOrderedGenTag> {
public:
    static constexpr const char* c_typeName = "TQx_Loft_Surface_Brep_tag";
    using TQxOrderedGenNameTag::TQxOrderedGenNameTag;

    bool ContainsGenTag(const KRVTQxGenTag& tag) const;
    KRVTQxOrderCountData GetOrderCountData(const KRVTQxGenTag& tag) const;
    // Records for undo, then overwrites the first entry with the tag; false when none has it.
    bool SetOrderCountData(const KRVTQxGenTag& tag, const KRVTQxOrderCountData& orderCount);

};

// "TQx_LoftedFlange_Brep_tag": as the loft-surface tag, each entry with its facet's place.
class TQxLoftedFlangeOrderedGenTagAttrib
    : public TQxOrderedGenNameTag<TQxLoftedFlangeOrderedGenTagAttrib, KRVTQ::eLoftedFlangeOrderedGenTagAttrib,
                                  KRVTQxLoftedFlangeOrderedGenTag> {
public:
    static constexpr const char* c_typeName = "TQx_LoftedFlange_Brep_tag";
    using TQxOrderedGenNameTag::TQxOrderedGenNameTag;
};
