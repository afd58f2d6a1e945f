#pragma once

// Which tool entity cut a face, and where along the tool the new vertices and
// edges lie.

#include <cstdint>
#include <vector>

#include "name/ProgenitorPayloadData.h"
#include "name/ProgenitorTagNameId.h"

class KRVTQxSplitProgenitorId : public TQxTagNameProgenitorId<KRVTQxSplitProgenitorId, TQxSplitTrimEntityKinds> {
public:
    using TQxTagNameProgenitorId::TQxTagNameProgenitorId;

    bool operator==(const KRVTQxSplitProgenitorId& o) const { return SameProgenitor(o); }
    bool operator!=(const KRVTQxSplitProgenitorId& o) const { return !(*this == o); }

    using TQxTagNameProgenitorId::ProgenitorId;
};

// One position of a new vertex on the tool. The split builders rank the positions
// that share a tool (count, order); parameters within the tolerance share a rank.
class KRVTQxSplitProfilePosition {
public:
    KRVTQxSplitProfilePosition() = default;
    KRVTQxSplitProfilePosition(std::int32_t number, double parameter, std::uint16_t count = 0, std::uint16_t order = 0)
        : m_number(number), m_parameter(parameter), m_count(count), m_order(order) {}

    std::int32_t GetNumber() const { return m_number; }
    double GetParameter() const { return m_parameter; }
    std::uint16_t GetCount() const { return m_count; }
    std::uint16_t GetOrder() const { return m_order; }
    void SetCount(std::uint16_t count) { m_count = count; }
    void SetOrder(std::uint16_t order) { m_order = order; }

    // Parameters within the tolerance are the same position.
    bool operator==(const KRVTQxSplitProfilePosition& o) const {
        return m_number == o.m_number && m_count == o.m_count && m_order == o.m_order &&
               KRVTQxProgenitorRules::SameParameter(m_parameter, o.m_parameter);
    }
    bool operator!=(const KRVTQxSplitProfilePosition& o) const { return !(*this == o); }

private:
    std::int32_t m_number = 0;
    double m_parameter = 0.0;
    std::uint16_t m_count = 0;
    std::uint16_t m_order = 0;
};

// One new edge on the boundary of a split face: which side of the tool the face
// lies on, and where the edge lies along the tool.
class KRVTQxSplitFaceRecord {
public:
    KRVTQxSplitFaceRecord() = default;
    KRVTQxSplitFaceRecord(std::uint16_t side, const KRVTQxSplitProfilePosition& position)
        : m_side(side), m_position(position) {}

    std::uint16_t GetSide() const { return m_side; }
    const KRVTQxSplitProfilePosition& GetPosition() const { return m_position; }

    bool operator==(const KRVTQxSplitFaceRecord& o) const { return m_side == o.m_side && m_position == o.m_position; }
    bool operator!=(const KRVTQxSplitFaceRecord& o) const { return !(*this == o); }

private:
    std::uint16_t m_side = 0;
    KRVTQxSplitProfilePosition m_position;
};

// The records of one tool entity that bounds a split face, in insertion order.
class KRVTQxSplitFaceNameData {
public:
    KRVTQxSplitFaceNameData() = default;
    KRVTQxSplitFaceNameData(std::uint32_t progenitorNumber, const std::vector<KRVTQxSplitFaceRecord>& records)
        : m_progenitorNumber(progenitorNumber), m_records(records) {}

    // The ProgenitorId() of the tool's progenitor id.
    std::uint32_t GetProgenitorNumber() const { return m_progenitorNumber; }
    const std::vector<KRVTQxSplitFaceRecord>& GetRecords() const { return m_records; }
    std::vector<KRVTQxSplitFaceRecord>& GetRecords() { return m_records; }

    bool operator==(const KRVTQxSplitFaceNameData& o) const {
        return m_progenitorNumber == o.m_progenitorNumber && m_records == o.m_records;
    }
    bool operator!=(const KRVTQxSplitFaceNameData& o) const { return !(*this == o); }

private:
    std::uint32_t m_progenitorNumber = 0;
    std::vector<KRVTQxSplitFaceRecord> m_records;
};

// The name of the face that was cut, first in every split record.
class TQxSplitRecordBase : public TQxPayloadProgenitorData<KRVTQxEmbeddedName> {
public:
    using TQxPayloadProgenitorData::TQxPayloadProgenitorData;

    KRVTQxEmbeddedName GetFaceName() const { return GetPayload(); }
};

// The face name and the tool's progenitor id.
class TQxSplitToolRecordBase : public TQxSplitRecordBase {
public:
    TQxSplitToolRecordBase(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                           const KRVTQxSplitProgenitorId& progenitor)
        : TQxSplitRecordBase(id, faceName), m_progenitor(progenitor) {}

    KRVTQxSplitProgenitorId GetProgenitorId() const { return m_progenitor; }

private:
    KRVTQxSplitProgenitorId m_progenitor;
};

class KRVTQxSplitEdgeProgenitorData : public TQxSplitToolRecordBase {
public:
    using TQxSplitToolRecordBase::TQxSplitToolRecordBase;
};

// Holds a vector: delete it as its own type.
class KRVTQxSplitVertexProgenitorData : public TQxSplitToolRecordBase {
public:
    KRVTQxSplitVertexProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                                    const KRVTQxSplitProgenitorId& progenitor,
                                    const std::vector<KRVTQxSplitProfilePosition>& positions)
        : TQxSplitToolRecordBase(id, faceName, progenitor), m_positions(positions) {}

    const std::vector<KRVTQxSplitProfilePosition>& GetProfilePositionVect() const { return m_positions; }

private:
    std::vector<KRVTQxSplitProfilePosition> m_positions;
};

// Holds vectors: delete it as its own type.
class KRVTQxSplitFaceProgenitorData : public TQxSplitRecordBase {
public:
    KRVTQxSplitFaceProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                                  const std::vector<KRVTQxSplitFaceNameData>& faceData)
        : TQxSplitRecordBase(id, faceName), m_faceData(faceData) {}

    const std::vector<KRVTQxSplitFaceNameData>& GetFaceDataVect() const { return m_faceData; }

private:
    std::vector<KRVTQxSplitFaceNameData> m_faceData;
};
