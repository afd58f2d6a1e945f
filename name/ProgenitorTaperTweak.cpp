/*
 * Stores the one fixed reference of a tapered face and derives comparison, null test and numeric
 * key from it; SetData clears the fields of the other kinds, so at most one reference is set.
 */
#include "name/ProgenitorTaperTweak.h"

void KRVTQxTweakProgenitorId::SetData(EEntityType kind, const KRVTQxEmbeddedName& edgeName, std::int32_t edgeVersion,
                                      const KRVTQxEmbeddedName& faceName, std::uint32_t planeNodeId,
                                      EPartingLineSide side) {
    if (kind == eFixedEdge || kind == eFixedFace || kind == eFixedPlane) {
        m_edgeName = kind == eFixedEdge ? edgeName : KRVTQxEmbeddedName();
        m_edgeVersion = kind == eFixedEdge ? edgeVersion : 0;
        m_faceName = kind == eFixedFace ? faceName : KRVTQxEmbeddedName();
        m_planeNodeId = kind == eFixedPlane ? planeNodeId : 0;
    }
    m_kind = kind;
    m_side = side;
}

bool KRVTQxTweakProgenitorId::operator==(const KRVTQxTweakProgenitorId& o) const {
    return m_kind == o.m_kind && m_edgeName == o.m_edgeName && m_faceName == o.m_faceName &&
           m_planeNodeId == o.m_planeNodeId && m_side == o.m_side;
}

// Stricter than operator== for kind 0: such an id equals itself there but not here.
bool KRVTQxTweakProgenitorId::IsEqualTo(const KRVTQxTweakProgenitorId& o, bool) const {
    if (m_kind != o.m_kind || m_side != o.m_side) return false;
    switch (m_kind) {
    case eFixedEdge: return m_edgeName == o.m_edgeName;
    case eFixedFace: return m_faceName == o.m_faceName;
    case eFixedPlane: return m_planeNodeId == o.m_planeNodeId;
    default: return false;
    }
}

// Kind 0 is null even while an earlier reference is still stored; a known kind is null when its
// reference is.
bool KRVTQxTweakProgenitorId::IsNull() const {
    return m_kind == eNoFixedEntity || (m_edgeName.IsNull() && m_faceName.IsNull() && m_planeNodeId == 0);
}

// The kind is not encoded: plane node 7 and a name with cookie 7 both give 7.
std::uint32_t KRVTQxTweakProgenitorId::ProgenitorId() const {
    if (m_edgeName.IsNotNull()) return m_edgeName.NameCookie();
    if (m_faceName.IsNotNull()) return m_faceName.NameCookie();
    return m_planeNodeId;
}
