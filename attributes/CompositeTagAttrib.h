/*
 * Declares a name tag that is told apart, beyond its feature, by one embedded name. The fields
 * struct stores and compares that name and uses its cookie both as its digest word and as the
 * extra datum, while the attribute class builds the tag and gives the name back.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/EmbeddedName.h"

struct TQxCompositeFeatureTagFields {
    KRVTQxEmbeddedName m_entityName;
    static constexpr std::uint32_t c_digestCode = 4;
    void save_fields() const;
    void restore_fields(int version);
    // Compares the names by their own operator, not by cookie as the digest and the datum do.
    bool operator==(const TQxCompositeFeatureTagFields& o) const { return m_entityName == o.m_entityName; }
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(m_entityName.NameCookie()); }
    std::uint32_t QLTExtraData() const { return m_entityName.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_Composite_feature_tag": an entity a cross-part copy brought in, by the name the
// copy gave it.
class TQxCompositeFeatureTagAttrib
    : public TQxFeatureNameTag<TQxCompositeFeatureTagAttrib, KRVTQ::eCompositeFeatureTagAttrib,
                            TQxNameCopyVariant::eFaceOnly, TQxCompositeFeatureTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Composite_feature_tag";

    TQxCompositeFeatureTagAttrib() = default;
    TQxCompositeFeatureTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& entityName);

    const KRVTQxEmbeddedName& GetEntityName() const { return fields().m_entityName; }
};
