#pragma once

// What the faces of a sheet-metal grill came from: faces the grill splits carry
// a split type; faces of its offset surfaces an offset type and a surface number.

#include <cstdint>

#include "name/MergeSelector.h"
#include "name/ProgenitorPayloadData.h"

class KRVTQxGrillSplitProgenitorId {
public:
    // The grill builder's split kinds; 0 names no split.
    enum ESplitType : std::int32_t { eNoSplit = 0 };

    KRVTQxGrillSplitProgenitorId() = default;
    explicit KRVTQxGrillSplitProgenitorId(ESplitType type) : m_splitType(type) {}

    ESplitType GetSplitType() const { return m_splitType; }
    void SetSplitType(ESplitType type) { m_splitType = type; }

    bool operator==(const KRVTQxGrillSplitProgenitorId& o) const { return m_splitType == o.m_splitType; }
    bool operator!=(const KRVTQxGrillSplitProgenitorId& o) const { return !(*this == o); }
    bool MatchProgenitor(const KRVTQxGrillSplitProgenitorId& o) const { return *this == o; }

    bool IsNull() const { return m_splitType == eNoSplit; }
    bool IsNotNull() const { return !IsNull(); }
    std::uint32_t ProgenitorId() const { return static_cast<std::uint32_t>(m_splitType); }

    KRVTQxMergeSelector::ESelection Select(const KRVTQxGrillSplitProgenitorId& other) const;

private:
    ESplitType m_splitType = eNoSplit;
};

class KRVTQxGrillOffsetProgenitorId {
public:
    // The grill builder's offset kinds; 0 names no offset.
    enum EOffsetType : std::int32_t { eNoOffset = 0 };

    KRVTQxGrillOffsetProgenitorId() = default;
    KRVTQxGrillOffsetProgenitorId(EOffsetType type, std::int32_t surfaceNum)
        : m_offsetType(type), m_surfaceNum(surfaceNum) {}

    EOffsetType GetOffsetType() const { return m_offsetType; }
    std::int32_t GetSurfaceNum() const { return m_surfaceNum; }
    void SetOffsetType(EOffsetType type) { m_offsetType = type; }
    void SetSurfaceNum(std::int32_t n) { m_surfaceNum = n; }

    bool operator==(const KRVTQxGrillOffsetProgenitorId& o) const {
        return m_offsetType == o.m_offsetType && m_surfaceNum == o.m_surfaceNum;
    }
    bool operator!=(const KRVTQxGrillOffsetProgenitorId& o) const { return !(*this == o); }
    bool MatchesProgenitor(const KRVTQxGrillOffsetProgenitorId& o) const { return *this == o; }

    bool IsNull() const { return m_surfaceNum < 0; }
    bool IsNotNull() const { return !IsNull(); }
    // surface number x 100 + offset type, wrapping at 32 bits.
    std::uint32_t ProgenitorId() const;

    KRVTQxMergeSelector::ESelection Select(const KRVTQxGrillOffsetProgenitorId& other) const;

private:
    EOffsetType m_offsetType = eNoOffset;
    std::int32_t m_surfaceNum = -1;
};

// The split type is the one word of the shared single-word layout.
class KRVTQxGrillSplitProgenitorData : public KRVTQxBaseProgenitorData {
public:
    KRVTQxGrillSplitProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxGrillSplitProgenitorId& progenitor)
        : KRVTQxBaseProgenitorData(id, progenitor.ProgenitorId()) {}

    KRVTQxGrillSplitProgenitorId GetProgenitor() const {
        return KRVTQxGrillSplitProgenitorId(
            static_cast<KRVTQxGrillSplitProgenitorId::ESplitType>(static_cast<std::int32_t>(GetGenTagNumber())));
    }
};

class KRVTQxGrillOffsetProgenitorData : public TQxIdProgenitorData<KRVTQxGrillOffsetProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;
};
