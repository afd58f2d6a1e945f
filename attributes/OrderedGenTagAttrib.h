#pragma once

#include <cstdint>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "name/OrderCount.h"

// The entries of an ordered generated name and their stored layout (each pair count first).
template <class Entry>
struct TQxOrderedEntriesFields {
    std::vector<Entry> m_entries;
    void save_fields() const;
    void restore_fields(int version);
};
template <>
void TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::save_fields() const;
template <>
void TQxOrderedEntriesFields<KRVTQxOrderedGenTag>::restore_fields(int version);
template <>
void TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::save_fields() const;
template <>
void TQxOrderedEntriesFields<KRVTQxLoftedFlangeOrderedGenTag>::restore_fields(int version);

// What the loft-surface and lofted-flange tags share: a vector of entries, the quick-lookup
// datum of the first entry, selection by a representative tag, and entry-wise equality.
template <class Self, KRVTQ::ENameTagAttribType Kind, class Entry>
class TQxOrderedGenNameTag : public TQxGenNameTag<Self, Kind, TQxOrderedEntriesFields<Entry>> {
    using Base = TQxGenNameTag<Self, Kind, TQxOrderedEntriesFields<Entry>>;

public:
    TQxOrderedGenNameTag() = default;
    TQxOrderedGenNameTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::vector<Entry>& entries)
        : Base(owner, id) {
        this->m_entries = entries;
        this->RegisterNewName();
    }

    const std::vector<Entry>& GetEntries() const { return this->m_entries; }

    std::uint32_t QLTExtraData() const override {
        if (this->m_entries.empty()) return 0xFFFFFFFFu;
        return static_cast<std::uint32_t>(this->m_entries.front().GenTag().GetAdditionalDataForQuickLookupIndex());
    }
    std::uint32_t Select(TQxNameTagAttrib* other) override {
        if (!Self::is_this(other)) return KRVTQxMergeSelector::eUndecided;
        return Representative().Select(static_cast<Self*>(other)->Representative(), KRVTQxMergeSelector::eSchemeDefault);
    }
    bool IsEqual(TQxNameTagAttrib* other) override { return IsEqualUpTo(other, 0); }
    bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) override {
        if (!Self::is_this(other)) return false;
        auto* o = static_cast<Self*>(other);
        return o->GetFeatureIdentifier() == this->GetFeatureIdentifier() && o->m_entries == this->m_entries &&
               this->NestedNamesEqual(other, limit);
    }

private:
    // The entry tag that wins against every one before it; null for no entries.
    KRVTQxGenTag Representative() const {
        KRVTQxGenTag best;
        for (std::size_t i = 0; i < this->m_entries.size(); ++i) {
            const KRVTQxGenTag& t = this->m_entries[i].GenTag();
            if (i == 0 || t.Select(best, KRVTQxMergeSelector::eSchemeDefault) == KRVTQxMergeSelector::eSelectThis) best = t;
        }
        return best;
    }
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

    void Accept(KRVTQxAttribVisitor* visitor) override;
    void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) override;
    KRVTQxTagProgenitorData* CreateProgenitorData() const override;
};

// "TQx_LoftedFlange_Brep_tag": as the loft-surface tag, each entry with its facet's place.
class TQxLoftedFlangeOrderedGenTagAttrib
    : public TQxOrderedGenNameTag<TQxLoftedFlangeOrderedGenTagAttrib, KRVTQ::eLoftedFlangeOrderedGenTagAttrib,
                                  KRVTQxLoftedFlangeOrderedGenTag> {
public:
    static constexpr const char* c_typeName = "TQx_LoftedFlange_Brep_tag";
    using TQxOrderedGenNameTag::TQxOrderedGenNameTag;

    void Accept(KRVTQxAttribVisitor* visitor) override;
    // The facet places only: tags that differ in their generated tags digest alike.
    void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) override;
    KRVTQxTagProgenitorData* CreateProgenitorData() const override;
};
