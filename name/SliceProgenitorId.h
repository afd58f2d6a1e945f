#pragma once

// Which blank or tool entity a new edge or vertex of a slice came from.

#include <cstdint>

#include "name/EmbeddedName.h"

class KRVTQxSliceProgenitorId {
public:
    enum EEntityType : std::int32_t { eNoEntity = 0, eVertex = 1, eEdge = 2, eFace = 3 };

    KRVTQxSliceProgenitorId() = default;
    KRVTQxSliceProgenitorId(const std::uint32_t& nodeId, const std::uint32_t& profileId, EEntityType& type)
        : m_type(type), m_nodeId(nodeId), m_profileId(profileId) {}
    KRVTQxSliceProgenitorId(const std::uint32_t& nodeId, const std::uint32_t& profileId,
                            const KRVTQxEmbeddedName& name, EEntityType& type)
        : m_type(type), m_nodeId(nodeId), m_profileId(profileId), m_name(name) {}
    // A work-plane face: only the plane's node id.
    explicit KRVTQxSliceProgenitorId(const std::uint32_t& nodeId) : m_nodeId(nodeId) {}
    KRVTQxSliceProgenitorId(const KRVTQxEmbeddedName& name, EEntityType& type) : m_type(type), m_name(name) {}

    bool operator==(const KRVTQxSliceProgenitorId& o) const {
        return m_type == o.m_type && m_nodeId == o.m_nodeId && m_profileId == o.m_profileId && m_name == o.m_name;
    }
    bool operator!=(const KRVTQxSliceProgenitorId& o) const { return !(*this == o); }

    EEntityType GetEntityType() const { return m_type; }
    std::uint32_t GetNodeId() const { return m_nodeId; }
    std::uint32_t GetProfileId() const { return m_profileId; }
    KRVTQxEmbeddedName GetProgenitorName() const { return m_name; }

    // The node id when there is one, else the name's number.
    std::uint32_t ProgenitorId() const { return m_nodeId != 0 ? m_nodeId : m_name.NameCookie(); }

    // Entity type (signed), node id, profile id, then name.
    static bool SortOptLess(const KRVTQxSliceProgenitorId& a, const KRVTQxSliceProgenitorId& b) {
        if (a.m_type != b.m_type) return a.m_type < b.m_type;
        if (a.m_nodeId != b.m_nodeId) return a.m_nodeId < b.m_nodeId;
        if (a.m_profileId != b.m_profileId) return a.m_profileId < b.m_profileId;
        return a.m_name < b.m_name;
    }

private:
    EEntityType m_type = eNoEntity;
    std::uint32_t m_nodeId = 0;
    std::uint32_t m_profileId = 0;
    KRVTQxEmbeddedName m_name;
};
