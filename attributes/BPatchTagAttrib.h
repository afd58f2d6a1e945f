#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/SheetMetalNameTag.h"
#include "name/ProgenitorBPatch.h"

struct TQxBPatchTagFields {
    KRVTQxBPatchProgenitorId m_id;
    std::vector<KRVTQxBPatchVertexProgenitorId> m_vertices;
    static constexpr std::uint32_t c_digestCode = 3;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void save_fields() const;
    void restore_fields(int version);
    // The vertex records exactly, u parameters too.
    bool operator==(const TQxBPatchTagFields& o) const { return m_id == o.m_id && m_vertices == o.m_vertices; }
    // The u parameters are not digested.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const { return m_id.GetProgenitorName().NameCookie(); }
    // Equal names cannot choose; otherwise the smaller name wins.
    std::uint32_t Select(const TQxBPatchTagFields& o) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxBPatchProgenitorData(id, m_id, m_vertices);
    }
};

// "TQx_BPatch_Tag": a face, edge or vertex of a boundary patch, with the boundary
// vertices it touches.
class TQxBPatchTagAttrib
    : public TQxSheetMetalNameTag<TQxBPatchTagAttrib, KRVTQ::eBPatchTagAttrib, TQxNameCopyVariant::eVertexOnly,
                                  TQxBPatchTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_BPatch_Tag";
    using VertexVec = std::vector<KRVTQxBPatchVertexProgenitorId>;

    TQxBPatchTagAttrib() = default;
    TQxBPatchTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxBPatchProgenitorId& progenitor);
    TQxBPatchTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxBPatchProgenitorId& progenitor,
                       const VertexVec& vertices);

    const KRVTQxBPatchProgenitorId& GetProgenitor() const { return fields().m_id; }
    VertexVec CopyVertexProgenitorIds() const { return fields().m_vertices; }

    // A strict weak order of boundary-patch tags: by id, then the number of vertex
    // records, then the records pair by pair (gen tag, name, entity kind). The
    // identifiers take no part; false when `other` is no boundary-patch tag.
    bool Less(TQxNameTagAttrib* other) override;

    // The order count of vertex record `index` (none past the last record).
    void SetVertexOrderCount(std::size_t index, const KRVTQxOrderCountData& orderCount) {
        Modify([&](auto& f) { if (index < f.m_vertices.size()) f.m_vertices[index].SetUOrderCount(orderCount); });
    }
};
