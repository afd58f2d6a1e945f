/*
 * Builds slice edge and vertex tags and edits the curve positions of the vertex tag. The
 * constructors fill the fields through InitFields and only then call RegisterNewName, so the name
 * is registered with its payload complete. Later edits go through Modify, and both setters check
 * that the position exists first, so a call that misses changes and records nothing.
 */
#include "attributes/SliceTagAttrib.h"

TQxSliceEdgeTagAttrib::TQxSliceEdgeTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                             const KRVTQxSliceProgenitorId& blank, const KRVTQxSliceProgenitorId& tool)
    : TQxSplitFamilyTag(owner, id) {
    InitFields().Set(blank, tool);
    RegisterNewName();
}

TQxSliceVertexTagAttrib::TQxSliceVertexTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxSliceProgenitorId& blank,
                                                 const KRVTQxSliceProgenitorId& tool,
                                                 const std::vector<KRVTQxSliceCurvePosition>& positions)
    : TQxSplitFamilyTag(owner, id) {
    InitFields().Set(blank, tool);
    InitFields().m_positions = positions;
    RegisterNewName();
}

void TQxSliceVertexTagAttrib::SetFirstCurvePositionRank(std::uint16_t count, std::uint16_t order) {
    // Calling front() on an empty vector is undefined, so this test must come first.
    if (CurvePositions().empty()) return;
    Modify([count, order](auto& f) {
        f.m_positions.front().SetCount(count);
        f.m_positions.front().SetOrder(order);
    });
}

void TQxSliceVertexTagAttrib::SetCurvePosition(std::size_t j, const KRVTQxSliceCurvePosition& position) {
    if (j >= CurvePositions().size()) return;
    Modify([j, &position](auto& f) { f.m_positions[j] = position; });
}
