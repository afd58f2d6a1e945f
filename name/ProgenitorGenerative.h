#pragma once

// What the faces, edges and vertices of generative features (extrusion and
// sweep, loft, lofted flange, extruded or revolved boolean, emboss, hole) came
// from.

#include <cstdint>
#include <memory>
#include <vector>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/HoleTag.h"
#include "name/MergeSelector.h"
#include "name/OrderCount.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorCutXBend.h"
#include "name/ProgenitorData.h"
#include "name/ProgenitorPayloadData.h"

// Holds vectors: delete it as this class, not through DeleteProgenitorData.
class KRVTQxSweepProgenitorData : public KRVTQxTagProgenitorData {
public:
    using NumberVec = std::vector<std::uint32_t>;

    KRVTQxSweepProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& genTag,
                              const std::uint32_t& coedgeDirection, const NumberVec& extraProfileNumbers,
                              const NumberVec& extraPathNumbers, const NumberVec& guideNumbers,
                              const KRVTQxEmbeddedName& guideFaceName, const KRVTQxOrderCountData& orderCount);

    const KRVTQxGenTag& GetGenTag() const { return m_genTag; }
    const std::uint32_t& GetCoedgeDirection() const { return m_coedgeDirection; }
    const NumberVec& GetExtraProfileNumbers() const { return m_extraProfileNumbers; }
    const NumberVec& GetExtraPathNumbers() const { return m_extraPathNumbers; }
    const NumberVec& GetGuideNumbers() const { return m_guideNumbers; }
    const KRVTQxEmbeddedName& GetGuideFaceName() const { return m_guideFaceName; }
    const KRVTQxOrderCountData& GetOrderCountData() const { return m_orderCount; }

    // The payload only: records of different features may describe the same
    // sweep entity.
    bool operator==(const KRVTQxSweepProgenitorData& o) const;
    bool operator!=(const KRVTQxSweepProgenitorData& o) const { return !(*this == o); }

private:
    KRVTQxGenTag m_genTag;
    std::uint32_t m_coedgeDirection;
    NumberVec m_extraProfileNumbers;
    NumberVec m_extraPathNumbers;
    NumberVec m_guideNumbers;
    KRVTQxEmbeddedName m_guideFaceName;
    KRVTQxOrderCountData m_orderCount;
};

// The blank entity that an extruded or revolved boolean entity came from: an
// entity of the blank by its name, or a work plane by its feature node.
class KRVTQxExtBoolProgenitorId {
public:
    // The codes the boolean builders write.
    enum EEntityType : std::uint32_t { eOther = 0, eVertex = 1, eEdge = 2, eFace = 3, eWorkPlaneFace = 4 };

    KRVTQxExtBoolProgenitorId() = default;
    KRVTQxExtBoolProgenitorId(const EEntityType& type, const KRVTQxEmbeddedName& name) : m_type(type), m_name(name) {}
    KRVTQxExtBoolProgenitorId(const EEntityType& type, const KRVTQxEmbeddedName& name, std::uint32_t planeNodeId)
        : m_type(type), m_name(name), m_planeNodeId(planeNodeId) {}
    explicit KRVTQxExtBoolProgenitorId(std::uint32_t planeNodeId) : m_type(eWorkPlaneFace), m_planeNodeId(planeNodeId) {}

    EEntityType GetEntityType() const { return m_type; }
    KRVTQxEmbeddedName GetProgenitorName() const { return m_name; }
    std::uint32_t GetPlaneNodeId() const { return m_planeNodeId; }

    bool operator==(const KRVTQxExtBoolProgenitorId& o) const {
        return m_type == o.m_type && m_name == o.m_name && m_planeNodeId == o.m_planeNodeId;
    }
    bool operator!=(const KRVTQxExtBoolProgenitorId& o) const { return !(*this == o); }

    // The name's cookie, or the plane node id when the name is null.
    std::uint32_t ProgenitorId() const { return m_name.IsNotNull() ? m_name.NameCookie() : m_planeNodeId; }

private:
    EEntityType m_type = eOther;
    KRVTQxEmbeddedName m_name;
    std::uint32_t m_planeNodeId = 0;
};

class KRVTQxExtBoolProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxExtBoolProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& toolGenTag,
                                const KRVTQxExtBoolProgenitorId& blankId)
        : KRVTQxTagProgenitorData(id), m_toolGenTag(toolGenTag), m_blankId(blankId) {}

    const KRVTQxGenTag& GetToolGenTag() const { return m_toolGenTag; }
    const KRVTQxExtBoolProgenitorId& GetBlankProgenitorId() const { return m_blankId; }

private:
    KRVTQxGenTag m_toolGenTag;
    KRVTQxExtBoolProgenitorId m_blankId;
};

// Owns its disambiguation data, so it can be moved but not copied. Delete it as
// this class, not through DeleteProgenitorData.
class KRVTQxGenTagProgenitorData : public KRVTQxTagProgenitorData {
public:
    // Takes ownership of `disambiguation`, which may be null.
    KRVTQxGenTagProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& genTag,
                               KRVTQxGenTagDisambiguationData* disambiguation)
        : KRVTQxTagProgenitorData(id), m_genTag(genTag), m_disambiguation(disambiguation) {}

    const KRVTQxGenTag& GetGenTag() const { return m_genTag; }
    // Still owned by the record.
    const KRVTQxGenTagDisambiguationData* GetDisambiguationData() const { return m_disambiguation.get(); }

private:
    KRVTQxGenTag m_genTag;
    std::unique_ptr<KRVTQxGenTagDisambiguationData> m_disambiguation;
};

// A record holding a vector of ordered tags.
template <class Entry>
class TQxOrderedGenTagsProgenitorData : public TQxPayloadProgenitorData<std::vector<Entry>> {
public:
    using TQxPayloadProgenitorData<std::vector<Entry>>::TQxPayloadProgenitorData;

    const std::vector<Entry>& GetOrderedGenTags() const { return this->GetPayload(); }
};

// Holds a vector: delete it as this class, not through DeleteProgenitorData.
class KRVTQxOrderedGenTagProgenitorData : public TQxOrderedGenTagsProgenitorData<KRVTQxOrderedGenTag> {
public:
    using TQxOrderedGenTagsProgenitorData::TQxOrderedGenTagsProgenitorData;
};

// Holds a vector: delete it as this class, not through DeleteProgenitorData.
class KRVTQxLoftedFlangeProgenitorData : public TQxOrderedGenTagsProgenitorData<KRVTQxLoftedFlangeOrderedGenTag> {
public:
    using TQxOrderedGenTagsProgenitorData::TQxOrderedGenTagsProgenitorData;
};

// The bottom face of an emboss: a kind word and a name.
class KRVTQxEmbossBottomFaceProgId {
public:
    KRVTQxEmbossBottomFaceProgId() = default;
    KRVTQxEmbossBottomFaceProgId(std::uint32_t kind, const KRVTQxEmbeddedName& name) : m_kind(kind), m_name(name) {}

    std::uint32_t GetKind() const { return m_kind; }
    const KRVTQxEmbeddedName& GetName() const { return m_name; }

    // The id asked always stays, whatever the other holds.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxEmbossBottomFaceProgId&) const {
        return KRVTQxMergeSelector::eSelectThis;
    }

private:
    std::uint32_t m_kind = 0;
    KRVTQxEmbeddedName m_name;
};

// The rim faces of an emboss: the members and rules of the cut-across-bend
// rim-face id, as a class of its own.
class KRVTQxEmbossRimFaceProgId : public TQxRimFaceProgId<KRVTQxEmbossRimFaceProgId> {
public:
    using TQxRimFaceProgId::TQxRimFaceProgId;
};

class KRVTQxEmbossBottomFaceProgenitorData : public TQxProgIdProgenitorData<KRVTQxEmbossBottomFaceProgId> {
public:
    using TQxProgIdProgenitorData::TQxProgIdProgenitorData;
};

// Holds a vector: delete it as this class, not through DeleteProgenitorData.
class KRVTQxEmbossRimFaceProgenitorData : public TQxProgIdProgenitorData<KRVTQxEmbossRimFaceProgId> {
public:
    using TQxProgIdProgenitorData::TQxProgIdProgenitorData;
};

class KRVTQxHoleProgenitorData : public TQxPayloadProgenitorData<KRVTQxHoleTag> {
public:
    using TQxPayloadProgenitorData::TQxPayloadProgenitorData;

    const KRVTQxHoleTag& GetHoleTag() const { return GetPayload(); }
};
