#pragma once

#include <cstdint>

#include "attributes/NameTagAttrib.h"

struct TQxBodySplitTagFields {
    std::uint32_t m_bodyId = 0;
    // The name-tag level's code: the body id takes no part in the digest.
    static constexpr std::uint32_t c_digestCode = 0;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxBodySplitTagFields& o) const { return m_bodyId == o.m_bodyId; }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
    // Nested names take no part; the limited comparison is not defined for this class.
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
};

// "TQx_body_split_tag": which of the bodies a body-splitting feature made the face ended
// up in.
class TQxBodySplitTagAttrib : public TQxFeatureNameTag<TQxBodySplitTagAttrib, KRVTQ::eBodySplitTagAttrib,
                                                       TQxNameCopyVariant::eFaceOnly, TQxBodySplitTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_body_split_tag";

    TQxBodySplitTagAttrib() = default;
    TQxBodySplitTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t bodyId);

    std::uint32_t GetBodyId() const { return fields().m_bodyId; }
};
