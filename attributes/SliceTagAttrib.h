#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/SplitFamilyTag.h"
#include "name/SliceProgenitorId.h"

// The blank and tool entities that met. They live in memory only: the stored form is the
// name-tag chain, so a restored slice tag holds null ids. The digest, selection and
// progenitor record are the name-tag level's.
struct TQxSliceToolFields {
    KRVTQxSliceProgenitorId m_blank;
    KRVTQxSliceProgenitorId m_tool;
    static constexpr std::uint32_t c_digestCode = 0;
    void Set(const KRVTQxSliceProgenitorId& blank, const KRVTQxSliceProgenitorId& tool) {
        m_blank = blank;
        m_tool = tool;
    }
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
    bool operator==(const TQxSliceToolFields& o) const { return m_blank == o.m_blank && m_tool == o.m_tool; }
    std::uint32_t QLTExtraData() const { return m_blank.ProgenitorId(); }
};

struct TQxSliceVertexTagFields : TQxSliceToolFields {
    std::vector<KRVTQxSliceCurvePosition> m_positions;
    bool operator==(const TQxSliceVertexTagFields& o) const {
        return TQxSliceToolFields::operator==(o) && m_positions == o.m_positions;
    }
};

// "TQx_Slice_Egde_Tag" (sic): a new edge of a slice.
class TQxSliceEdgeTagAttrib : public TQxSplitFamilyTag<TQxSliceEdgeTagAttrib, KRVTQ::eSliceEdgeTagAttrib,
                                                       TQxNameCopyVariant::eSameKind, TQxSliceToolFields> {
public:
    static constexpr const char* c_typeName = "TQx_Slice_Egde_Tag";

    TQxSliceEdgeTagAttrib() = default;
    TQxSliceEdgeTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxSliceProgenitorId& blank,
                          const KRVTQxSliceProgenitorId& tool);

    const KRVTQxSliceProgenitorId& GetBlankProgenitorId() const { return fields().m_blank; }
    const KRVTQxSliceProgenitorId& GetToolProgenitorId() const { return fields().m_tool; }
};

// "TQx_Slice_Vertex_Tag": a new vertex of a slice, with its places on the cut.
class TQxSliceVertexTagAttrib : public TQxSplitFamilyTag<TQxSliceVertexTagAttrib, KRVTQ::eSliceVertexTagAttrib,
                                                         TQxNameCopyVariant::eVertexOnly, TQxSliceVertexTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Slice_Vertex_Tag";

    TQxSliceVertexTagAttrib() = default;
    TQxSliceVertexTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxSliceProgenitorId& blank,
                            const KRVTQxSliceProgenitorId& tool, const std::vector<KRVTQxSliceCurvePosition>& positions);

    const KRVTQxSliceProgenitorId& GetBlankProgenitorId() const { return fields().m_blank; }
    const KRVTQxSliceProgenitorId& GetToolProgenitorId() const { return fields().m_tool; }
    // A copy, for the slice builders' sort.
    std::vector<KRVTQxSliceCurvePosition> GetCurvePositionVect() const { return fields().m_positions; }
    const std::vector<KRVTQxSliceCurvePosition>& CurvePositions() const { return fields().m_positions; }

    // The slice builders rank the vertices after sorting them and write the rank into the
    // first place (recorded for undo first); a tag without places is left as it is.
    void SetFirstCurvePositionRank(std::uint16_t count, std::uint16_t order);
    // Replaces place j whole (recorded for undo first); nothing for a place the tag lacks.
    void SetCurvePosition(std::size_t j, const KRVTQxSliceCurvePosition& position);
};
