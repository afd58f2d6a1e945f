#pragma once

#include <cstdint>
#include <vector>

#include "attributes/FaceModNameTag.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorThicken.h"

// The payload the thicken and mid-surface tags share. The flag word holds the bits of
// TQxOffsetProgenitorData; Record is the progenitor-data class the tag makes.
template <std::uint32_t Code, class Record>
struct TQxOffsetTagFields {
    KRVTQxEmbeddedName m_name;
    KRVTQxEmbeddedNameVec m_names;
    double m_offset = 0.0;
    std::uint32_t m_flags = 0;
    KRVTQxOrderCountData m_rimFaceBreakUp;
    static constexpr std::uint32_t c_digestCode = Code;

    // The flag word the constructor builds: entity kinds 0, 1, 2 are face, edge, vertex.
    static std::uint32_t Flags(bool isOffset, bool localOperation, std::uint32_t entityKind, bool vertexGeneratedFace);

    void save_fields() const;
    void restore_fields(int version);
    // From this side: offsets within 5e-14, lists of one length whose every name of this
    // one occurs in the other; the rim-face break-up takes no part.
    bool Matches(const TQxOffsetTagFields& o) const;
    bool operator==(const TQxOffsetTagFields& o) const { return Matches(o) && o.Matches(*this); }
    bool Same(const TQxOffsetTagFields& o) const {
        return m_name == o.m_name && m_names == o.m_names && m_offset == o.m_offset && m_flags == o.m_flags &&
               m_rimFaceBreakUp == o.m_rimFaceBreakUp;
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        TQxAppendWords(words, {m_name.NameCookie(), m_flags, static_cast<std::uint32_t>(m_names.size())});
    }
    std::uint32_t QLTExtraData() const { return m_name.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new Record(id, m_name, m_names, m_offset, m_flags, m_rimFaceBreakUp);
    }
    // A duplicate is built from the constructor's arguments, so its flags are rebuilt from
    // them: a kind that was none of the three becomes a face.
    void AfterDuplicate();
};

// What the thicken and mid-surface tags share: the constructor that builds the flags and
// the all-but-vertex copy.
template <class Self, KRVTQ::ENameTagAttribType Kind, class Fields>
class TQxOffsetNameTag : public TQxFaceModNameTag<Self, Kind, TQxNameCopyVariant::eAllButVertex, Fields> {
    using Base = TQxFaceModNameTag<Self, Kind, TQxNameCopyVariant::eAllButVertex, Fields>;

public:
    TQxOffsetNameTag() = default;
    TQxOffsetNameTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& name,
                     const KRVTQxEmbeddedNameVec& names, double offset, bool isOffset, bool localOperation,
                     const KRVTQxOrderCountData& rimFaceBreakUp, std::uint32_t entityKind, bool vertexGeneratedFace)
        : Base(owner, id) {
        auto& f = this->InitFields();
        f.m_name = name;
        f.m_names = names;
        f.m_offset = offset;
        f.m_flags = Fields::Flags(isOffset, localOperation, entityKind, vertexGeneratedFace);
        f.m_rimFaceBreakUp = rimFaceBreakUp;
        this->RegisterNewName();
    }

    const KRVTQxEmbeddedName& GetName() const { return this->fields().m_name; }
    const KRVTQxEmbeddedNameVec& GetNames() const { return this->fields().m_names; }
    double GetOffset() const { return this->fields().m_offset; }
    std::uint32_t GetFlags() const { return this->fields().m_flags; }
    const KRVTQxOrderCountData& GetRimFaceBreakUp() const { return this->fields().m_rimFaceBreakUp; }
};

using TQxThickenTagFields = TQxOffsetTagFields<38, KRVTQxThickenProgenitorData>;
using TQxMidSurfaceTagFields = TQxOffsetTagFields<46, KRVTQxMidSurfaceProgenitorData>;

// "TQx_Thicken_face_tag": a face, edge or vertex made by a thicken or offset.
class TQxThickenTagAttrib : public TQxOffsetNameTag<TQxThickenTagAttrib, KRVTQ::eThickenTagAttrib, TQxThickenTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Thicken_face_tag";
    using TQxOffsetNameTag::TQxOffsetNameTag;

    void SetOffset(double offset) {
        Modify([offset](auto& f) { f.m_offset = offset; });
    }
};

// "TQx_MidSurface_face_tag": an entity made by a mid-surface.
class TQxMidSurfaceTagAttrib
    : public TQxOffsetNameTag<TQxMidSurfaceTagAttrib, KRVTQ::eMidSurfaceTagAttrib, TQxMidSurfaceTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_MidSurface_face_tag";
    using TQxOffsetNameTag::TQxOffsetNameTag;
};

struct TQxShellTagFields {
    KRVTQxEmbeddedName m_faceName;
    std::uint32_t m_flags = 0;
    double m_thickness = 0.0;
    bool m_localOperation = false;
    static constexpr std::uint32_t c_digestCode = 35;
    void save_fields() const;
    void restore_fields(int version);
    // Thicknesses at most the matching tolerance apart are equal.
    bool operator==(const TQxShellTagFields& o) const;
    bool Same(const TQxShellTagFields& o) const {
        return m_faceName == o.m_faceName && m_flags == o.m_flags && m_thickness == o.m_thickness &&
               m_localOperation == o.m_localOperation;
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        TQxAppendWords(words, {m_faceName.NameCookie(), m_flags, m_localOperation ? 1u : 0u});
    }
    std::uint32_t QLTExtraData() const { return m_faceName.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxShellProgenitorData(id, m_faceName, m_flags, m_thickness, m_localOperation);
    }
};

// "TQx_shell_face_tag": a face a shell made, the face it comes from, its flags and thickness.
class TQxShellTagAttrib : public TQxFaceModNameTag<TQxShellTagAttrib, KRVTQ::eShellTagAttrib,
                                                   TQxNameCopyVariant::eFaceOnly, TQxShellTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_shell_face_tag";

    TQxShellTagAttrib() = default;
    TQxShellTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                      std::uint32_t flags, double thickness, bool localOperation);

    const KRVTQxEmbeddedName& GetFaceName() const { return fields().m_faceName; }
    std::uint32_t GetFlags() const { return fields().m_flags; }
    double GetThickness() const { return fields().m_thickness; }
    bool GetLocalOperationModifier() const { return fields().m_localOperation; }

    void ClearUniqueFaceFlag() {
        Modify([](auto& f) { f.m_flags &= ~KRVTQxShellProgenitorData::c_uniqueShellFace; });
    }
};
