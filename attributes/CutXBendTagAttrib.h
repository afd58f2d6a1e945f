/*
 * Defines the name tags for the capping and rim faces of a cut across a bend. Each tag class takes
 * its behaviour from a shared template and supplies a field struct that holds one progenitor id.
 * The struct answers the template's needs, such as equality, digest, selection and progenitor
 * data, mostly by passing the question on to that id.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "attributes/SheetMetalNameTag.h"
#include "name/ProgenitorCutXBend.h"

struct TQxCutXBendCappingFaceTagFields {
    KRVTQxCutXBendCappingFaceProgId m_id;
    // The tag field structs each have a code of their own: 5 and 6 for corners, 7 and 8 here, 10
    // and 11 for embosses. A new kind needs an unused one.
    static constexpr std::uint32_t c_digestCode = 8;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxCutXBendCappingFaceTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        // Two words, the capping type and the name's cookie, so a bottom and a top face with the
        // same face name still give different words.
        words.insert(words.end(), {std::uint32_t(m_id.GetCappingType()), m_id.GetFaceName().NameCookie()});
    }
    std::uint32_t QLTExtraData() const { return m_id.ProgenitorId(); }
    std::uint32_t Select(const TQxCutXBendCappingFaceTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        // Allocates a new object on each call and returns it as a plain pointer; the fields keep
        // no reference to it.
        return new KRVTQxCutXBendCappingFaceProgenitorData(id, m_id);
    }
};

// "TQx_CutXBendBottomFaceTag": a capping face (bottom 1, top 2) of a cut across a bend.
class TQxCutXBendCappingFaceTagAttrib
    : public TQxProgenitorIdNameTag<TQxCutXBendCappingFaceTagAttrib, KRVTQ::eCutXBendCappingFaceTagAttrib,
                                    TQxNameCopyVariant::eSameKind, TQxCutXBendCappingFaceTagFields> {
public:
    // The string mentions only the bottom, yet the class serves the top face as well. The capping
    // type inside the id tells them apart.
    static constexpr const char* c_typeName = "TQx_CutXBendBottomFaceTag";

    TQxCutXBendCappingFaceTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;
};

struct TQxCutXBendRimFaceTagFields {
    KRVTQxCutXBendRimFaceProgId m_id;
    static constexpr std::uint32_t c_digestCode = 7;
    void save_fields() const;
    void restore_fields(int version);
    // Parameters within the shared tolerance are equal.
    bool operator==(const TQxCutXBendRimFaceTagFields& o) const { return m_id == o.m_id; }
    // The flag, the profile tag, the wrapper name, then count and order of each
    // position; the parameters are not digested.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    // The profile number alone, so rims of one profile entity that differ only in their positions
    // share this value. Equality has to separate them.
    std::uint32_t QLTExtraData() const { return m_id.ProfileTag().GetProfileNumber(); }
    std::uint32_t Select(const TQxCutXBendRimFaceTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxCutXBendRimFaceProgenitorData(id, m_id);
    }
};

// "TQx_CutXBendRimFaceTag": a rim face of a cut across a bend.
class TQxCutXBendRimFaceTagAttrib
    : public TQxProgenitorIdNameTag<TQxCutXBendRimFaceTagAttrib, KRVTQ::eCutXBendRimFaceTagAttrib,
                                    TQxNameCopyVariant::eSameKind, TQxCutXBendRimFaceTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_CutXBendRimFaceTag";

    TQxCutXBendRimFaceTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;
};
