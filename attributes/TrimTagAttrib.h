#pragma once

#include <cstdint>
#include <vector>

#include "attributes/SplitFamilyTag.h"
#include "name/ProgenitorTrim.h"

struct TQxTrimTagFields {
    KRVTQxEmbeddedName m_blankName;
    std::vector<KRVTQxTrimProgenitorId> m_ids;
    static constexpr std::uint32_t c_digestCode = 39;
    // Nested names take no part in the digest either.
    static constexpr bool c_digestNestedNames = false;
    void save_fields() const;
    void restore_fields(int version);
    // The ids compare exactly, parameters included.
    bool operator==(const TQxTrimTagFields& o) const { return m_blankName == o.m_blankName && m_ids == o.m_ids; }
    // Parameters are left out.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const { return m_blankName.NameCookie(); }
    // The smaller blank name; equal names cannot decide.
    std::uint32_t Select(const TQxTrimTagFields& other) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_Trim_Tag": a new edge or vertex of a trim or an instance slice, named by the blank
// entity that was cut and the tool entities that meet there.
class TQxTrimTagAttrib : public TQxSplitFamilyTag<TQxTrimTagAttrib, KRVTQ::eTrimTagAttrib,
                                                  TQxNameCopyVariant::eVertexOnly, TQxTrimTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Trim_Tag";

    TQxTrimTagAttrib() = default;
    TQxTrimTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& blankName,
                     const std::vector<KRVTQxTrimProgenitorId>& ids);

    const KRVTQxEmbeddedName& GetBlankName() const { return fields().m_blankName; }
    std::vector<KRVTQxTrimProgenitorId> GetTrimProgenitorIdVect() const { return fields().m_ids; }
    const std::vector<KRVTQxTrimProgenitorId>& TrimProgenitorIds() const { return fields().m_ids; }

    // A strict weak order over trim tags (the comparator of ordered sets of them): blank
    // name, id count, then the ids pairwise by generated tag, progenitor name and entity
    // type. False against anything but a trim tag.
    bool Less(TQxNameTagAttrib* other) override;
};
