#pragma once

#include <cstdint>

#include "name/MergeSelector.h"

// Says from which profile or path entity of a generative feature a face, edge
// or vertex comes (profile number, path number) and in which role (flags).
// Role setters write fixed flag words; the tests read single bits. Every
// sheet-metal test (IsSMF...) also needs the sheet-metal bit 26.
class KRVTQxGenTag {
public:
    // Which use of a coedge made an entity (KRVTQxGenTagDisambiguationData).
    enum KRVGenTagDisambiguationFlags : std::uint32_t {
        eNoDisambiguation = 0,
        eForwardUseCoedge = 0x1,
        eReverseUseCoedge = 0x2
    };

    // The flag bits.
    enum : std::uint32_t {
        c_vertex = 0x1,
        c_edge = 0x2,
        c_face = 0x4,
        c_back = 0x8,
        c_lateral = 0x10,
        c_left = 0x20,
        c_right = 0x40,
        c_primitive = 0x80,
        c_loft = 0x100,
        c_fromVertex = 0x200,
        c_faceOnStartPlane = 0x400,
        c_faceOnTermPlane = 0x800,
        c_secondSweepForMidplane = 0x1000,
        c_startEndExtentProfileEdge = 0x2000,
        c_extensionEdgeVertex = 0x4000,
        c_offsetEdgeVertex = 0x8000,
        c_closeEdgeVertex = 0x10000,
        c_topShape = 0x20000,
        c_component1 = 0x40000,
        c_component2 = 0x80000,
        c_trimmedBySolid = 0x100000,
        c_intersectionGraph = 0x200000,
        c_trimmedByAxis = 0x400000,
        c_facingStartPoint = 0x800000,
        c_facingEndPoint = 0x1000000,
        c_closedPeriodic = 0x2000000,
        c_sheetMetal = 0x4000000,
        c_sketchInstance = 0x8000000,
        // Sheet-metal meanings of the shared bits (with c_sheetMetal).
        c_smfFront = c_back,
        c_smfBack = c_lateral,
        c_smfStart = c_left,
        c_smfEnd = c_right,
        c_smfNear = c_primitive,
        c_smfFar = c_loft,
        c_smfBend = c_fromVertex,
        c_smfCorner = c_faceOnStartPlane,
        c_smfCornerRelief = c_faceOnTermPlane
    };

    KRVTQxGenTag() = default;

    bool operator==(const KRVTQxGenTag& o) const;
    bool operator!=(const KRVTQxGenTag& o) const { return !(*this == o); }
    bool operator<(const KRVTQxGenTag& o) const;
    bool IsNull() const { return m_profile == 0 && m_path == 0 && m_flags == 0; }
    bool IsNotNull() const { return !IsNull(); }

