#pragma once

#include <cstdint>
#include <vector>

#include "attributes/MasterVornAttrib.h"
#include "attributes/SheetMetalNameTag.h"
#include "name/EmbeddedName.h"
#include "name/ProgenitorCorner.h"

struct TQxCornerTagFields {
    KRVTQxEmbeddedNameVec m_names;
    std::uint32_t m_type = 0;
    static constexpr std::uint32_t c_digestCode = 6;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void save_fields() const;
    void restore_fields(int version);
    // The name lists equal up to rotation; the type takes no part.
    bool operator==(const TQxCornerTagFields& o) const;
    // The type and the number of names, not the names.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// Whether `b` is `a` read cyclically from the first place of b's first name in `a`.
// Two empty lists are not equal; with repeated names only the first place is tried.
bool TQxNamesEqualUpToRotation(const std::vector<KRVTQxEmbeddedName>& a, const std::vector<KRVTQxEmbeddedName>& b);

// "TQx_Corner_face_tag": a new face of a corner between flanges, named by its moat
// progenitors.
class TQxCornerTagAttrib
    : public TQxSheetMetalNameTag<TQxCornerTagAttrib, KRVTQ::eCornerTagAttrib, TQxNameCopyVariant::eAllButVertex,
                                  TQxCornerTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Corner_face_tag";

    TQxCornerTagAttrib() = default;
    TQxCornerTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t type,
                       const KRVTQxEmbeddedNameVec& names);

    std::uint32_t GetType() const { return fields().m_type; }
    const KRVTQxEmbeddedNameVec& GetNames() const { return fields().m_names; }
};

struct TQxCornerSculptTagFields {
    KRVTQxCornerProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 5;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxCornerSculptTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t Select(const TQxCornerSculptTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_Corner_Sculpt_tag": a face of a sculpted corner.
class TQxCornerSculptTagAttrib
    : public TQxProgenitorIdNameTag<TQxCornerSculptTagAttrib, KRVTQ::eCornerSculptTagAttrib,
                                    TQxNameCopyVariant::eSameKind, TQxCornerSculptTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Corner_Sculpt_tag";

    TQxCornerSculptTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;

    // Both sides are of one kind, and a face, bend face, edge or vertex.
    bool IsTrackingTwoEntitiesOfSameType() const;

    // Onto an unnamed face the tag moves when its owner goes; otherwise the name-tag policy.
    void merge_owner(ENTITY* other, bool ownerDeleted) override;

    // Registers the type and answers the merge policy's tracking question.
    static void register_type(restore_def*& parentTable);
};

struct TQxCornerSculptFields {
    ENTITY* m_first = nullptr;
    ENTITY* m_second = nullptr;
    // The pointers are never written; a restored marker has none.
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

// "TQx_Corner_Sculpt_Attrib", level 3: the two progenitor entities of a corner, kept on
// its sweep path wire while the corner is made. Owns neither entity.
class TQxCornerSculptAttrib : public TQxAttribLevel<TQxCornerSculptAttrib, ATTRIB_TQx, 3, TQxCornerSculptFields> {
public:
    static constexpr const char* c_typeName = "TQx_Corner_Sculpt_Attrib";

    TQxCornerSculptAttrib() = default;
    TQxCornerSculptAttrib(ENTITY* owner, ENTITY* firstProgenitor, ENTITY* secondProgenitor);

    ENTITY* GetFirstProgenitor() const { return fields().m_first; }
    ENTITY* GetSecondProgenitor() const { return fields().m_second; }

    // A new piece of the wire gets a marker unless it has one.
    void split_owner(ENTITY* piece) override;
    // Followed only onto a copy that is a generated-name tag without a marker.
    void copy_owner(ENTITY* copy) override;
    void merge_owner(ENTITY*, bool) override {}
};
