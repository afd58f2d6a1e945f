#pragma once

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/ForeignTag.h"
#include "name/GUID.h"
#include "name/ProgenitorImport.h"

struct TQxImportOvrinTagFields {
    KRVTQxImportOvrinProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 25;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxImportOvrinTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    // The GUID's first word.
    std::uint32_t QLTExtraData() const;
    std::uint32_t Select(const TQxImportOvrinTagFields& other) const { return m_id.Select(other.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_import_ovrin_tag": a face of an imported body, by the GUID and place the import's
// own data gave it.
class TQxImportOvrinTagAttrib : public TQxFeatureNameTag<TQxImportOvrinTagAttrib, KRVTQ::eImportOvrinTagAttrib,
                                                         TQxNameCopyVariant::eFaceOnly, TQxImportOvrinTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_import_ovrin_tag";

    // A new random GUID, sequence (0, 0), tie index 0.
    TQxImportOvrinTagAttrib() = default;
    TQxImportOvrinTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxImportOvrinProgenitorId& progId);

    const KRVTQxImportOvrinProgenitorId& GetProgenitorId() const { return fields().m_id; }
    // Both record for undo; a new GUID re-keys the entry (its first word is the datum).
    void SetFlag(std::uint32_t tieIndex);
    void SetUUID(const KRVTQxGUID& guid);
};

struct TQxForeignTagFields {
    KRVTQxForeignTag m_tag;
    static constexpr std::uint32_t c_digestCode = 18;
    void save_fields() const { KRVTQxForeignTag::WriteForeignTag(m_tag); }
    void restore_fields(int /*version*/) { KRVTQxForeignTag::ReadForeignTag(m_tag); }
    bool operator==(const TQxForeignTagFields& o) const { return m_tag == o.m_tag; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(QLTExtraData()); }
    std::uint32_t QLTExtraData() const { return static_cast<std::uint32_t>(m_tag.GetHash()); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_Foreign_Brep_tag": an entity of a body from outside the feature model, by the
// application's key for it.
class TQxForeignTagAttrib : public TQxFeatureNameTag<TQxForeignTagAttrib, KRVTQ::eForeignTagAttrib,
                                                     TQxNameCopyVariant::eSameKind, TQxForeignTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Foreign_Brep_tag";

    // No key and a new random digest.
    TQxForeignTagAttrib() = default;
    TQxForeignTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxForeignTag& tag);

    const KRVTQxForeignTag& GetForeignTag() const { return fields().m_tag; }
};