    std::uint32_t GetProfileNumber() const { return m_profile; }
    std::uint32_t GetPrimitiveFaceNumber() const { return m_profile; }
    std::uint32_t GetPathNumber() const { return m_path; }
    std::uint32_t GetFlags() const { return m_flags; }
    // Both keep only the low 16 bits in 16-bit mode.
    void SetProfileNumber(std::uint32_t n);
    void SetPathNumber(std::uint32_t n);
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    void SetProfilePathDumTag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags);

    // Role setters: each writes all three words. The non-sheet-metal setters
    // with two numbers put the first into the path number and the second into
    // the profile number; the sheet-metal ones do the reverse. Setters marked
    // "16" cut their numbers to 16 bits in 16-bit mode.
    void SetProfileVertexTag(std::uint32_t n);   // 16
    void SetProfileEdgeTag(std::uint32_t n);     // 16
    void SetProfileFaceTag(std::uint32_t n);     // 16
    void SetBoundingBoxFaceTag(std::uint32_t n);
    void SetBackFaceTag(std::uint32_t n);        // 16
    void SetPrimitiveFaceTag(std::uint32_t n);   // 16
    void SetBackVertexTag(std::uint32_t first, std::uint32_t second);   // 16
    void SetBackEdgeTag(std::uint32_t first, std::uint32_t second);
    void SetLateralEdgeTag(std::uint32_t first, std::uint32_t second);
    void SetLateralFaceTag(std::uint32_t first, std::uint32_t second);  // 16
    void SetLeftBackVertexTag(std::uint32_t first, std::uint32_t second);
    void SetLeftBackEdgeTag(std::uint32_t first, std::uint32_t second);
    void SetLeftLateralEdgeTag(std::uint32_t first, std::uint32_t second);
    void SetLeftLateralFaceTag(std::uint32_t first, std::uint32_t second);
    void SetRightBackVertexTag(std::uint32_t first, std::uint32_t second);
    void SetRightBackEdgeTag(std::uint32_t first, std::uint32_t second);
    void SetRightLateralEdgeTag(std::uint32_t first, std::uint32_t second);
    void SetRightLateralFaceTag(std::uint32_t first, std::uint32_t second);
    void SetLoftProfileTag(std::uint32_t n);     // 16
    void SetLoftProfileVertexTag(std::uint32_t first, std::uint32_t second);
    void SetLoftProfileEdgeTag(std::uint32_t first, std::uint32_t second); // 16
    void SetLoftProfileFaceTag(std::uint32_t n);
    void SetStartPlaneFaceTag();
    void SetTermPlaneFaceTag();
    void SetStartEndExtentProfileEdge(std::uint32_t n);
    void SetSketchInstanceTag(std::uint32_t n);
    void SetSMFFrontVertex(std::uint32_t first, std::uint32_t second);
    void SetSMFFrontEdge(std::uint32_t first, std::uint32_t second);
    void SetSMFBackVertex(std::uint32_t first, std::uint32_t second);
    void SetSMFBackEdge(std::uint32_t first, std::uint32_t second);
    void SetSMFStartVertex(std::uint32_t first, std::uint32_t second);
    void SetSMFStartEdge(std::uint32_t first, std::uint32_t second);
    void SetSMFEndVertex(std::uint32_t first, std::uint32_t second);
    void SetSMFEndEdge(std::uint32_t first, std::uint32_t second);
    void SetSMFNearVertex(std::uint32_t first, std::uint32_t second);
    void SetSMFNearEdge(std::uint32_t first, std::uint32_t second);
    void SetSMFFarVertex(std::uint32_t first, std::uint32_t second);
    void SetSMFFarEdge(std::uint32_t first, std::uint32_t second);
    // Keeps the flags already set and adds the sheet-metal face bits.
    void SetSMFFaceTag(std::uint32_t first, std::uint32_t second);

    // Bit setters: OR their bits into the flags, numbers untouched.
    void SetVertex() { m_flags |= c_vertex; }
    void SetEdge() { m_flags |= c_edge; }
    void SetFace() { m_flags |= c_face; }
    void SetLateral() { m_flags |= c_lateral; }
    void SetLeft() { m_flags |= c_left; }
    void SetRight() { m_flags |= c_right; }
    void SetFromVertex() { m_flags |= c_fromVertex; }
    void SetSecondSweepForMidplane() { m_flags |= c_secondSweepForMidplane; }
    void SetStartEndExtentProfileEdgeBit() { m_flags |= c_startEndExtentProfileEdge; }
    void SetExtensionEdgeVertex() { m_flags |= c_extensionEdgeVertex; }
    void SetOffsetEdgeVertex() { m_flags |= c_offsetEdgeVertex; }
    void SetCloseEdgeVertex() { m_flags |= c_closeEdgeVertex; }
    void SetTopShape() { m_flags |= c_topShape; }
    void SetComponent1() { m_flags |= c_component1; }
    void SetComponent2() { m_flags |= c_component2; }
    void SetTrimmedBySolid() { m_flags |= c_trimmedBySolid; }
    void SetIntersectionGraph() { m_flags |= c_intersectionGraph; }
    void SetTrimmedByAxis() { m_flags |= c_trimmedByAxis; }
    void SetFacingStartPoint() { m_flags |= c_facingStartPoint; }
    void SetFacingEndPoint() { m_flags |= c_facingEndPoint; }
    void SetSMFNear() { m_flags |= c_sheetMetal | c_smfNear; }
    void SetSMFFar() { m_flags |= c_sheetMetal | c_smfFar; }
    void SetSMFBend() { m_flags |= c_sheetMetal | c_smfBend; }
    void SetSMFCorner() { m_flags |= c_sheetMetal | c_smfCorner; }
    void SetSMFCornerRelief() { m_flags |= c_sheetMetal | c_smfCornerRelief; }
    void SetPropagatedBit(std::uint32_t bits) { m_flags |= bits; }

    bool IsVertexTag() const { return Has(c_vertex); }
    bool IsEdgeTag() const { return Has(c_edge); }
    bool IsFaceTag() const { return Has(c_face); }
    bool IsBack() const { return Has(c_back); }
    bool IsLateral() const { return Has(c_lateral); }
    bool IsLeft() const { return Has(c_left); }
    bool IsRight() const { return Has(c_right); }
    bool IsPrimitive() const { return Has(c_primitive); }
    bool IsLoftTag() const { return Has(c_loft); }
    bool IsFromVertex() const { return Has(c_fromVertex); }
    bool IsFaceOnStartPlane() const { return Has(c_faceOnStartPlane); }
    bool IsFaceOnTermPlane() const { return Has(c_faceOnTermPlane); }
    bool IsSecondSweepForMidplane() const { return Has(c_secondSweepForMidplane); }
    bool IsExtensionEdgeVertex() const { return Has(c_extensionEdgeVertex); }
    bool IsOffsetEdgeVertex() const { return Has(c_offsetEdgeVertex); }
    bool IsClosingEdgeVertex() const { return Has(c_closeEdgeVertex); }
    bool IsTopShape() const { return Has(c_topShape); }
    bool IsComponent1() const { return Has(c_component1); }
    bool IsComponent2() const { return Has(c_component2); }
    bool IsTrimmedBySolid() const { return Has(c_trimmedBySolid); }
    bool IsIntersectionGraph() const { return Has(c_intersectionGraph); }
    bool IsTrimmedByAxis() const { return Has(c_trimmedByAxis); }
    bool IsFacingStartPoint() const { return Has(c_facingStartPoint); }
    bool IsFacingEndPoint() const { return Has(c_facingEndPoint); }
    bool IsClosedPeriodic() const { return Has(c_closedPeriodic); }
    bool IsSketchInstance() const { return Has(c_sketchInstance); }
    bool IsSMFFront() const { return Has(c_sheetMetal | c_smfFront); }
    bool IsSMFBack() const { return Has(c_sheetMetal | c_smfBack); }
    bool IsSMFStart() const { return Has(c_sheetMetal | c_smfStart); }
    bool IsSMFEnd() const { return Has(c_sheetMetal | c_smfEnd); }
    bool IsSMFNear() const { return Has(c_sheetMetal | c_smfNear); }
    bool IsSMFFar() const { return Has(c_sheetMetal | c_smfFar); }
    bool IsSMFBend() const { return Has(c_sheetMetal | c_smfBend); }
    bool IsSMFCorner() const { return Has(c_sheetMetal | c_smfCorner); }
    bool IsSMFCornerRelief() const { return Has(c_sheetMetal | c_smfCornerRelief); }

    // Which of two tags a merged entity keeps.
    KRVTQxMergeSelector::ESelection Select(const KRVTQxGenTag& other, KRVTQxMergeSelector::EScheme scheme) const;

    // Whether two tags name the same entity apart from how it was trimmed:
    // both carry the same trim bit (solid, else axis), and the rest of the
    // flags agree except for the facing bits, which must not contradict.
    static bool MatchGenTagsContaingingTrimFlags(const KRVTQxGenTag& a, const KRVTQxGenTag& b);

    // The extra datum of a generated name in the quick-lookup table: the
    // wrapping sum of the two numbers.
    std::int32_t GetAdditionalDataForQuickLookupIndex() const;

    // The process-wide plane-termination merge switch (initially off).
    static void SetPTMergeHandler();
    static void ResetPTMergeHandler();
    static bool IsPlaneTermination();

