#pragma once

// What the faces made by a sheet-metal flange or fold came from.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "name/ProgenitorData.h"
#include "name/ProgenitorPayloadData.h"

// The side and cap kinds of a flange face, the edge the flange is built on and the
// generated tag from the kernel's sweep progenitor.
class KRVTQxFlangeProgenitorId {
public:
    enum ESideType : std::uint32_t { eNoSide = 0 };
    enum ENearFarCapType : std::uint32_t { eNoNearFarCap = 0, eFarCap = 2 };
    enum EExtrudeCapType : std::uint32_t { eNoExtrudeCap = 0 };

    KRVTQxFlangeProgenitorId() = default;
    KRVTQxFlangeProgenitorId(ESideType side, ENearFarCapType nearFarCap, EExtrudeCapType extrudeCap,
                             const KRVTQxEmbeddedName& edgeName, const KRVTQxGenTag& genTag)
        : m_side(side), m_nearFarCap(nearFarCap), m_extrudeCap(extrudeCap), m_edgeName(edgeName), m_genTag(genTag) {}

    ESideType GetSideType() const { return m_side; }
    ENearFarCapType GetNearFarCapType() const { return m_nearFarCap; }
    EExtrudeCapType GetExtrudeCapType() const { return m_extrudeCap; }
    const KRVTQxEmbeddedName& GetEdgeName() const { return m_edgeName; }
    const KRVTQxGenTag& GetGenTag() const { return m_genTag; }

    void SetSideType(ESideType side) { m_side = side; }
    void SetNearFarCapType(ENearFarCapType nearFarCap) { m_nearFarCap = nearFarCap; }
    void SetExtrudeCapType(EExtrudeCapType extrudeCap) { m_extrudeCap = extrudeCap; }
    void SetEdgeName(const KRVTQxEmbeddedName& edgeName) { m_edgeName = edgeName; }
    void SetGenTag(const KRVTQxGenTag& genTag) { m_genTag = genTag; }

    bool operator==(const KRVTQxFlangeProgenitorId& o) const;
    bool operator!=(const KRVTQxFlangeProgenitorId& o) const { return !(*this == o); }
    bool MatchesProgenitor(const KRVTQxFlangeProgenitorId& other) const { return *this == other; }

    bool IsNull() const;
    bool IsNotNull() const { return !IsNull(); }

    // The edge name plus the tag's profile and path numbers, wrapping in 32 bits.
    std::uint32_t QLTExtraData() const;

    // Decided by the sheet-metal bits of the two generated tags, then by the
    // generated-tag rule; the kinds and the edge name take no part.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxFlangeProgenitorId& other) const;

private:
    ESideType m_side = eNoSide;
    ENearFarCapType m_nearFarCap = eNoNearFarCap;
    EExtrudeCapType m_extrudeCap = eNoExtrudeCap;
    KRVTQxEmbeddedName m_edgeName;
    KRVTQxGenTag m_genTag;
};

class KRVTQxFlangeProgenitorData : public TQxIdProgenitorData<KRVTQxFlangeProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;

    const KRVTQxFlangeProgenitorId& GetFlangeProgenitorId() const { return GetProgenitor(); }
};

// A fold face: the fold's node id and the fold tag's names. Holds a name vector:
// delete it as this class.
class KRVTQxFoldProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxFoldProgenitorData(const KRVTQxFeatureIdentifier& featureId, const std::uint32_t& foldNodeId,
                             const KRVTQxEmbeddedNameVec& names)
        : KRVTQxTagProgenitorData(featureId), m_foldNodeId(foldNodeId), m_names(names) {}

    const std::uint32_t& GetFoldNodeId() const { return m_foldNodeId; }
    const KRVTQxEmbeddedNameVec& GetNames() const { return m_names; }

private:
    std::uint32_t m_foldNodeId;
    KRVTQxEmbeddedNameVec m_names;
};
