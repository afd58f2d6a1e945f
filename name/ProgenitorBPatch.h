#pragma once

// What the faces of a boundary patch and the vertices along its boundary came from.

#include <cstdint>
#include <vector>

#include "name/OrderCountData.h"
#include "name/ProgenitorPayloadData.h"
#include "name/ProgenitorTagNameId.h"

class KRVTQxBPatchProgenitorId : public TQxTagNameProgenitorId<KRVTQxBPatchProgenitorId, TQxBPatchEntityKinds> {
public:
    using TQxTagNameProgenitorId::TQxTagNameProgenitorId;

    bool operator==(const KRVTQxBPatchProgenitorId& o) const { return SameProgenitor(o); }
    bool operator!=(const KRVTQxBPatchProgenitorId& o) const { return !(*this == o); }
    // Entity kind (signed), then generated tag, then name.
    bool operator<(const KRVTQxBPatchProgenitorId& o) const;

    using TQxTagNameProgenitorId::ProgenitorId;
    using TQxTagNameProgenitorId::SetGenTag;
    KRVTQxEmbeddedName& GetProgenitorNameRef() { return NameRef(); }
};

// One boundary vertex: the key of the patch id, then its place along the boundary.
class KRVTQxBPatchVertexProgenitorId
    : public TQxTagNameProgenitorId<KRVTQxBPatchVertexProgenitorId, TQxBPatchEntityKinds> {
public:
    KRVTQxBPatchVertexProgenitorId() = default;
    KRVTQxBPatchVertexProgenitorId(const KRVTQxEmbeddedName& name, EEntityType type)
        : TQxTagNameProgenitorId(name, type) {}
    explicit KRVTQxBPatchVertexProgenitorId(const KRVTQxGenTag& tag) : TQxTagNameProgenitorId(tag) {}
    KRVTQxBPatchVertexProgenitorId(const KRVTQxGenTag& tag, const KRVTQxEmbeddedName& name, EEntityType type,
                                   const KRVTQxOrderCountData& uOrderCount, double u)
        : TQxTagNameProgenitorId(tag, name, type), m_uOrderCount(uOrderCount), m_u(u) {}

    // The parameter must be exactly equal here; matching ignores it.
    bool operator==(const KRVTQxBPatchVertexProgenitorId& o) const {
        return SameProgenitor(o) && m_uOrderCount == o.m_uOrderCount && m_u == o.m_u;
    }
    bool operator!=(const KRVTQxBPatchVertexProgenitorId& o) const { return !(*this == o); }
    bool MatchProgenitorId(const KRVTQxBPatchVertexProgenitorId& o, std::uint32_t mode) const {
        return SameProgenitor(o) && KRVTQxProgenitorRules::OrderCountsMatch(m_uOrderCount, o.m_uOrderCount, mode);
    }

    KRVTQxOrderCountData GetUOrderCount() const { return m_uOrderCount; }
    void SetUOrderCount(const KRVTQxOrderCountData& orderCount) { m_uOrderCount = orderCount; }
    double GetUParameter() const { return m_u; }
    void SetUParameter(double u) { m_u = u; }

private:
    KRVTQxOrderCountData m_uOrderCount;
    double m_u = 0.0;
};

// Holds a vector: delete it as its own type.
class KRVTQxBPatchProgenitorData : public TQxIdProgenitorData<KRVTQxBPatchProgenitorId> {
public:
    KRVTQxBPatchProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxBPatchProgenitorId& progenitor,
                               const std::vector<KRVTQxBPatchVertexProgenitorId>& vertices)
        : TQxIdProgenitorData(id, progenitor), m_vertices(vertices) {}

    const std::vector<KRVTQxBPatchVertexProgenitorId>& GetBPatchVertexProgenitorIdVect() const { return m_vertices; }

private:
    std::vector<KRVTQxBPatchVertexProgenitorId> m_vertices;
};
