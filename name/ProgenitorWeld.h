#pragma once

// The progenitor records of the weld tags: they hold the tags' payloads for the
// host and have no selection, matching or equality of their own. Delete each as
// its own type (the gap-weld and weld records hold containers).

#include <cstdint>
#include <vector>

#include "name/EmbeddedName.h"
#include "name/OrderedEmbeddedNameVec.h"
#include "name/ProgenitorData.h"

// A face of a groove weld's bead: the edges and faces on the two sides of the gap,
// and whether it is a lateral face or a cap at the start or end of the bead.
class KRVTQxGapWeldProgenitorData : public KRVTQxTagProgenitorData {
public:
    enum ECapFace : std::uint32_t { eLateralFace = 0, eStartFace = 1, eEndFace = 2 };

    KRVTQxGapWeldProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxOrderedEmbeddedNameVec& edgeNames1,
                                const KRVTQxEmbeddedNameVec& faceNames1, const KRVTQxOrderedEmbeddedNameVec& edgeNames2,
                                const KRVTQxEmbeddedNameVec& faceNames2, std::uint32_t faceCyclicFlag,
                                std::uint32_t capFaceFlag)
        : KRVTQxTagProgenitorData(id), m_edgeNames1(edgeNames1), m_faceNames1(faceNames1), m_edgeNames2(edgeNames2),
          m_faceNames2(faceNames2), m_faceCyclicFlag(faceCyclicFlag), m_capFaceFlag(capFaceFlag) {}

    const KRVTQxOrderedEmbeddedNameVec& GetEdgeNames_1() const { return m_edgeNames1; }
    const KRVTQxEmbeddedNameVec& GetFaceNames_1() const { return m_faceNames1; }
    const KRVTQxOrderedEmbeddedNameVec& GetEdgeNames_2() const { return m_edgeNames2; }
    const KRVTQxEmbeddedNameVec& GetFaceNames_2() const { return m_faceNames2; }
    // Only stored here; the groove-weld builder gives it its meaning.
    std::int32_t GetFaceCyclicFlag() const { return static_cast<std::int32_t>(m_faceCyclicFlag); }
    std::int32_t GetCapFaceFlag() const { return static_cast<std::int32_t>(m_capFaceFlag); }

    // Any other cap-face value is none of the three.
    bool IsOnLateralFace() const { return m_capFaceFlag == eLateralFace; }
    bool IsStartFace() const { return m_capFaceFlag == eStartFace; }
    bool IsEndFace() const { return m_capFaceFlag == eEndFace; }

private:
    KRVTQxOrderedEmbeddedNameVec m_edgeNames1;
    KRVTQxEmbeddedNameVec m_faceNames1;
    KRVTQxOrderedEmbeddedNameVec m_edgeNames2;
    KRVTQxEmbeddedNameVec m_faceNames2;
    std::uint32_t m_faceCyclicFlag;
    std::uint32_t m_capFaceFlag;
};

// An entity of the groove-weld tool body: one name, in the one-word layout that
// the records with a single name share, so the name is handed out by value.
class KRVTQxGrooveWeldProgenitorData : public KRVTQxBaseProgenitorData {
public:
    KRVTQxGrooveWeldProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& edgeName)
        : KRVTQxBaseProgenitorData(id, edgeName.NameCookie()) {}

    KRVTQxEmbeddedName GetEdgeName() const { return KRVTQxEmbeddedName(GetGenTagNumber()); }
};

// A weld entity: its names with the node id of each, and a flag word.
class KRVTQxWeldProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxWeldProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedNameVec& names,
                             const std::vector<std::uint32_t>& nodeIds, std::uint32_t flags)
        : KRVTQxTagProgenitorData(id), m_names(names), m_nodeIds(nodeIds), m_flags(flags) {}

    const KRVTQxEmbeddedNameVec& GetNameVec() const { return m_names; }
    const std::vector<std::uint32_t>& GetNodeIdVec() const { return m_nodeIds; }
    bool IsFirstEdge() const { return (m_flags & 0x1u) != 0; }

private:
    KRVTQxEmbeddedNameVec m_names;
    std::vector<std::uint32_t> m_nodeIds;
    std::uint32_t m_flags;
};
