/*
 * Builds and copies the drawing values of a thread and compares tapped holes. Flag 0x10 governs
 * the additional root point: the getter hides the point until the flag is set, and make copies
 * through that getter.
 */
#include "attributes/ThreadDisplayInfo.h"

// The additional root point starts as a default point even if the flags contain 0x10, so the
// caller sets it separately.
KRVTQxThreadDisplayInfo::KRVTQxThreadDisplayInfo(double axialPitch, double radialDepth, const EThreadStyle& style,
                                                 const PdGePoint3d& startRootPoint, const PdGePoint3d& endRootPoint,
                                                 const std::uint32_t& flags)
    : m_axialPitch(axialPitch), m_radialDepth(radialDepth), m_style(style), m_startRoot(startRootPoint),
      m_endRoot(endRootPoint), m_flags(flags) {}

// Clipping at both ends gives flags 0x6; the display is not marked valid.
KRVTQxThreadDisplayInfo::KRVTQxThreadDisplayInfo(double axialPitch, double radialDepth, const EThreadStyle& style,
                                                 const PdGePoint3d& startRootPoint, const PdGePoint3d& endRootPoint,
                                                 bool clippedAtStart, bool clippedAtEnd)
    : KRVTQxThreadDisplayInfo(axialPitch, radialDepth, style, startRootPoint, endRootPoint,
                              (clippedAtStart ? eClippingPlaneAtStart : 0u) | (clippedAtEnd ? eClippingPlaneAtEnd : 0u)) {}

void KRVTQxThreadDisplayInfo::make(const KRVTQxThreadDisplayInfo& source, KRVTQxThreadDisplayInfo*& out) {
    auto* made = new KRVTQxThreadDisplayInfo();
    made->m_axialPitch = source.m_axialPitch;
    made->m_radialDepth = source.m_radialDepth;
    made->m_style = source.m_style;
    made->m_startRoot = source.m_startRoot;
    made->m_endRoot = source.m_endRoot;
    // Other bits are dropped: 0x1F becomes 0x1E.
    made->m_flags = source.m_flags & (eClippingPlaneAtStart | eClippingPlaneAtEnd | eValidForDisplay |
                                      eAdditionalRootPoint);
    // A point held without flag 0x10 is not carried over.
    made->m_additionalRoot = source.GetAdditionalRootPoint();
    out = made;
}

PdGePoint3d KRVTQxThreadDisplayInfo::GetAdditionalRootPoint() const {
    return doesAdditionalRootPointExists() ? m_additionalRoot : PdGePoint3d();
}

// Opposite normals count as different.
bool KRVTQxTappedHoleInfo::isEqualTo(const KRVTQxTappedHoleInfo& other) const {
    return m_center.isEqualTo(other.m_center, PdGeContext::gTol) && m_normal.isEqualTo(other.m_normal, PdGeContext::gTol);
}
