#pragma once

// What the faces, edges and vertices made by a sheet-metal corner came from.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/MergeSelector.h"
#include "name/ProgenitorData.h"
#include "name/ProgenitorPayloadData.h"

// The two input entities a corner sculpt was made between: their names and kinds.
class KRVTQxCornerProgenitorId {
public:
    // The codes the corner builders write.
    enum EEntityType : std::uint32_t { eNoEntity = 0, eFace = 1, eBendFace = 2, eEdge = 3, eVertex = 4 };

    KRVTQxCornerProgenitorId() = default;
    KRVTQxCornerProgenitorId(const KRVTQxEmbeddedName& left, const KRVTQxEmbeddedName& right, EEntityType leftType,
                             EEntityType rightType)
        : m_left(left), m_right(right), m_leftType(leftType), m_rightType(rightType) {}

    const KRVTQxEmbeddedName& GetLeftProgenitorName() const { return m_left; }
    const KRVTQxEmbeddedName& GetRightProgenitorName() const { return m_right; }
    EEntityType GetLeftEntityType() const { return m_leftType; }
    EEntityType GetRightEntityType() const { return m_rightType; }

    void SetLeftProgenitorName(const KRVTQxEmbeddedName& name) { m_left = name; }
    void SetRightProgenitorName(const KRVTQxEmbeddedName& name) { m_right = name; }
    void SetLeftEntityType(EEntityType type) { m_leftType = type; }
    void SetRightEntityType(EEntityType type) { m_rightType = type; }

    bool operator==(const KRVTQxCornerProgenitorId& o) const;
    bool operator!=(const KRVTQxCornerProgenitorId& o) const { return !(*this == o); }
    bool MatchesProgenitor(const KRVTQxCornerProgenitorId& other) const { return *this == other; }

    bool IsNull() const;
    bool IsNotNull() const { return !IsNull(); }

    // Null first (two null ids keep this one), then the id with more face sides,
    // then by the kinds of those sides, then by the names.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxCornerProgenitorId& other) const;

private:
    // The smaller of each id's two names decides, then the larger; ties keep this.
    KRVTQxMergeSelector::ESelection SelectSmallerName(const KRVTQxCornerProgenitorId& other) const;
    int CountTypes(bool (*test)(EEntityType)) const;

    KRVTQxEmbeddedName m_left;
    KRVTQxEmbeddedName m_right;
    EEntityType m_leftType = eNoEntity;
    EEntityType m_rightType = eNoEntity;
};

// A moat face of a corner: its progenitor names and a type. Holds a name vector:
// delete it as this class.
class KRVTQxCornerProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxCornerProgenitorData(const KRVTQxFeatureIdentifier& featureId, const KRVTQxEmbeddedNameVec& moatProgenitors,
                               const std::int32_t& type)
        : KRVTQxTagProgenitorData(featureId), m_moatProgenitors(moatProgenitors), m_type(type) {}

    const KRVTQxEmbeddedNameVec& GetMoatProgenitors() const { return m_moatProgenitors; }
    std::int32_t GetType() const { return m_type; }

private:
    KRVTQxEmbeddedNameVec m_moatProgenitors;
    std::int32_t m_type;
};

class KRVTQxCornerSculptProgenitorData : public TQxIdProgenitorData<KRVTQxCornerProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;

    const KRVTQxCornerProgenitorId& GetProgenitorId() const { return GetProgenitor(); }
};
