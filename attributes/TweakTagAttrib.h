/*
 * Declares the tags that name faces changed by tapers, tweaks, vents and orientation reversal. The
 * tag classes take their behaviour from shared base templates; a fields struct passed to the
 * template supplies storage, comparison, digest words and the progenitor data for a feature
 * identifier. The classes themselves add little more than constructors and getters over fields(),
 * and the one setter goes through Modify. The two reblend tags add no fields and rest on the
 * id-only base.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "attributes/FaceModNameTag.h"
#include "name/ProgenitorTaperTweak.h"

// The face name says which face was tweaked and the id what the taper held fixed. A new field has
// to be considered in save, restore, both comparisons and the digest, as each of them lists its
// values by hand.
struct TQxTweakTagFields {
    KRVTQxEmbeddedName m_faceName;
    KRVTQxTweakProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 40;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eComparedNoUpTo;
    static constexpr bool c_digestNestedNames = false;
    void save_fields() const;
    void restore_fields(int version);
    // The id's own equality leaves out the edge version; the digest has it.
    bool operator==(const TQxTweakTagFields& o) const { return m_faceName == o.m_faceName && m_id == o.m_id; }
    // Stricter than operator==. Two tags with the same face name and id but edge versions 1 and 2
    // are equal by operator==, yet Same answers false and the fourth of their digest words
    // differs.
    bool Same(const TQxTweakTagFields& o) const {
        return *this == o && m_id.GetEdgeVersion() == o.m_id.GetEdgeVersion();
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    // Depends on the face name alone, so tags of one face with different fixed references share
    // this value; it can narrow a search but not prove two tags equal.
    std::uint32_t QLTExtraData() const { return m_faceName.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        // Allocated anew on each call, and no pointer to it is kept here.
        return new KRVTQxTweakProgenitorData(id, m_faceName, m_id);
    }
};

// "TQx_tweak_face_tag": a tapered face, its own name and the fixed reference of the taper.
class TQxTweakTagAttrib
    : public TQxFaceModNameTag<TQxTweakTagAttrib, KRVTQ::eTweakTagAttrib, TQxNameCopyVariant::eFaceOnly,
                               TQxTweakTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_tweak_face_tag";

    TQxTweakTagAttrib() = default;
    TQxTweakTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                      const KRVTQxTweakProgenitorId& fixed);

    // This getter and the next return references into the attribute's own fields, so a caller that
    // needs the value after the attribute changes or goes must copy it.
    const KRVTQxEmbeddedName& GetFaceName() const { return fields().m_faceName; }
    const KRVTQxTweakProgenitorId& GetProgenitor() const { return fields().m_id; }
};

// The index is what separates the faces made from one source face: with the same face name,
// indices 0 and 1 give two unequal tags.
struct TQxShadowTaperTagFields {
    KRVTQxEmbeddedName m_faceName;
    std::uint32_t m_index = 0;
    static constexpr std::uint32_t c_digestCode = 34;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxShadowTaperTagFields& o) const {
        // Compares the same two values that go into the digest, so no field counts in one and not
        // in the other.
        return m_faceName == o.m_faceName && m_index == o.m_index;
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        TQxAppendWords(words, {m_faceName.NameCookie(), m_index});
    }
    // The index is left out, so the shadow faces of one face all answer the same value here and
    // have to be told apart by operator== or the digest.
    std::uint32_t QLTExtraData() const { return m_faceName.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxShadowTaperProgenitorData(id, m_faceName, m_index);
    }
};

// "TQx_shadow_taper_face_tag": a face a shadow taper made from a face, and its place among
// that face's shadow faces.
class TQxShadowTaperTagAttrib
    : public TQxFaceModNameTag<TQxShadowTaperTagAttrib, KRVTQ::eShadowTaperTagAttrib, TQxNameCopyVariant::eFaceOnly,
                               TQxShadowTaperTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_shadow_taper_face_tag";

    TQxShadowTaperTagAttrib() = default;
    TQxShadowTaperTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                            std::uint32_t index);

    const KRVTQxEmbeddedName& GetFaceName() const { return fields().m_faceName; }
    std::uint32_t GetIndex() const { return fields().m_index; }
};

using TQxVentTagFields = TQxOneNameFields<41, KRVTQxVentProgenitorData>;

// "TQx_vent_face_tag": a vent face and the edge it comes from.
class TQxVentTagAttrib : public TQxFaceModNameTag<TQxVentTagAttrib, KRVTQ::eVentTagAttrib,
                                                  TQxNameCopyVariant::eFaceOnly, TQxVentTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_vent_face_tag";

    TQxVentTagAttrib() = default;
    TQxVentTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& edgeName);

    // Returns a copy, unlike the face-name getters of the tweak and shadow-taper tags, so the
    // result does not depend on the attribute's lifetime.
    KRVTQxEmbeddedName GetEdgeName() const { return fields().m_name; }
};

// Holds a single flag and no name, so two of these fields are equal whenever their flags agree,
// whichever faces carry them.
struct TQxReversedFaceTagFields {
    bool m_reversed = false;
    static constexpr std::uint32_t c_digestCode = 33;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
    static constexpr bool c_digestNestedNames = false;
    // Stored models hold the flag inverted, and restore reads it back without inverting:
    // a stored tag comes back with the other flag. Both sides are kept as they are.
    void save_fields() const { write_int(m_reversed ? 0 : 1); }
    void restore_fields(int) { m_reversed = read_int() != 0; }
    bool operator==(const TQxReversedFaceTagFields& o) const { return m_reversed == o.m_reversed; }
    // The digest takes the flag as held in memory, not its stored form: true gives the word 1 here
    // while save_fields writes 0 for it.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(m_reversed ? 1 : 0); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxReversedFaceProgenitorData(id, m_reversed);
    }
};

// "TQx_reversed_face_tag": a face whose orientation the operation reversed.
class TQxReversedFaceTagAttrib
    : public TQxFaceModNameTag<TQxReversedFaceTagAttrib, KRVTQ::eReversedFaceTagAttrib, TQxNameCopyVariant::eFaceOnly,
                               TQxReversedFaceTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_reversed_face_tag";

    TQxReversedFaceTagAttrib() = default;
    TQxReversedFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, bool reversed);

    bool IsReversed() const { return fields().m_reversed; }
    // Modify records the change for undo before the flag is set; the constructor can use
    // InitFields because the tag is still new.
    void SetReversed(bool reversed) { Modify([reversed](auto& f) { f.m_reversed = reversed; }); }
};

// "TQx_taper_reblend_tag": a face a taper with reblend made or changed.
class TQxTaperReblendTagAttrib : public TQxIdOnlyFaceTag<TQxTaperReblendTagAttrib, KRVTQ::eTaperReblendTagAttrib, 45,
                                                         KRVTQxTaperReblendProgenitorData> {
public:
    // Constructors are inherited unchanged; this tag differs from the tweak-reblend tag only in
    // its type name and template arguments.
    static constexpr const char* c_typeName = "TQx_taper_reblend_tag";
    using TQxIdOnlyFaceTag::TQxIdOnlyFaceTag;
};

// "TQx_tweak_reblend_tag": a face a tweak with reblend made or changed.
class TQxTweakReblendTagAttrib : public TQxIdOnlyFaceTag<TQxTweakReblendTagAttrib, KRVTQ::eTweakReblendTagAttrib, 30,
                                                         KRVTQxTweakReblendProgenitorData> {
public:
    static constexpr const char* c_typeName = "TQx_tweak_reblend_tag";
    using TQxIdOnlyFaceTag::TQxIdOnlyFaceTag;
};
