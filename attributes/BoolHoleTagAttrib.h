#pragma once

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "attributes/MasterVornAttrib.h"
#include "name/GenTag.h"
#include "name/HoleTag.h"
#include "name/ProgenitorGenerative.h"

struct TQxExtBoolTagFields {
    KRVTQxGenTag m_toolTag;
    KRVTQxExtBoolProgenitorId m_blankId;
    static constexpr std::uint32_t c_digestCode = 13;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxExtBoolTagFields& o) const { return m_toolTag == o.m_toolTag && m_blankId == o.m_blankId; }
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const { return m_blankId.ProgenitorId(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_Ext_Bool_Tag": an entity of an extruded or revolved boolean, by the tool's
// generated tag and the blank entity it came from.
class TQxExtBoolTagAttrib : public TQxFeatureNameTag<TQxExtBoolTagAttrib, KRVTQ::eExtBoolTagAttrib,
                                                  TQxNameCopyVariant::eSameKind, TQxExtBoolTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Ext_Bool_Tag";

    TQxExtBoolTagAttrib() = default;
    TQxExtBoolTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& toolTag,
                        const KRVTQxExtBoolProgenitorId& blankId);

    const KRVTQxGenTag& GetToolGenTag() const { return fields().m_toolTag; }
    const KRVTQxExtBoolProgenitorId& GetBlankProgenitorId() const { return fields().m_blankId; }

    // The new piece gets the name alone; a copy takes the nested names too.
    void split_owner(ENTITY* piece) override;
};

struct TQxHoleTagFields {
    KRVTQxHoleTag m_holeTag;
    static constexpr std::uint32_t c_digestCode = 24;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxHoleTagFields& o) const { return m_holeTag == o.m_holeTag; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const { return m_holeTag.GetCenterPointNumber(); }
    std::uint32_t Select(const TQxHoleTagFields& other) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_Hole_Brep_tag": a face, edge or vertex of a hole by its role and the hole's
// centre point.
class TQxHoleTagAttrib : public TQxFeatureNameTag<TQxHoleTagAttrib, KRVTQ::eHoleTagAttrib,
                                                  TQxNameCopyVariant::eSameKind, TQxHoleTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Hole_Brep_tag";

    TQxHoleTagAttrib() = default;
    TQxHoleTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxHoleTag& holeTag);

    const KRVTQxHoleTag& GetHoleTag() const { return fields().m_holeTag; }
    // The number is the quick-lookup datum: records for undo and re-keys the entry.
    void SetCenterPointNumber(std::uint32_t number);
};

struct TQxPunchToolFields {
    KRVTQxHoleTag m_holeTag;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_Punchtool_Brep_tag", level 3: the hole tag a punch tool's face stands for, read back
// by the hole builders. Not a name: never in the quick-lookup table.
class TQxPunchToolAttrib : public TQxAttribLevel<TQxPunchToolAttrib, ATTRIB_TQx, 3, TQxPunchToolFields> {
public:
    static constexpr const char* c_typeName = "TQx_Punchtool_Brep_tag";

    TQxPunchToolAttrib() = default;
    TQxPunchToolAttrib(ENTITY* owner, const KRVTQxHoleTag& holeTag) : TQxAttribLevel(owner) {
        InitFields().m_holeTag = holeTag;
    }

    const KRVTQxHoleTag& GetHoleTag() const { return fields().m_holeTag; }

    // Both pieces of a split, and a copy, stand for the same hole.
    void split_owner(ENTITY* piece) override { MarkAlso(piece); }
    void copy_owner(ENTITY* copy) override { MarkAlso(copy); }
    void replace_owner(ENTITY*) override {}

private:
    void MarkAlso(ENTITY* entity) const;
};