private:
    bool Has(std::uint32_t bits) const { return (m_flags & bits) == bits; }
    void Set(std::uint32_t profile, std::uint32_t path, std::uint32_t flags);
    void Set16(std::uint32_t profile, std::uint32_t path, std::uint32_t flags);

    std::uint32_t m_profile = 0;
    std::uint32_t m_path = 0;
    std::uint32_t m_flags = 0;
};

// The process-wide 16-bit numbering mode: on while more GenTag16() than
// GenTag32() calls have been made. Regions nest.
class KRVTQxGenTag16Control {
public:
    static void GenTag16();
    static void GenTag32();
    static bool IsGenTag16();
    static std::uint32_t NodeIdToGenTagNumber(const std::uint32_t& id);
};

// The older form with 16-bit numbers.
class KRVTQxOldGenTag {
public:
    KRVTQxOldGenTag() = default;
    KRVTQxOldGenTag(std::uint16_t profile, std::uint16_t path, std::uint32_t flags)
        : m_profile(profile), m_path(path), m_flags(flags) {}

    KRVTQxGenTag Get32BitGenTag() const;

private:
    std::uint16_t m_profile = 0;
    std::uint16_t m_path = 0;
    std::uint32_t m_flags = 0;
};

// Which use of a coedge made an entity; the bits of
// KRVTQxGenTag::KRVGenTagDisambiguationFlags.
class KRVTQxGenTagDisambiguationData {
public:
    explicit KRVTQxGenTagDisambiguationData(std::uint32_t flags) : m_flags(flags) {}

    std::uint32_t GetDisAmbiguationFlags() const { return m_flags; }
    bool IsForwardUseCoedge() const { return (m_flags & KRVTQxGenTag::eForwardUseCoedge) != 0; }
    bool IsReverseUseCoedge() const { return (m_flags & KRVTQxGenTag::eReverseUseCoedge) != 0; }

private:
    std::uint32_t m_flags;
};
