#pragma once

// What the faces, edges and vertices changed or made by a face edit came from:
// deleted, modified, moved and replaced faces, mold splits, extended surfaces
// and local face modifications at a corner.

#include <cstdint>
#include <set>

#include "name/EmbeddedName.h"
#include "name/ProgenitorData.h"
#include "name/ProgenitorPayloadData.h"

// The vertex, edge and face progenitors of an entity made by extending a surface.
// Each list keeps insertion order and may repeat a name; the extend-surface tag
// compares two ids list by list as sets, so the id has no operator==.
class KRVTQxExtendSurfProgenitorId {
public:
    KRVTQxExtendSurfProgenitorId() = default;
    KRVTQxExtendSurfProgenitorId(const KRVTQxEmbeddedNameVec& vertices, const KRVTQxEmbeddedNameVec& edges,
                                 const KRVTQxEmbeddedNameVec& faces)
        : m_vertices(vertices), m_edges(edges), m_faces(faces) {}

    void AddVertexProgen(const KRVTQxEmbeddedName& name) { m_vertices.push_back(name); }
    void AddEdgeProgen(const KRVTQxEmbeddedName& name) { m_edges.push_back(name); }
    void AddFaceProgen(const KRVTQxEmbeddedName& name) { m_faces.push_back(name); }

    const KRVTQxEmbeddedNameVec& GetVertices() const { return m_vertices; }
    const KRVTQxEmbeddedNameVec& GetEdges() const { return m_edges; }
    const KRVTQxEmbeddedNameVec& GetTerminals() const { return m_faces; }

    void SetData(const KRVTQxEmbeddedNameVec& vertices, const KRVTQxEmbeddedNameVec& edges,
                 const KRVTQxEmbeddedNameVec& faces);

    bool IsNull() const { return m_vertices.empty() && m_edges.empty() && m_faces.empty(); }
    bool IsNotNull() const { return !IsNull(); }

    // Both ids end as they were; null does nothing.
    void swap_stl_memory_for_roll(KRVTQxExtendSurfProgenitorId* other);

private:
    KRVTQxEmbeddedNameVec m_vertices;
    KRVTQxEmbeddedNameVec m_edges;
    KRVTQxEmbeddedNameVec m_faces;
};

// The records whose payload is one word keep the layout of KRVTQxBaseProgenitorData.
class KRVTQxDelFaceProgenitorData : public KRVTQxBaseProgenitorData {
public:
    KRVTQxDelFaceProgenitorData(const KRVTQxFeatureIdentifier& featureId, const KRVTQxEmbeddedName& entityName)
        : KRVTQxBaseProgenitorData(featureId, entityName.NameCookie()) {}

    // By value: the word is stored as a plain number.
    KRVTQxEmbeddedName GetEntityName() const { return KRVTQxEmbeddedName(GetGenTagNumber()); }
};

class KRVTQxLocalFaceModifierForCornerProgenitorData : public KRVTQxBaseProgenitorData {
public:
    KRVTQxLocalFaceModifierForCornerProgenitorData(const KRVTQxFeatureIdentifier& featureId,
                                                   const std::int32_t& modifierFlag)
        : KRVTQxBaseProgenitorData(featureId, static_cast<std::uint32_t>(modifierFlag)) {}

    std::int32_t GetModifierFlag() const { return static_cast<std::int32_t>(GetGenTagNumber()); }
};

class KRVTQxModFaceProgenitorData : public KRVTQxTagProgenitorData {
public:
    using KRVTQxTagProgenitorData::KRVTQxTagProgenitorData;
};

class KRVTQxMoveFaceProgenitorData : public KRVTQxTagProgenitorData {
public:
    using KRVTQxTagProgenitorData::KRVTQxTagProgenitorData;
};

class KRVTQxReplaceFaceProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxReplaceFaceProgenitorData(const KRVTQxFeatureIdentifier& featureId, const std::uint32_t& workplaneId,
                                    const std::uint32_t& faceCount)
        : KRVTQxTagProgenitorData(featureId), m_workplaneId(workplaneId), m_faceCount(faceCount) {}

    const std::uint32_t& GetWorkplaneIdentifier() const { return m_workplaneId; }
    std::uint32_t GetFaceCount() const { return m_faceCount; }

private:
    std::uint32_t m_workplaneId;
    std::uint32_t m_faceCount;
};

// A face of a mold core or cavity. Holds two sets: delete it as this class.
class KRVTQxMoldProgenitorData : public KRVTQxTagProgenitorData {
public:
    enum EMoldType : std::uint32_t { eNoMoldType = 0, eCore = 1, eCavity = 2 };
    using NameSet = std::set<KRVTQxEmbeddedName, KRVTQxEmbeddedNameLess>;

    KRVTQxMoldProgenitorData(const KRVTQxFeatureIdentifier& featureId, EMoldType moldType, NameSet primary,
                             NameSet secondary);

    EMoldType GetMoldType() const { return m_moldType; }
    const NameSet& GetPrimaryProgenitors() const { return m_primary; }
    const NameSet& GetSecondaryProgenitors() const { return m_secondary; }

private:
    EMoldType m_moldType;
    NameSet m_primary;
    NameSet m_secondary;
};

// Holds three name lists: delete it as this class.
class KRVTQxExtendSurfProgenitorData : public TQxIdProgenitorData<KRVTQxExtendSurfProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;
};
