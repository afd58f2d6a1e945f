#pragma once

// What a face changed by a taper or tweak came from: the fixed reference of a
// tapered face (an edge, a face or a plane) and the parting-line side.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/ProgenitorData.h"
#include "name/ProgenitorPayloadData.h"

class KRVTQxTweakProgenitorId {
public:
    enum EEntityType : std::uint32_t { eNoFixedEntity = 0, eFixedEdge = 1, eFixedFace = 2, eFixedPlane = 3 };
    // As the builder reads it from the host.
    enum EPartingLineSide : std::uint32_t { eNoPartingLineSide = 0 };

    // The edge version that new fixed-edge ids are made with.
    static constexpr std::int32_t m_iCurrentEdgeVersion = 1;
    static std::int32_t GetCurrentEdgeVersion() { return m_iCurrentEdgeVersion; }

    KRVTQxTweakProgenitorId() = default;
    KRVTQxTweakProgenitorId(EEntityType kind, const KRVTQxEmbeddedName& edgeName, std::int32_t edgeVersion,
                            const KRVTQxEmbeddedName& faceName, const std::uint32_t& planeNodeId,
                            EPartingLineSide side) {
        SetData(kind, edgeName, edgeVersion, faceName, planeNodeId, side);
    }

    // Keeps only the fields of the kind; a kind it does not know leaves them.
    void SetData(EEntityType kind, const KRVTQxEmbeddedName& edgeName, std::int32_t edgeVersion,
                 const KRVTQxEmbeddedName& faceName, std::uint32_t planeNodeId, EPartingLineSide side);

    EEntityType GetFixedEntityType() const { return m_kind; }
    KRVTQxEmbeddedName GetEdgeName() const { return m_edgeName; }
    std::int32_t GetEdgeVersion() const { return m_edgeVersion; }
    KRVTQxEmbeddedName GetFaceName() const { return m_faceName; }
    std::uint32_t GetPlaneNodeId() const { return m_planeNodeId; }
    EPartingLineSide GetPartingLineSide() const { return m_side; }

    // The edge version takes no part: an id names the same edge whichever
    // edge-naming version made it.
    bool operator==(const KRVTQxTweakProgenitorId& o) const;
    bool operator!=(const KRVTQxTweakProgenitorId& o) const { return !(*this == o); }
    // Compares only the field of the kind; ids of no known kind are never equal.
    bool IsEqualTo(const KRVTQxTweakProgenitorId& o, bool) const;

    bool IsNull() const;
    bool IsNotNull() const { return !IsNull(); }
    // The edge name, else the face name, else the plane node id.
    std::uint32_t ProgenitorId() const;

private:
    EEntityType m_kind = eNoFixedEntity;
    KRVTQxEmbeddedName m_edgeName;
    std::int32_t m_edgeVersion = 0;
    KRVTQxEmbeddedName m_faceName;
    std::uint32_t m_planeNodeId = 0;
    EPartingLineSide m_side = eNoPartingLineSide;
};

class KRVTQxTweakProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxTweakProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                              const KRVTQxTweakProgenitorId& fixed)
        : KRVTQxTagProgenitorData(id), m_faceName(faceName), m_fixed(fixed) {}

    const KRVTQxEmbeddedName& GetFaceName() const { return m_faceName; }
    const KRVTQxTweakProgenitorId& GetFixedProgenitor() const { return m_fixed; }

private:
    KRVTQxEmbeddedName m_faceName;
    KRVTQxTweakProgenitorId m_fixed;
};

class KRVTQxShadowTaperProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxShadowTaperProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                                    const std::uint32_t& index)
        : KRVTQxTagProgenitorData(id), m_faceName(faceName), m_index(index) {}

    const KRVTQxEmbeddedName& GetFaceName() const { return m_faceName; }
    const std::uint32_t& GetIndex() const { return m_index; }

private:
    KRVTQxEmbeddedName m_faceName;
    std::uint32_t m_index;
};

class KRVTQxVentProgenitorData : public TQxNameProgenitorData {
public:
    using TQxNameProgenitorData::TQxNameProgenitorData;

    KRVTQxEmbeddedName GetEdgeName() const { return GetName(); }
};

class KRVTQxReversedFaceProgenitorData : public TQxPayloadProgenitorData<bool> {
public:
    using TQxPayloadProgenitorData::TQxPayloadProgenitorData;

    const bool& IsReversed() const { return GetPayload(); }
};

class KRVTQxTaperReblendProgenitorData : public KRVTQxTagProgenitorData {
public:
    using KRVTQxTagProgenitorData::KRVTQxTagProgenitorData;
};

class KRVTQxTweakReblendProgenitorData : public KRVTQxTagProgenitorData {
public:
    using KRVTQxTagProgenitorData::KRVTQxTagProgenitorData;
};
