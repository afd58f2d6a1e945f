#pragma once

// How the application draws a thread on its face, and where a tapped hole sits.

#include <cstdint>

#include "attributes/ThreadGeometry.h"

class KRVTQxThreadDisplayInfo {
public:
    // The thread attribute stores 0, 1 and 2 only.
    enum EThreadStyle : std::int32_t { eThreadStyle0 = 0, eThreadStyle1 = 1, eThreadStyle2 = 2 };

    enum EFlag : std::uint32_t {
        eClippingPlaneAtStart = 0x2,
        eClippingPlaneAtEnd = 0x4,
        eValidForDisplay = 0x8,
        eAdditionalRootPoint = 0x10
    };

    KRVTQxThreadDisplayInfo() = default;
    // The flags word is stored as given.
    KRVTQxThreadDisplayInfo(double axialPitch, double radialDepth, const EThreadStyle& style,
                            const PdGePoint3d& startRootPoint, const PdGePoint3d& endRootPoint,
                            const std::uint32_t& flags);
    // Flags 0x2 and 0x4 from the two clipping planes, nothing else.
    KRVTQxThreadDisplayInfo(double axialPitch, double radialDepth, const EThreadStyle& style,
                            const PdGePoint3d& startRootPoint, const PdGePoint3d& endRootPoint, bool clippedAtStart,
                            bool clippedAtEnd);

    // A new copy (owned by the caller) of the drawing values and of flags 0x2,
    // 0x4, 0x8 and 0x10 only.
    static void make(const KRVTQxThreadDisplayInfo& source, KRVTQxThreadDisplayInfo*& out);

    double GetThreadAxialPitch() const { return m_axialPitch; }
    void SetThreadAxialPitch(double pitch) { m_axialPitch = pitch; }
    double GetThreadRadialDepth() const { return m_radialDepth; }
    void SetThreadRadialDepth(double depth) { m_radialDepth = depth; }
    const EThreadStyle& GetThreadStyle() const { return m_style; }
    void SetThreadStyle(const EThreadStyle& style) { m_style = style; }

    void GetClippingPlaneRootPoint(PdGePoint3d& out, bool atStart) const { out = atStart ? m_startRoot : m_endRoot; }
    void SetClippingPlaneRootPoint(const PdGePoint3d& point, bool atStart) {
        (atStart ? m_startRoot : m_endRoot) = point;
    }

    // The additional root point only counts once flag 0x10 is set; until then
    // this answers the origin.
    PdGePoint3d GetAdditionalRootPoint() const;
    // Stores the point only; SetAdditionalRootPointExists marks it.
    void SetAdditionalRootPoint(const PdGePoint3d& point) { m_additionalRoot = point; }
    bool doesAdditionalRootPointExists() const { return IsFlagOn(eAdditionalRootPoint); }
    void SetAdditionalRootPointExists() { SetFlag(eAdditionalRootPoint); }

    bool isClippingPlanePresentAtStart() const { return IsFlagOn(eClippingPlaneAtStart); }
    bool isClippingPlanePresentAtEnd() const { return IsFlagOn(eClippingPlaneAtEnd); }
    // Sets the start plane's flag for true and the end plane's for false; never clears.
    void SetClippingPlanePresent(bool atStart) { SetFlag(atStart ? eClippingPlaneAtStart : eClippingPlaneAtEnd); }
    void ResetClippingPlanes() { UnsetFlag(eClippingPlaneAtStart | eClippingPlaneAtEnd); }
    bool isEntireFaceThreaded() const { return !IsFlagOn(eClippingPlaneAtStart | eClippingPlaneAtEnd); }

    bool isValidForDisplay() const { return IsFlagOn(eValidForDisplay); }
    void SetToDisplay() { SetFlag(eValidForDisplay); }
    void UnSetToDisplay() { UnsetFlag(eValidForDisplay); }

    std::uint32_t GetFlags() const { return m_flags; }
    bool IsFlagOn(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    void SetFlag(std::uint32_t mask) { m_flags |= mask; }
    void UnsetFlag(std::uint32_t mask) { m_flags &= ~mask; }

private:
    void UnSetAdditionalRootPointExists() { UnsetFlag(eAdditionalRootPoint); }

    double m_axialPitch = 0.0;
    double m_radialDepth = 0.0;
    EThreadStyle m_style = eThreadStyle0;
    PdGePoint3d m_startRoot;
    PdGePoint3d m_endRoot;
    PdGePoint3d m_additionalRoot;
    std::uint32_t m_flags = 0;
};

class KRVTQxTappedHoleInfo {
public:
    KRVTQxTappedHoleInfo() = default;
    KRVTQxTappedHoleInfo(const PdGePoint3d& center, const PdGeVector3d& normal) : m_center(center), m_normal(normal) {}
    KRVTQxTappedHoleInfo(const KRVTQxTappedHoleInfo&) = default;
    KRVTQxTappedHoleInfo& operator=(const KRVTQxTappedHoleInfo&) = default;
    virtual ~KRVTQxTappedHoleInfo() = default;

    const PdGePoint3d& GetHoleCenterPoint() const { return m_center; }
    void SetHoleCenterPoint(const PdGePoint3d& center) { m_center = center; }
    const PdGeVector3d& GetHoleNormal() const { return m_normal; }
    void SetHoleNormal(const PdGeVector3d& normal) { m_normal = normal; }

    // Centres and normals equal within the geometry library's global tolerance.
    virtual bool isEqualTo(const KRVTQxTappedHoleInfo& other) const;

private:
    PdGePoint3d m_center;
    PdGeVector3d m_normal;
};
