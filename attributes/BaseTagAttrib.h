/*
 * Ties a face to one number held in a small fields struct that the name-tag template wraps. The
 * same number is compared, put into the digest and returned as the extra datum, so all three
 * change together.
 */
#pragma once

#include <cstdint>

#include "attributes/NameTagAttrib.h"

struct TQxBaseTagFields {
    std::uint32_t m_baseNumber = 0;
    static constexpr std::uint32_t c_digestCode = 47;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxBaseTagFields& o) const { return m_baseNumber == o.m_baseNumber; }
    // The number goes in whole as a single word: 7 adds just 7.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(m_baseNumber); }
    std::uint32_t QLTExtraData() const { return m_baseNumber; }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_base_face_tag": a face named by the application with a number of its choice.
class TQxBaseTagAttrib : public TQxFeatureNameTag<TQxBaseTagAttrib, KRVTQ::eBaseTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                                  TQxBaseTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_base_face_tag";

    TQxBaseTagAttrib() = default;
    TQxBaseTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::uint32_t& number);

    std::uint32_t GetBaseNumber() const { return fields().m_baseNumber; }
};
