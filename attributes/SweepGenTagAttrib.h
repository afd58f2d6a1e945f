#pragma once

#include <cstdint>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/OrderCountData.h"

struct TQxSweepGenTagFields {
    KRVTQxGenTag m_genTag;
    std::uint32_t m_coedgeDirection = 0;
    std::vector<std::uint32_t> m_extraProfileNumbers;
    std::vector<std::uint32_t> m_extraPathNumbers;
    std::vector<std::uint32_t> m_guideNumbers;
    KRVTQxEmbeddedName m_guideFaceName;
    KRVTQxOrderCountData m_orderCount;
    static constexpr std::uint32_t c_digestCode = 37;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxSweepGenTagFields& o) const;
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const { return m_genTag.GetProfileNumber(); }
    std::uint32_t Select(const TQxSweepGenTagFields& other) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_Sweep_Generated_Brep_tag": the name of an entity made by a sweep. Besides its main
// quick-lookup entry (datum: the profile number) it has one entry per extra profile
// number, so that a guide-driven sweep finds it under each profile it came from.
class TQxSweepGenTagAttrib : public TQxFeatureNameTag<TQxSweepGenTagAttrib, KRVTQ::eSweepGenTagAttrib,
                                                      TQxNameCopyVariant::eSameKind, TQxSweepGenTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Sweep_Generated_Brep_tag";
    using NumberVec = std::vector<std::uint32_t>;

    TQxSweepGenTagAttrib() = default;
    TQxSweepGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag,
                         std::uint32_t coedgeDirection);
    TQxSweepGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag,
                         std::uint32_t coedgeDirection, const NumberVec& extraProfileNumbers,
                         const NumberVec& extraPathNumbers, const NumberVec& guideNumbers,
                         KRVTQxEmbeddedName guideFaceName, const KRVTQxOrderCountData& orderCount);

    const KRVTQxGenTag& GetGenTag() const { return fields().m_genTag; }
    std::uint32_t GetCoedgeDirection() const { return fields().m_coedgeDirection; }
    const NumberVec& GetExtraProfileNumbers() const { return fields().m_extraProfileNumbers; }
    const NumberVec& GetExtraPathNumbers() const { return fields().m_extraPathNumbers; }
    const NumberVec& GetGuideNumbers() const { return fields().m_guideNumbers; }
    const KRVTQxEmbeddedName& GetGuideFaceName() const { return fields().m_guideFaceName; }
    const KRVTQxOrderCountData& GetOrderCountData() const { return fields().m_orderCount; }

    // Every setter records the attribute for undo before it changes anything.
    void AddExtraProfileNumber(const std::uint32_t& n);
    void AddExtraPathNumber(const std::uint32_t& n);
    void AddGuideNumber(const std::uint32_t& n);
    void AddGuideFaceName(const KRVTQxEmbeddedName& name);
    // Stores the pair only when order and count are both non-zero.
    void SetOrderCountData(const KRVTQxOrderCountData& orderCount);
    void SetGenTag(const KRVTQxGenTag& tag);

    // The key of an extra entry: the main key with the datum replaced.
    KRVTQxQuickLookupIndex ExtraKey(std::uint32_t profileNumber) const;

    // The main key and one per extra profile number.
    std::vector<KRVTQxQuickLookupIndex> QuickLookupKeys() const override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};
