/*
 * Defines the names of faces that a grill splits or offsets. Each tag is a field struct joined to
 * a thin class: the struct stores, compares and digests its progenitor id and supplies the
 * quick-lookup datum, the merge selection and the progenitor data, while the base template drives
 * it. A new stored value therefore has to be carried through save, restore and the digest
 * together.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "attributes/SheetMetalNameTag.h"
#include "name/ProgenitorGrill.h"

struct TQxGrillSplitTagFields {
    KRVTQxGrillSplitProgenitorId m_id;
    // Differs from the offset tag's code, 21, so the two kinds stay apart even when their words
    // agree.
    static constexpr std::uint32_t c_digestCode = 22;
    void save_fields() const { write_int(static_cast<int>(m_id.GetSplitType())); }
    void restore_fields(int /*version*/) {
        // The stored integer is cast without a range check, so a value outside the enumeration is
        // kept as read.
        m_id.SetSplitType(static_cast<KRVTQxGrillSplitProgenitorId::ESplitType>(read_int()));
    }
    bool operator==(const TQxGrillSplitTagFields& o) const { return m_id == o.m_id; }
    // The split type is the only stored value, so one word serves as both digest and lookup datum.
    // Changing QLTExtraData changes the digest too.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(QLTExtraData()); }
    std::uint32_t QLTExtraData() const { return static_cast<std::uint32_t>(m_id.GetSplitType()); }
    std::uint32_t Select(const TQxGrillSplitTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxGrillSplitProgenitorData(id, m_id);
    }
};

// "TQx_grill_split_face_tag": a face a grill split, nested on the face's own name.
class TQxGrillSplitTagAttrib
    : public TQxProgenitorIdNameTag<TQxGrillSplitTagAttrib, KRVTQ::eGrillSplitTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                    TQxGrillSplitTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_grill_split_face_tag";

    TQxGrillSplitTagAttrib() = default;
    // The owner is a face or a name tag.
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;
};

// The offset type and surface number together identify the face. They are written in that order
// and must be read in that order.
struct TQxGrillOffsetTagFields {
    KRVTQxGrillOffsetProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 21;
    void save_fields() const {
        write_int(static_cast<int>(m_id.GetOffsetType()));
        write_int(m_id.GetSurfaceNum());
    }
    void restore_fields(int /*version*/) {
        // Separate statements fix the reading order, which constructor arguments would not.
        const auto type = static_cast<KRVTQxGrillOffsetProgenitorId::EOffsetType>(read_int());
        const std::int32_t surface = read_int();
        m_id = KRVTQxGrillOffsetProgenitorId(type, surface);
    }
    bool operator==(const TQxGrillOffsetTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        // Both values enter as separate words, so type 1 with surface 2 and type 2 with surface 1
        // give different lists. A negative surface number wraps: -1 becomes 4294967295.
        words.insert(words.end(), {static_cast<std::uint32_t>(m_id.GetOffsetType()),
                                   static_cast<std::uint32_t>(m_id.GetSurfaceNum())});
    }
    // The lookup datum is the id's own single-word form, unlike the digest, which takes the two
    // values apart.
    std::uint32_t QLTExtraData() const { return m_id.ProgenitorId(); }
    std::uint32_t Select(const TQxGrillOffsetTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxGrillOffsetProgenitorData(id, m_id);
    }
};

// "TQx_GrillOffset_Brep_tag": a face of a grill's offset surface, numbered by the grill.
class TQxGrillOffsetTagAttrib
    : public TQxProgenitorIdNameTag<TQxGrillOffsetTagAttrib, KRVTQ::eGrillOffsetTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                    TQxGrillOffsetTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_GrillOffset_Brep_tag";

    TQxGrillOffsetTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;
};
