#pragma once

// The name tags of welds: the entities of a cosmetic weld's path (the weld entity tag),
// the faces of a fillet weld, the bead faces of a groove weld (the gap-weld tag) and the
// entities of its tool body (the groove-weld tag).

#include <cstdint>
#include <vector>

#include "attributes/FlatNameTag.h"
#include "attributes/NameTagAttrib.h"
#include "name/EmbeddedName.h"
#include "name/OrderedEmbeddedNameVec.h"
#include "name/ProgenitorFilletWeld.h"

// ---- weld entity tag

struct TQxWeldTagFields {
    KRVTQxEmbeddedNameVec m_names;
    // One per name, entry i belonging to name i.
    std::vector<std::uint32_t> m_nodeIds;
    // Bit 0: the first edge of the path.
    std::uint32_t m_flags = 0;

    static constexpr std::uint32_t c_digestCode = 43;
    // One count serves both lists, so exactly one node id is written per name (missing
    // ones as 0). Node ids are stored as reals; one that is not finite or out of range
    // reads as 0.
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxWeldTagFields& o) const {
        return m_names == o.m_names && m_nodeIds == o.m_nodeIds && m_flags == o.m_flags;
    }
    // The weld tags' equality: equal lengths, the same first-edge bit, and every name and
    // node id of `o` somewhere here (so it is not symmetric).
    bool Covers(const TQxWeldTagFields& o) const;
    // The list lengths and the flag word, not the entries.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        words.insert(words.end(), {static_cast<std::uint32_t>(m_names.size()),
                                   static_cast<std::uint32_t>(m_nodeIds.size()), m_flags});
    }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_weld_ent_tag": an entity of a weld's wire body. It never stands in the
// quick-lookup table: it has no keys, and its loss, fix and roll notification are the
// kernel's alone.
class TQxWeldTagAttrib : public TQxFlatNameTag<TQxWeldTagAttrib, KRVTQ::eWeldTagAttrib, TQxNameCopyVariant::eEdgeOnly,
                                                TQxWeldTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_weld_ent_tag";

    TQxWeldTagAttrib() = default;
    TQxWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::vector<std::uint32_t>& nodeIds,
                     const KRVTQxEmbeddedNameVec& names, bool firstEdge);

    const KRVTQxEmbeddedNameVec& GetNameVec() const { return fields().m_names; }
    const std::vector<std::uint32_t>& GetNodeIdVec() const { return fields().m_nodeIds; }
    std::uint32_t GetFlags() const { return fields().m_flags; }
    bool IsFirstEdge() const { return (fields().m_flags & 0x1u) != 0; }

    void GetQuickLookupIndex(KRVTQxQuickLookupIndex&) const override {}
    std::vector<KRVTQxQuickLookupIndex> QuickLookupKeys() const override { return {}; }
    // Visited as a name tag only: the tag level's Visit, then the name tags' once.
    void Accept(KRVTQxAttribVisitor* visitor) override { TQxNameTagAttrib::Accept(visitor); }
    bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) override;
    bool IsEqual(TQxNameTagAttrib* other) override { return IsEqualUpTo(other, 0); }

    void lose() override { TQxNameTagAttrib::lose(); }
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override { TQxNameTagAttrib::fix_common(array, reason); }
    void roll_notify(int type, ENTITY* other) override { TQxTagAttrib::roll_notify(type, other); }
    void roll_exchange_external_data(ENTITY* other) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
};

// ---- fillet-weld tag

struct TQxFilletWeldTagFields {
    KRVTQxFilletWeldProgenitorId m_id;

    static constexpr std::uint32_t c_digestCode = 15;
    // Names are one integer each at every version.
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxFilletWeldTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const { return static_cast<std::uint32_t>(m_id.GetFlags()); }
    std::uint32_t Select(const TQxFilletWeldTagFields& other) const { return m_id.Select(other.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_FilletWeld_Tag": a face made by a fillet weld, with its role.
class TQxFilletWeldTagAttrib
    : public TQxFeatureNameTag<TQxFilletWeldTagAttrib, KRVTQ::eFilletWeldTagAttrib,
                               TQxNameCopyVariant::eFaceOnlyAttached, TQxFilletWeldTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_FilletWeld_Tag";

    TQxFilletWeldTagAttrib() = default;
    TQxFilletWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxFilletWeldProgenitorId& progId);

    static TQxFilletWeldTagAttrib* Find(const ENTITY* entity) { return FindOn(entity); }
    const KRVTQxFilletWeldProgenitorId& GetProgenitorId() const { return fields().m_id; }

    bool IsFront() const { return fields().m_id.IsFront(); }
    bool IsBack() const { return fields().m_id.IsBack(); }
    bool IsWeld() const { return fields().m_id.IsWeld(); }
    bool IsWeldOrSupport() const { return fields().m_id.IsWeld() || fields().m_id.IsSupport(); }
    bool IsComponent1() const { return fields().m_id.IsSupport() && (fields().m_id.IsSupport1() || fields().m_id.IsSupportAll()); }
    bool IsComponent2() const { return fields().m_id.IsSupport() && (fields().m_id.IsSupport2() || fields().m_id.IsSupportAll()); }
    // Leg 1 is the first component; every other leg the second.
    bool IsLeg(int leg) const { return leg == 1 ? IsComponent1() : IsComponent2(); }

    ATTRIB* DuplicateOnto(ENTITY* target) override;
    void roll_exchange_external_data(ENTITY* other) override;
    // Only a face piece keeps the name.
    void split_owner(ENTITY* piece) override;
};

// ---- gap-weld and groove-weld tags

struct TQxGapWeldTagFields {
    KRVTQxOrderedEmbeddedNameVec m_edgeNames1;
    KRVTQxEmbeddedNameVec m_faceNames1;
    KRVTQxOrderedEmbeddedNameVec m_edgeNames2;
    KRVTQxEmbeddedNameVec m_faceNames2;
    std::uint32_t m_faceCyclic = 0;
    // 0 lateral, 1 start, 2 end.
    std::uint32_t m_capFace = 0;

