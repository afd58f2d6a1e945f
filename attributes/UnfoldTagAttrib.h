#pragma once

#include <cstdint>
#include <vector>

#include "attributes/SheetMetalNameTag.h"
#include "name/ProgenitorUnfold.h"

struct TQxUnfoldBendLineTagFields {
    KRVTQxUnfoldBendLineProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 0;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxUnfoldBendLineTagFields& o) const { return m_id == o.m_id; }
    std::uint32_t QLTExtraData() const { return m_id.ProgenitorId(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxUnfoldBendLineProgenitorData(id, m_id);
    }
};

// "TQx_unfold_bend_line_tag": a bend line (centre line or extent) drawn on a flat pattern.
class TQxUnfoldBendLineTagAttrib
    : public TQxProgenitorIdNameTag<TQxUnfoldBendLineTagAttrib, KRVTQ::eUnfoldBendLineTagAttrib,
                                    TQxNameCopyVariant::eEdgeOnly, TQxUnfoldBendLineTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_unfold_bend_line_tag";

    TQxUnfoldBendLineTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;


    // Not the name-tag policy: onto an unnamed entity the tag moves when its owner
    // goes; beside another name both stay as they are.
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};

// The geometry-replacement and unfold ids: a kind and a name set, the set stored in
// ascending order (a repeat collapses on restore).
template <class Id, std::uint32_t DigestCode>
struct TQxKindNameSetTagFields {
    Id m_id;
    static constexpr std::uint32_t c_digestCode = DigestCode;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxKindNameSetTagFields& o) const { return m_id == o.m_id; }
    std::uint32_t QLTExtraData() const { return m_id.ProgenitorId(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

using TQxUnfoldGeomReplTagFields = TQxKindNameSetTagFields<KRVTQxUnfoldGeomReplProgenitorId, 0>;

struct TQxUnfoldTagFields : TQxKindNameSetTagFields<KRVTQxUnfoldProgenitorId, 48> {
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    // The flag and the number of names, not the names.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        words.insert(words.end(), {std::uint32_t(m_id.GetProgFlag()), static_cast<std::uint32_t>(m_id.GetNames().size())});
    }
    bool operator==(const TQxUnfoldTagFields& o) const { return m_id == o.m_id; }
};

// "TQx_unfold_geom_repl_tag": a face whose geometry the kernel replaced.
class TQxUnfoldGeomReplTagAttrib
    : public TQxProgenitorIdNameTag<TQxUnfoldGeomReplTagAttrib, KRVTQ::eUnfoldGeomReplTagAttrib,
                                    TQxNameCopyVariant::eFaceOnly, TQxUnfoldGeomReplTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_unfold_geom_repl_tag";

    TQxUnfoldGeomReplTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;
};

// "TQx_Unfold_face_tag": a face of an unfolded or refolded body.
class TQxUnfoldTagAttrib
    : public TQxProgenitorIdNameTag<TQxUnfoldTagAttrib, KRVTQ::eUnfoldTagAttrib, TQxNameCopyVariant::eFaceOnly,
                                    TQxUnfoldTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_Unfold_face_tag";

    TQxUnfoldTagAttrib() = default;
    using TQxProgenitorIdNameTag::TQxProgenitorIdNameTag;
};
