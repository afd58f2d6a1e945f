#pragma once

// What the faces, edges and vertices made by a blend came from.

#include <cstdint>
#include <set>

#include "name/EmbeddedName.h"
#include "name/MergeSelector.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorData.h"
#include "name/ProgenitorPayloadData.h"

// The kind of blend entity, the names of the input entities it comes from (a
// primary and a secondary set), a vertex type and its place among look-alike
// siblings.
class KRVTQxBlendProgenitorId {
public:
    // The builders use further kinds; only these two mean something here.
    enum EProgType : std::uint32_t { eNoProgType = 0, eMatchByInclusion = 3 };
    enum EVertexType : std::uint32_t { eNoVertex = 0, eStartVertex = 1, eEndVertex = 2 };
    using NameSet = std::set<KRVTQxEmbeddedName, KRVTQxEmbeddedNameLess>;

    KRVTQxBlendProgenitorId() = default;
    KRVTQxBlendProgenitorId(EProgType kind, const NameSet& primary, const NameSet& secondary, EVertexType vertexType,
                            const KRVTQxOrderCountData& orderCount);

    void SetData(EProgType kind, const NameSet& primary, const NameSet& secondary, EVertexType vertexType,
                 const KRVTQxOrderCountData& orderCount);
    void SetOrderCount(const KRVTQxOrderCountData& orderCount) { m_orderCount = orderCount; }

    EProgType GetProgType() const { return m_kind; }
    const NameSet& GetPrimary() const { return m_primary; }
    const NameSet& GetSecondary() const { return m_secondary; }
    EVertexType GetVertexType() const { return m_vertexType; }
    const KRVTQxOrderCountData& GetOrderCount() const { return m_orderCount; }

    bool operator==(const KRVTQxBlendProgenitorId& o) const;
    bool operator!=(const KRVTQxBlendProgenitorId& o) const { return !(*this == o); }

    // The order of the order count is not examined.
    bool IsNull() const;
    bool IsNotNull() const { return !IsNull(); }

    // The blend tag has no quick-lookup datum of its own.
    std::uint32_t ProgenitorId() const { return 0; }

    // The strict pass: inclusion of the primary names when either id is of the
    // inclusion kind, otherwise equal primary names, vertex types and matching
    // order counts (this id's first).
    bool MatchesProgenitor_Pass1(const KRVTQxBlendProgenitorId& other, std::uint32_t namingVersion) const;
    // The looser pass: equal secondary names.
    bool MatchesProgenitor_Pass2(const KRVTQxBlendProgenitorId& other) const;

    // Null first, then the smaller smallest primary name.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxBlendProgenitorId& other) const;

    void swap_stl_memory_for_roll(KRVTQxBlendProgenitorId* other);

private:
    EProgType m_kind = eNoProgType;
    NameSet m_primary;
    NameSet m_secondary;
    EVertexType m_vertexType = eNoVertex;
    KRVTQxOrderCountData m_orderCount;
};

// Holds name sets: delete it as this class, not through DeleteProgenitorData.
class KRVTQxBlendProgenitorData : public TQxPayloadProgenitorData<KRVTQxBlendProgenitorId> {
public:
    using TQxPayloadProgenitorData::TQxPayloadProgenitorData;

    const KRVTQxBlendProgenitorId& GetBlendProgenitorId() const { return GetPayload(); }
};

class KRVTQxEdgeBlendProgenitorData : public TQxNameProgenitorData {
public:
    using TQxNameProgenitorData::TQxNameProgenitorData;

    KRVTQxEmbeddedName GetEdgeName() const { return GetName(); }
};

class KRVTQxVertexBlendProgenitorData : public TQxNameProgenitorData {
public:
    using TQxNameProgenitorData::TQxNameProgenitorData;

    KRVTQxEmbeddedName GetVertexName() const { return GetName(); }
};

// Holds a vector: delete it as this class, not through DeleteProgenitorData.
class KRVTQxEntityEntityBlendProgenitorData : public TQxPayloadProgenitorData<KRVTQxEmbeddedNameVec> {
public:
    using TQxPayloadProgenitorData::TQxPayloadProgenitorData;

    const KRVTQxEmbeddedNameVec& GetSupportNames() const { return GetPayload(); }
};
