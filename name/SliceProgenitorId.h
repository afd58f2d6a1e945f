#pragma once

// Which blank or tool entity met a new edge or vertex of a slice, and where the new
// vertex lies on the cut.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/ProgenitorRules.h"

class KRVTQxSliceProgenitorId {
public:
    // Compared as signed integers.
    enum EEntityType : std::int32_t { eNoEntity = 0, eVertex = 1, eEdge = 2, eFace = 3 };

    KRVTQxSliceProgenitorId() = default;
    KRVTQxSliceProgenitorId(const std::uint32_t& nodeId, const std::uint32_t& profileId, EEntityType type)
        : m_entityType(type), m_nodeId(nodeId), m_profileId(profileId) {}
    KRVTQxSliceProgenitorId(const std::uint32_t& nodeId, const std::uint32_t& profileId, const KRVTQxEmbeddedName& name,
                            EEntityType type)
        : m_entityType(type), m_nodeId(nodeId), m_profileId(profileId), m_name(name) {}
    // A work-plane face, known by the work plane's node id.
    explicit KRVTQxSliceProgenitorId(const std::uint32_t& nodeId) : m_nodeId(nodeId) {}
    KRVTQxSliceProgenitorId(const KRVTQxEmbeddedName& name, EEntityType type) : m_entityType(type), m_name(name) {}

    bool operator==(const KRVTQxSliceProgenitorId& o) const {
        return m_entityType == o.m_entityType && m_nodeId == o.m_nodeId && m_profileId == o.m_profileId &&
               m_name == o.m_name;
    }
    bool operator!=(const KRVTQxSliceProgenitorId& o) const { return !(*this == o); }

    EEntityType GetEntityType() const { return m_entityType; }
    std::uint32_t GetNodeId() const { return m_nodeId; }
    std::uint32_t GetProfileId() const { return m_profileId; }
    KRVTQxEmbeddedName GetProgenitorName() const { return m_name; }

    // The node id, or the name's number for an entity without one.
    std::uint32_t ProgenitorId() const { return m_nodeId != 0 ? m_nodeId : m_name.NameCookie(); }

    // Entity type, node id, profile id, then name.
    static bool SortOptLess(const KRVTQxSliceProgenitorId& a, const KRVTQxSliceProgenitorId& b) {
        if (a.m_entityType != b.m_entityType) return a.m_entityType < b.m_entityType;
        if (a.m_nodeId != b.m_nodeId) return a.m_nodeId < b.m_nodeId;
        if (a.m_profileId != b.m_profileId) return a.m_profileId < b.m_profileId;
        return a.m_name < b.m_name;
    }

private:
    EEntityType m_entityType = eNoEntity;
    std::uint32_t m_nodeId = 0;
    std::uint32_t m_profileId = 0;
    KRVTQxEmbeddedName m_name;
};

// A new vertex's place on the cut: its parameter, and its rank among the vertices that
// share the cut (count, order), which the slice builders fill in after sorting.
class KRVTQxSliceCurvePosition {
public:
    KRVTQxSliceCurvePosition() = default;
    explicit KRVTQxSliceCurvePosition(double parameter, std::uint16_t count = 0, std::uint16_t order = 0)
        : m_parameter(parameter), m_count(count), m_order(order) {}

    double GetParameter() const { return m_parameter; }
    std::uint16_t GetCount() const { return m_count; }
    std::uint16_t GetOrder() const { return m_order; }
    void SetCount(std::uint16_t count) { m_count = count; }
    void SetOrder(std::uint16_t order) { m_order = order; }

    // Parameters within the tolerance are the same place.
    bool operator==(const KRVTQxSliceCurvePosition& o) const {
        return m_count == o.m_count && m_order == o.m_order &&
               KRVTQxProgenitorRules::SameParameter(m_parameter, o.m_parameter);
    }
    bool operator!=(const KRVTQxSliceCurvePosition& o) const { return !(*this == o); }

private:
    double m_parameter = 0.0;
    std::uint16_t m_count = 0;
    std::uint16_t m_order = 0;
};
