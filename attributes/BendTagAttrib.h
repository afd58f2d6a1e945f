/*
 * Declares three attributes for sheet-metal bends, each made of a plain fields struct and a
 * template base that wraps it. The structs hold the data and save and restore it; those of the two
 * name tags also define equality and make progenitor data. The classes add constructors and access
 * on top: a tag under construction is filled through InitFields, while the setters go through
 * Modify. The third attribute holds a list of features and takes care itself of what happens when
 * its owner is split, copied or merged.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "attributes/MasterVornAttrib.h"
#include "attributes/SheetMetalNameTag.h"
#include "name/FeatureId.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorBend.h"

struct TQxBendTagFields {
    KRVTQxBendProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 1;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxBendTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    // Derived from m_id at each call, so a change to the id can change this datum too.
    std::uint32_t QLTExtraData() const { return m_id.ProgenitorId(); }
    // Leaves the choice between two tags to the progenitor ids; the result is a selector code, not
    // a tag.
    std::uint32_t Select(const TQxBendTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_bend_tag": a face or edge made by a bend.
class TQxBendTagAttrib : public TQxProgenitorIdNameTag<TQxBendTagAttrib, KRVTQ::eBendTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                                       TQxBendTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_bend_tag";

    TQxBendTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;
};

struct TQxBendPartTagFields {
    // Held as a plain integer and cast to the enum only in MakeProgenitorData, so the number read
    // from a record is saved back unchanged.
    std::uint32_t m_faceType = 0;
    KRVTQxOrderCountData m_orderCount;
    // The name-tag level's code, with no AppendDigestWords beside it: face type and order count
    // stay out of the digest. Tags that differ only in these are told apart by operator==, not by
    // digest.
    static constexpr std::uint32_t c_digestCode = 0;
    // Nested names take no part, and the limited comparison is not defined for this class.
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxBendPartTagFields& o) const {
        return m_faceType == o.m_faceType && m_orderCount == o.m_orderCount;
    }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_bend_part_tag": a face that a bend deforms or moves.
class TQxBendPartTagAttrib
    : public TQxSheetMetalNameTag<TQxBendPartTagAttrib, KRVTQ::eBendPartTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                  TQxBendPartTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_bend_part_tag";

    TQxBendPartTagAttrib() = default;
    TQxBendPartTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t faceType,
                         const KRVTQxOrderCountData& orderCount);

    std::uint32_t GetFaceType() const { return fields().m_faceType; }
    const KRVTQxOrderCountData& GetOrderCountData() const { return fields().m_orderCount; }
    void SetFaceType(std::uint32_t faceType) { Modify([&](auto& f) { f.m_faceType = faceType; }); }
    void SetOrderCountData(const KRVTQxOrderCountData& orderCount) {
        Modify([&](auto& f) { f.m_orderCount = orderCount; });
    }
};

struct TQxBendLineFeatureTagFields {
    std::vector<KRVTQxFeatureIdentifier> m_ids;
    void save_fields() const;
    void restore_fields(int version);
};

// "TQx_Bend_Line_Feature_Tag_Attrib", level 3: every feature that made or touched a
// bend line, each once, in the order they came. Not a name tag.
class TQxBendLineFeatureTagAttrib
    : public TQxAttribLevel<TQxBendLineFeatureTagAttrib, ATTRIB_TQx, 3, TQxBendLineFeatureTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Bend_Line_Feature_Tag_Attrib";
    using IdVec = std::vector<KRVTQxFeatureIdentifier>;

    TQxBendLineFeatureTagAttrib() = default;
    TQxBendLineFeatureTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id);
    // Takes the list as it stands, without the tests AddFeatureIdentifier makes, so it is up to
    // the caller that entries are distinct and not empty.
    TQxBendLineFeatureTagAttrib(ENTITY* owner, const IdVec& ids);

    const IdVec& GetFeatureIds() const { return fields().m_ids; }
    // Nothing for an empty identifier or one already listed.
    void AddFeatureIdentifier(const KRVTQxFeatureIdentifier& id);

    void split_owner(ENTITY* piece) override;
    void copy_owner(ENTITY* copy) override;
    // Does nothing while this attribute's owner lives on; both entities then keep the lists they
    // have.
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};
