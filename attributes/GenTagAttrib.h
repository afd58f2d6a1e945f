#pragma once

#include <cstdint>

#include "attributes/NameTagAttrib.h"
#include "name/GenTag.h"
#include "name/OrderCountData.h"
#include "name/Scopes.h"

// The application's two switches over the generated-name family (generated, loft-surface
// and lofted-flange tags): copy-disabled makes the tags non-duplicatable, split-disabled
// keeps them off the new pieces of a split. Both start off.
class TQxGenTagSwitches {
public:
    static void SetCopyDisabled(bool on);
    static bool CopyDisabled();
    static void SetSplitDisabled(bool on);
    static bool SplitDisabled();
};

// The shape the generated-name family shares: the same-kind copy and the two switches.
template <class Self, KRVTQ::ENameTagAttribType Kind, class Fields>
class TQxGenNameTag : public TQxFeatureNameTag<Self, Kind, TQxNameCopyVariant::eSameKind, Fields> {
    using Base = TQxFeatureNameTag<Self, Kind, TQxNameCopyVariant::eSameKind, Fields>;

public:
    using Base::Base;

    bool duplicatable() const override { return !TQxGenTagSwitches::CopyDisabled(); }
    void split_owner(ENTITY* piece) override {
        if (!TQxGenTagSwitches::SplitDisabled()) Base::split_owner(piece);
    }
};

struct TQxGenTagFields {
    KRVTQxGenTag m_genTag;
    static constexpr std::uint32_t c_digestCode = 20;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxGenTagFields& o) const { return m_genTag == o.m_genTag; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const;
    std::uint32_t Select(const TQxGenTagFields& other) const;
};

// "TQx_Generated_Brep_tag": the name of an entity that a feature generated from a profile
// or path entity in a given role.
class TQxGenTagAttrib : public TQxGenNameTag<TQxGenTagAttrib, KRVTQ::eGenTagAttrib, TQxGenTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Generated_Brep_tag";

    TQxGenTagAttrib() = default;
    TQxGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag);

    const KRVTQxGenTag& GetGenTag() const { return fields().m_genTag; }
    // Records for undo; the quick-lookup entry moves only when the key changes.
    void SetGenTag(const KRVTQxGenTag& tag);

    // Besides the fields, the disambiguation flags when both tags have them.
    bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) override;
    // The copy takes the leaves with it.
    ATTRIB* DuplicateOnto(ENTITY* target) override;
    KRVTQxTagProgenitorData* CreateProgenitorData() const override;

    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};

struct TQxGenTagDisambiguationFields {
    std::uint32_t m_flags = 0;
    void save_fields() const;
    void restore_fields(int version);
};

struct TQxOrderCountFields {
    KRVTQxOrderCountData m_orderCount;
    void save_fields() const;
    void restore_fields(int version);
};

// A leaf on a generated tag. It stays where it is through splits, merges and
// replacements; when its generated tag is copied it follows once.
template <class Self, class Fields>
class TQxGenTagLeaf : public TQxAttribLevel<Self, ATTRIB_TQx, 3, Fields> {
    using Level = TQxAttribLevel<Self, ATTRIB_TQx, 3, Fields>;

public:
    using Level::Level;

    void copy_owner(ENTITY* copy) override {
        KRVTQxSetActivePartition partition(copy);
        if (!TQxGenTagAttrib::is_this(copy) || Self::FindLeafOn(copy) != nullptr) return;
        Self* leaf = new Self(copy);
        leaf->InitFields() = this->fields();
    }
};

// "TQx_GenTag_Disambiguation_Attrib": which use of a coedge made the entity.
class TQxGenTagDisambiguationAttrib : public TQxGenTagLeaf<TQxGenTagDisambiguationAttrib, TQxGenTagDisambiguationFields> {
public:
    static constexpr const char* c_typeName = "TQx_GenTag_Disambiguation_Attrib";
    using TQxGenTagLeaf::TQxGenTagLeaf;
    TQxGenTagDisambiguationAttrib() = default;
    TQxGenTagDisambiguationAttrib(ENTITY* owner, const std::uint32_t& flags) : TQxGenTagLeaf(owner) {
        InitFields().m_flags = flags;
    }
    std::uint32_t GetFlags() const { return fields().m_flags; }
};

// "TQx_Order_Count_Attrib": the place of a generated name among look-alike siblings.
class TQxOrderCountAttrib : public TQxGenTagLeaf<TQxOrderCountAttrib, TQxOrderCountFields> {
public:
    static constexpr const char* c_typeName = "TQx_Order_Count_Attrib";
    using TQxGenTagLeaf::TQxGenTagLeaf;
    TQxOrderCountAttrib() = default;
    TQxOrderCountAttrib(ENTITY* owner, const KRVTQxOrderCountData& data) : TQxGenTagLeaf(owner) {
        InitFields().m_orderCount = data;
    }
    const KRVTQxOrderCountData& GetOrderCountData() const { return fields().m_orderCount; }
};
