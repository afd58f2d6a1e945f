#pragma once

#include <cstdint>

#include "attributes/NameTagAttrib.h"

struct TQxBaseTagFields {
    std::uint32_t m_baseNumber = 0;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_base_face_tag": a face named by the application with a number of its choice.
class TQxBaseTagAttrib : public TQxFeatureNameTag<TQxBaseTagAttrib, KRVTQ::eBaseTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                                  TQxBaseTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_base_face_tag";

    TQxBaseTagAttrib() = default;
    TQxBaseTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::uint32_t& number);

    std::uint32_t GetBaseNumber() const { return m_baseNumber; }

    void Accept(KRVTQxAttribVisitor* visitor) override;
    std::uint32_t QLTExtraData() const override { return m_baseNumber; }
    bool IsEqual(TQxNameTagAttrib* other) override { return IsEqualUpTo(other, 0); }
    bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) override;
    void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) override;
    KRVTQxTagProgenitorData* CreateProgenitorData() const override;
};
