#pragma once

// What the faces, edges and vertices made by a thicken or offset, a mid-surface
// or a shell came from.

#include <cstdint>

#include "name/EmbeddedName.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorData.h"

// The payload the thicken and mid-surface records share: the input entity, further
// input names, the offset distance, a flag word and the place of a rim face among
// the pieces it was broken into. The two records differ only in the names of two
// getters; they stay distinct classes so that one cannot stand for the other.
class TQxOffsetProgenitorData : public KRVTQxTagProgenitorData {
public:
    enum : std::uint32_t {
        c_offset = 0x2,
        c_localOperation = 0x4,
        c_face = 0x8,
        c_edge = 0x10,
        c_vertex = 0x20,
        c_vertexGeneratedFace = 0x40
    };

    const KRVTQxEmbeddedName& GetName() const { return m_name; }
    double GetOffset() const { return m_offset; }
    const KRVTQxOrderCountData& GetRimFaceBreakUpData() const { return m_rimFaceBreakUp; }

    // True when any bit of `mask` is set.
    bool IsFlagOn(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    bool IsOffset() const { return IsFlagOn(c_offset); }
    bool GetLocalOperationModifier() const { return IsFlagOn(c_localOperation); }
    bool IsFace() const { return IsFlagOn(c_face); }
    bool IsEdge() const { return IsFlagOn(c_edge); }
    bool IsVertex() const { return IsFlagOn(c_vertex); }
    bool IsVertexGeneratedFace() const { return IsFlagOn(c_vertexGeneratedFace); }

protected:
    TQxOffsetProgenitorData(const KRVTQxFeatureIdentifier& featureId, const KRVTQxEmbeddedName& name,
                            const KRVTQxEmbeddedNameVec& names, double offset, std::uint32_t flags,
                            const KRVTQxOrderCountData& rimFaceBreakUp)
        : KRVTQxTagProgenitorData(featureId), m_name(name), m_names(names), m_offset(offset), m_flags(flags),
          m_rimFaceBreakUp(rimFaceBreakUp) {}

    const KRVTQxEmbeddedNameVec& Names() const { return m_names; }
    std::uint32_t Flags() const { return m_flags; }

private:
    KRVTQxEmbeddedName m_name;
    KRVTQxEmbeddedNameVec m_names;
    double m_offset;
    std::uint32_t m_flags;
    KRVTQxOrderCountData m_rimFaceBreakUp;
};

// Holds a name vector: delete it as this class.
class KRVTQxThickenProgenitorData : public TQxOffsetProgenitorData {
public:
    KRVTQxThickenProgenitorData(const KRVTQxFeatureIdentifier& featureId, const KRVTQxEmbeddedName& name,
                                const KRVTQxEmbeddedNameVec& moatProgenitors, double offset, std::uint32_t flags,
                                KRVTQxOrderCountData rimFaceBreakUp)
        : TQxOffsetProgenitorData(featureId, name, moatProgenitors, offset, flags, rimFaceBreakUp) {}

    const KRVTQxEmbeddedNameVec& GetMoatProgenitors() const { return Names(); }
    std::uint32_t GetThickenFlags() const { return Flags(); }
};

// Holds a name vector: delete it as this class.
class KRVTQxMidSurfaceProgenitorData : public TQxOffsetProgenitorData {
public:
    KRVTQxMidSurfaceProgenitorData(const KRVTQxFeatureIdentifier& featureId, const KRVTQxEmbeddedName& name,
                                   const KRVTQxEmbeddedNameVec& progenitorNames, double offset, std::uint32_t flags,
                                   KRVTQxOrderCountData rimFaceBreakUp)
        : TQxOffsetProgenitorData(featureId, name, progenitorNames, offset, flags, rimFaceBreakUp) {}

    const KRVTQxEmbeddedNameVec& GetProgenitorNames() const { return Names(); }
    std::uint32_t GetMidSurfaceFlags() const { return Flags(); }
};

// A shell face: the face it comes from, its flags, its thickness and whether a
// local operation made it.
class KRVTQxShellProgenitorData : public KRVTQxTagProgenitorData {
public:
    enum : std::uint32_t { c_uniqueShellFace = 0x1, c_defaultThickness = 0x2 };

    KRVTQxShellProgenitorData(const KRVTQxFeatureIdentifier& featureId, const KRVTQxEmbeddedName& faceName,
                              const std::uint32_t& flags, const double& thickness, const bool& localOperation)
        : KRVTQxTagProgenitorData(featureId), m_faceName(faceName), m_flags(flags), m_thickness(thickness),
          m_localOperation(localOperation) {}

    const KRVTQxEmbeddedName& GetFaceName() const { return m_faceName; }
    const double& GetShellThickness() const { return m_thickness; }
    const bool& GetLocalOperationModifier() const { return m_localOperation; }
    std::uint32_t GetShellTagFlags() const { return m_flags; }
    bool IsUniqueShellFace() const { return (m_flags & c_uniqueShellFace) != 0; }
    bool IsDefaultThickness() const { return (m_flags & c_defaultThickness) != 0; }

private:
    KRVTQxEmbeddedName m_faceName;
    std::uint32_t m_flags;
    double m_thickness;
    bool m_localOperation;
};
