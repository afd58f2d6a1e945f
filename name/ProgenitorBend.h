#pragma once

// What the faces, edges and vertices made by a sheet-metal bend came from.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/MergeSelector.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorData.h"
#include "name/ProgenitorPayloadData.h"

// The bend group, the region, side, lateral and relief kinds, the input entity and
// the place among look-alike siblings. The kinds are plain 32-bit numbers from the
// builders; only the values named here mean something to the id itself.
class KRVTQxBendProgenitorId {
public:
    enum ERegionType : std::uint32_t { eNoRegion = 0, eBendRegion = 2 };
    enum ESideType : std::uint32_t { eNoSide = 0 };
    enum ELateralType : std::uint32_t { eNoLateral = 0 };
    enum EReliefType : std::uint32_t { eNoRelief = 0 };

    KRVTQxBendProgenitorId() = default;
    // The order count comes before the name here, unlike in the stored order.
    KRVTQxBendProgenitorId(std::int32_t groupId, ERegionType region, ESideType side, ELateralType lateral,
                           EReliefType relief, const KRVTQxOrderCountData& orderCount,
                           const KRVTQxEmbeddedName& name)
        : m_groupId(groupId), m_region(region), m_side(side), m_lateral(lateral), m_relief(relief), m_name(name),
          m_orderCount(orderCount) {}

    std::int32_t GetGroupID() const { return m_groupId; }
    ERegionType GetRegionType() const { return m_region; }
    ESideType GetSideType() const { return m_side; }
    ELateralType GetLateralType() const { return m_lateral; }
    EReliefType GetReliefType() const { return m_relief; }
    const KRVTQxEmbeddedName& GetProgenitorName() const { return m_name; }
    KRVTQxOrderCountData GetOrderCountData() const { return m_orderCount; }

    void SetGroupID(std::int32_t groupId) { m_groupId = groupId; }
    void SetRegionType(ERegionType region) { m_region = region; }
    void SetSideType(ESideType side) { m_side = side; }
    void SetLateralType(ELateralType lateral) { m_lateral = lateral; }
    void SetReliefType(EReliefType relief) { m_relief = relief; }
    void SetProgenitorName(const KRVTQxEmbeddedName& name) { m_name = name; }
    void SetOrderCountData(const KRVTQxOrderCountData& orderCount) { m_orderCount = orderCount; }

    bool operator==(const KRVTQxBendProgenitorId& o) const;
    bool operator!=(const KRVTQxBendProgenitorId& o) const { return !(*this == o); }

    bool IsBendRegion() const { return m_region == eBendRegion; }
    bool IsBendReliefRegion() const { return m_relief != eNoRelief; }
    bool IsTrimExtendRegion() const { return !IsBendReliefRegion() && !IsBendRegion(); }

    // A negative group names nothing, whatever the other fields hold.
    bool IsNull() const;
    bool IsNotNull() const { return !IsNull(); }

    // Equal group, kinds and name, and this id's order count matches the other's
    // under `mode` (passed on to the order-count rule).
    bool MatchesProgenitor(const KRVTQxBendProgenitorId& other, std::uint32_t mode) const;

    // The group and the four kinds packed as decimal digits, wrapping in 32 bits.
    std::uint32_t ProgenitorId() const;

    // Decided by the region and relief categories of the two ids alone.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxBendProgenitorId& other) const;

private:
    bool SameExceptOrderCount(const KRVTQxBendProgenitorId& o) const;

    std::int32_t m_groupId = -1;
    ERegionType m_region = eNoRegion;
    ESideType m_side = eNoSide;
    ELateralType m_lateral = eNoLateral;
    EReliefType m_relief = eNoRelief;
    KRVTQxEmbeddedName m_name;
    KRVTQxOrderCountData m_orderCount;
};

class KRVTQxBendProgenitorData : public TQxIdProgenitorData<KRVTQxBendProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;
};

// A face of a bend part: how the bend touched it and its place among its siblings.
class KRVTQxBendPartProgenitorData : public KRVTQxTagProgenitorData {
public:
    enum EBendPartFaceType : std::uint32_t { eUntouched = 0, eDeformed = 1, eMoved = 2 };

    KRVTQxBendPartProgenitorData(const KRVTQxFeatureIdentifier& featureId, const EBendPartFaceType& faceType,
                                 const KRVTQxOrderCountData& orderCount)
        : KRVTQxTagProgenitorData(featureId), m_faceType(faceType), m_orderCount(orderCount) {}

    EBendPartFaceType GetFaceType() const { return m_faceType; }
    KRVTQxOrderCountData GetOrderCountData() const { return m_orderCount; }

private:
    EBendPartFaceType m_faceType;
    KRVTQxOrderCountData m_orderCount;
};
