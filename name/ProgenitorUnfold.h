#pragma once

// What the faces, bend lines and replaced geometry of an unfolded or refolded
// sheet-metal body came from: sets of names of the entities they came from.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "name/ProgenitorPayloadData.h"
#include "name/ProgenitorRules.h"

// A bend or roll line, or one of its vertices: the kind of line, the builder's
// entity code, the names it is built from and a generated tag.
class KRVTQxUnfoldBendLineProgenitorId {
public:
    using NameSet = KRVTQxProgenitorRules::NameSet;

    enum ELineType : std::uint32_t {
        eNoLine = 0,
        eCentreLine = 1,
        eExtentLine = 2,
        eCosmeticExtentLine = 3,
        eCosmeticExtentLineSecondFlag = 4
    };
    // The codes are the builders'; the id only compares them.
    enum EEntityType : std::uint32_t { eNoEntity = 0 };

    KRVTQxUnfoldBendLineProgenitorId() = default;
    KRVTQxUnfoldBendLineProgenitorId(ELineType lineType, EEntityType entityType, const NameSet& names,
                                     const KRVTQxGenTag& genTag)
        : m_lineType(lineType), m_entityType(entityType), m_names(names), m_genTag(genTag) {}

    void SetData(ELineType lineType, EEntityType entityType, const NameSet& names, const KRVTQxGenTag& genTag);

    ELineType GetLineType() const { return m_lineType; }
    EEntityType GetEntityType() const { return m_entityType; }
    const NameSet& GetNames() const { return m_names; }
    KRVTQxGenTag GetGenTag() const { return m_genTag; }

    bool operator==(const KRVTQxUnfoldBendLineProgenitorId& o) const;
    bool operator!=(const KRVTQxUnfoldBendLineProgenitorId& o) const { return !(*this == o); }

    // The entity code and the generated tag are not looked at.
    bool IsNull() const { return m_lineType == eNoLine && m_names.empty(); }
    bool IsNotNull() const { return !IsNull(); }

    // Equal entity codes and tags, then by line kind: centrelines by inclusion of
    // either set in the other, extent lines by equal sets, cosmetic extent lines
    // always; anything else, or different kinds, does not match.
    bool MatchesProgenitor(const KRVTQxUnfoldBendLineProgenitorId& other) const;

    // The smallest name of an extent line; 0 for every other id.
    std::uint32_t ProgenitorId() const;

    // Both ids end as they were; null does nothing.
    void swap_stl_memory_for_roll(KRVTQxUnfoldBendLineProgenitorId* other);

private:
    ELineType m_lineType = eNoLine;
    EEntityType m_entityType = eNoEntity;
    NameSet m_names;
    KRVTQxGenTag m_genTag;
};

// The layout and the behaviour that the geometry-replacement and unfold ids share:
// a 32-bit kind and a name set. Each id compares and selects only against its own
// class.
template <class Id>
class TQxKindNameSetProgenitorId {
public:
    using NameSet = KRVTQxProgenitorRules::NameSet;

    const NameSet& GetNames() const { return m_names; }

    bool operator==(const Id& o) const {
        return m_kind == o.m_kind && KRVTQxProgenitorRules::SameNames(m_names, o.m_names);
    }
    bool operator!=(const Id& o) const { return !(*this == o); }
    bool MatchesProgenitor(const Id& other) const { return *this == other; }

    bool IsNull() const { return m_kind == 0 && m_names.empty(); }
    bool IsNotNull() const { return !IsNull(); }

    std::uint32_t ProgenitorId() const { return 0; }

    // Null first (two null ids take the other), then the smaller smallest name; an
    // empty set or a tie takes the other.
    KRVTQxMergeSelector::ESelection Select(const Id& other) const {
        const KRVTQxMergeSelector::ESelection byNull = KRVTQxProgenitorRules::NullFirst(IsNull(), other.IsNull());
        if (byNull != KRVTQxMergeSelector::eUndecided) return byNull;
        return KRVTQxProgenitorRules::SmallestOfSets(m_names, other.m_names);
    }

    // Both ids end as they were; null does nothing.
    void swap_stl_memory_for_roll(Id* other) {
        if (other != nullptr) KRVTQxProgenitorRules::SwapStlMemoryForRoll(m_names, other->m_names);
    }

protected:
    TQxKindNameSetProgenitorId() = default;
    TQxKindNameSetProgenitorId(std::uint32_t kind, const NameSet& names) : m_kind(kind), m_names(names) {}

    void SetKindAndNames(std::uint32_t kind, const NameSet& names) {
        m_kind = kind;
        m_names = names;
    }
    std::uint32_t Kind() const { return m_kind; }

private:
    std::uint32_t m_kind = 0;
    NameSet m_names;
};

// A face whose geometry the kernel replaced.
class KRVTQxUnfoldGeomReplProgenitorId : public TQxKindNameSetProgenitorId<KRVTQxUnfoldGeomReplProgenitorId> {
public:
    enum EProgType : std::uint32_t { eNoProgType = 0 };

    KRVTQxUnfoldGeomReplProgenitorId() = default;
    KRVTQxUnfoldGeomReplProgenitorId(EProgType type, const NameSet& names) : TQxKindNameSetProgenitorId(type, names) {}

    void SetData(EProgType type, const NameSet& names) { SetKindAndNames(type, names); }
    EProgType GetProgType() const { return static_cast<EProgType>(Kind()); }
};

// An unfolded or refolded face.
class KRVTQxUnfoldProgenitorId : public TQxKindNameSetProgenitorId<KRVTQxUnfoldProgenitorId> {
public:
    enum EProgFlag : std::uint32_t { eNoProgFlag = 0 };

    KRVTQxUnfoldProgenitorId() = default;
    KRVTQxUnfoldProgenitorId(EProgFlag flag, const NameSet& names) : TQxKindNameSetProgenitorId(flag, names) {}

    void SetData(EProgFlag flag, const NameSet& names) { SetKindAndNames(flag, names); }
    EProgFlag GetProgFlag() const { return static_cast<EProgFlag>(Kind()); }
};

// The records hold name sets: delete them as their own classes.
class KRVTQxUnfoldBendLineProgenitorData : public TQxIdProgenitorData<KRVTQxUnfoldBendLineProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;
};

class KRVTQxUnfoldGeomReplProgenitorData : public TQxIdProgenitorData<KRVTQxUnfoldGeomReplProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;
};

class KRVTQxUnfoldProgenitorData : public TQxIdProgenitorData<KRVTQxUnfoldProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;

    // The ids only: records of different features with the same id are equal.
    bool operator==(const KRVTQxUnfoldProgenitorData& o) const { return GetProgenitor() == o.GetProgenitor(); }
    bool operator!=(const KRVTQxUnfoldProgenitorData& o) const { return !(*this == o); }
};
