#pragma once

#include <cstdint>
#include <vector>

#include "attributes/SheetMetalNameTag.h"
#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/ProgenitorFlange.h"

struct TQxFlangeTagFields {
    KRVTQxFlangeProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 16;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxFlangeTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t Select(const TQxFlangeTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_flange_tag": a face of a sheet-metal flange. Its quick-lookup datum is the
// default, so a new gen tag moves no entry.
class TQxFlangeTagAttrib
    : public TQxProgenitorIdNameTag<TQxFlangeTagAttrib, KRVTQ::eFlangeTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                    TQxFlangeTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_flange_tag";

    TQxFlangeTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;

    void SetProgenitorGenTag(const KRVTQxGenTag& tag);
    // The flange's far face (near/far cap type 2).
    bool IsFarFace() const { return GetProgenitor().GetNearFarCapType() == KRVTQxFlangeProgenitorId::eFarCap; }

    // Registers the type and answers the merge policy's far-face question.
    static void register_type(restore_def*& parentTable);
};

struct TQxFoldTagFields {
    std::uint32_t m_foldNodeId = 0;
    KRVTQxEmbeddedNameVec m_names;
    static constexpr std::uint32_t c_digestCode = 17;
    void save_fields() const;
    void restore_fields(int version);
    // The name lists take no part in equality or the digest.
    bool operator==(const TQxFoldTagFields& o) const { return m_foldNodeId == o.m_foldNodeId; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(m_foldNodeId); }
    std::uint32_t QLTExtraData() const { return m_foldNodeId; }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_fold_face_tag": a face of a fold, by the fold's node id and a list of names
// the application fills.
class TQxFoldTagAttrib : public TQxSheetMetalNameTag<TQxFoldTagAttrib, KRVTQ::eFoldTagAttrib,
                                                     TQxNameCopyVariant::eFaceOnly, TQxFoldTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_fold_face_tag";

    TQxFoldTagAttrib() = default;
    TQxFoldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::uint32_t& foldNodeId);

    std::uint32_t GetFoldNodeId() const { return fields().m_foldNodeId; }
    const KRVTQxEmbeddedNameVec& GetNames() const { return fields().m_names; }
    // Appended as given, a repeat too.
    void AddName(const KRVTQxEmbeddedName& name);

    // Equality leaves the name lists out; for undo a new name is still a change.
    bool bulletin_no_change_vf(const ENTITY* before) const override;

    // No selection: a fold tag whose owner goes moves to the other face, which may then
    // carry two.
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};

// The stored fold node id, a real: finite values truncate toward zero to 64 bits and
// keep the low 32; anything outside the 64-bit range reads as 0.
std::uint32_t TQxFoldNodeIdFromReal(double stored);