    static constexpr std::uint32_t c_digestCode = 19;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxGapWeldTagFields& o) const {
        return m_edgeNames1 == o.m_edgeNames1 && m_faceNames1 == o.m_faceNames1 && m_edgeNames2 == o.m_edgeNames2 &&
               m_faceNames2 == o.m_faceNames2 && m_faceCyclic == o.m_faceCyclic && m_capFace == o.m_capFace;
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_GapWeld_face_tag": a face of a groove weld's bead.
class TQxGapWeldTagAttrib : public TQxFlatNameTag<TQxGapWeldTagAttrib, KRVTQ::eGapWeldTagAttrib,
                                                   TQxNameCopyVariant::eAllButVertex, TQxGapWeldTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_GapWeld_face_tag";

    TQxGapWeldTagAttrib() = default;
    TQxGapWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxOrderedEmbeddedNameVec& edgeNames1,
                        const KRVTQxEmbeddedNameVec& faceNames1, const KRVTQxOrderedEmbeddedNameVec& edgeNames2,
                        const KRVTQxEmbeddedNameVec& faceNames2, std::uint32_t faceCyclic, std::uint32_t capFace);

    const KRVTQxOrderedEmbeddedNameVec& GetEdgeNames_1() const { return fields().m_edgeNames1; }
    const KRVTQxEmbeddedNameVec& GetFaceNames_1() const { return fields().m_faceNames1; }
    const KRVTQxOrderedEmbeddedNameVec& GetEdgeNames_2() const { return fields().m_edgeNames2; }
    const KRVTQxEmbeddedNameVec& GetFaceNames_2() const { return fields().m_faceNames2; }
    std::uint32_t GetFaceCyclicFlag() const { return fields().m_faceCyclic; }
    std::uint32_t GetCapFaceFlag() const { return fields().m_capFace; }

    // The order count of the first side-1 edge name; false, changing nothing, when that
    // list is empty.
    bool SetFirstEdgeOrderCount_1(const KRVTQxOrderCountData& orderCount);
    void SetFaceNames_1(const KRVTQxEmbeddedNameVec& names) { Modify([&names](auto& f) { f.m_faceNames1 = names; }); }
    void SetFaceNames_2(const KRVTQxEmbeddedNameVec& names) { Modify([&names](auto& f) { f.m_faceNames2 = names; }); }
    void SetFaceCyclicFlag(std::uint32_t flag) { Modify([flag](auto& f) { f.m_faceCyclic = flag; }); }

    // A strict weak order on the first names of the four lists (order counts, later
    // entries, identifiers and flags take no part); an empty list comes before any other.
    bool Less(const TQxGapWeldTagAttrib& other) const;
    // Through a name-tag pointer: the same order between gap-weld tags, false otherwise.
    bool Less(TQxNameTagAttrib* other) override {
        return is_this(other) && Less(*static_cast<const TQxGapWeldTagAttrib*>(other));
    }

    void roll_exchange_external_data(ENTITY* other) override;
};

struct TQxGrooveWeldTagFields {
    KRVTQxEmbeddedName m_name;

    static constexpr std::uint32_t c_digestCode = 23;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxGrooveWeldTagFields& o) const { return m_name == o.m_name; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { words.push_back(m_name.NameCookie()); }
    std::uint32_t QLTExtraData() const { return m_name.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_grooveweld_tag": an entity of a groove weld's tool body.
class TQxGrooveWeldTagAttrib : public TQxFeatureNameTag<TQxGrooveWeldTagAttrib, KRVTQ::eGrooveWeldTagAttrib,
                                                         TQxNameCopyVariant::eEdgeOnly, TQxGrooveWeldTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_grooveweld_tag";

    TQxGrooveWeldTagAttrib() = default;
    TQxGrooveWeldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& name);

    const KRVTQxEmbeddedName& GetName() const { return fields().m_name; }
};
