#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <type_traits>
#include <vector>

#include "attributes/FaceModNameTag.h"
#include "name/ProgenitorFaceEdit.h"

struct TQxDelFaceTagFields : TQxOneNameFields<0, KRVTQxDelFaceProgenitorData, false> {
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
};

// "TQx_delete_face_tag": an edge or vertex named around deleted faces, with the name of the
// deleted entity (its datum; not digested).
class TQxDelFaceTagAttrib
    : public TQxFaceModNameTag<TQxDelFaceTagAttrib, KRVTQ::eDelFaceTagAttrib, TQxNameCopyVariant::eFaceOnly,
                               TQxDelFaceTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_delete_face_tag";

    TQxDelFaceTagAttrib() = default;
    TQxDelFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& entityName);

    KRVTQxEmbeddedName GetEntityName() const { return fields().m_name; }

    // The order of the builders' sets: delete-face tags by entity name, before any tag of
    // another class. Never true for a tag against itself.
    bool Less(TQxNameTagAttrib* other) override;
};

// "TQx_mod_face_tag": a face a delete-face or offset operation modified.
class TQxModFaceTagAttrib : public TQxIdOnlyFaceTag<TQxModFaceTagAttrib, KRVTQ::eModFaceTagAttrib, 29,
                                                    KRVTQxModFaceProgenitorData> {
public:
    static constexpr const char* c_typeName = "TQx_mod_face_tag";
    using TQxIdOnlyFaceTag::TQxIdOnlyFaceTag;
};

// "TQx_move_face_tag": a face a move-face operation moved.
class TQxMoveFaceTagAttrib : public TQxIdOnlyFaceTag<TQxMoveFaceTagAttrib, KRVTQ::eMoveFaceTagAttrib, 30,
                                                     KRVTQxMoveFaceProgenitorData> {
public:
    static constexpr const char* c_typeName = "TQx_move_face_tag";
    using TQxIdOnlyFaceTag::TQxIdOnlyFaceTag;
};

struct TQxReplaceFaceTagFields {
    std::uint32_t m_workplaneId = 0;
    std::uint32_t m_faceCount = 0;
    static constexpr std::uint32_t c_digestCode = 32;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxReplaceFaceTagFields& o) const {
        return m_workplaneId == o.m_workplaneId && m_faceCount == o.m_faceCount;
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { TQxAppendWords(words, {m_workplaneId, m_faceCount}); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxReplaceFaceProgenitorData(id, m_workplaneId, m_faceCount);
    }
    // A duplicate starts counting again.
    void AfterDuplicate() { m_faceCount = 0; }
};

// "TQx_replace_face_tag": a face a replace-face operation made, its workplane and the
// number of faces the feature replaced (0 until the builder counts them).
class TQxReplaceFaceTagAttrib
    : public TQxFaceModNameTag<TQxReplaceFaceTagAttrib, KRVTQ::eReplaceFaceTagAttrib, TQxNameCopyVariant::eFaceOnly,
                               TQxReplaceFaceTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_replace_face_tag";

    TQxReplaceFaceTagAttrib() = default;
    TQxReplaceFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::uint32_t& workplaneIdentifier);

    std::uint32_t GetWorkplaneIdentifier() const { return fields().m_workplaneId; }
    std::uint32_t GetFaceCount() const { return fields().m_faceCount; }
    void SetFaceCount(std::uint32_t count) { Modify([count](auto& f) { f.m_faceCount = count; }); }
};

struct TQxMoldTagFields {
    using NameSet = std::set<KRVTQxEmbeddedName, KRVTQxEmbeddedNameLess>;
    std::uint32_t m_moldType = 0;
    NameSet m_primary;
    NameSet m_secondary;
    static constexpr std::uint32_t c_digestCode = 44;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxMoldTagFields& o) const {
        return m_moldType == o.m_moldType && m_primary == o.m_primary && m_secondary == o.m_secondary;
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    std::uint32_t QLTExtraData() const { return m_moldType; }
    // A typed mold face before an untyped one, then the smaller smallest primary name.
    std::uint32_t Select(const TQxMoldTagFields& o) const;
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_mold_tag": a face of a mold core or cavity.
class TQxMoldTagAttrib : public TQxFaceModNameTag<TQxMoldTagAttrib, KRVTQ::eMoldTagAttrib,
                                                  TQxNameCopyVariant::eFaceOnly, TQxMoldTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_mold_tag";
    using NameSet = ::TQxMoldTagFields::NameSet;

    TQxMoldTagAttrib() = default;
    TQxMoldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t moldType, const NameSet& primary,
                     const NameSet& secondary);
    // The same from sets in the names' own order. A template only so that a braced list
    // still picks the constructor above.
    template <class Order, class = std::enable_if_t<std::is_same_v<Order, std::less<KRVTQxEmbeddedName>>>>
    TQxMoldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t moldType,
                     const std::set<KRVTQxEmbeddedName, Order>& primary,
                     const std::set<KRVTQxEmbeddedName, Order>& secondary)
        : TQxMoldTagAttrib(owner, id, moldType, NameSet(primary.begin(), primary.end()),
                           NameSet(secondary.begin(), secondary.end())) {}

    std::uint32_t GetMoldType() const { return fields().m_moldType; }
    const NameSet& GetPrimary() const { return fields().m_primary; }
    const NameSet& GetSecondary() const { return fields().m_secondary; }
};

struct TQxExtendSurfTagFields {
    KRVTQxExtendSurfProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 14;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eIgnored;
    void save_fields() const;
    void restore_fields(int version);
    // Each list as a set: order and repeats do not count.
    bool operator==(const TQxExtendSurfTagFields& o) const;
    bool Same(const TQxExtendSurfTagFields& o) const {
        return m_id.GetVertices() == o.m_id.GetVertices() && m_id.GetEdges() == o.m_id.GetEdges() &&
               m_id.GetTerminals() == o.m_id.GetTerminals();
    }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxExtendSurfProgenitorData(id, m_id);
    }
};

// "TQx_extend_surf_tag": an edge or vertex made by extending a surface, with the vertex,
// edge and face names it came from. The builder fills the lists right after making it.
class TQxExtendSurfTagAttrib
    : public TQxFaceModNameTag<TQxExtendSurfTagAttrib, KRVTQ::eExtendSurfTagAttrib, TQxNameCopyVariant::eEdgeOrVertex,
                               TQxExtendSurfTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_extend_surf_tag";

    TQxExtendSurfTagAttrib() = default;
    TQxExtendSurfTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id)
        : TQxFaceModNameTag(owner, id) { RegisterNewName(); }

    const KRVTQxExtendSurfProgenitorId& GetProgenitor() const { return fields().m_id; }

    // Each records the tag for undo (nothing for a tag made in the same step).
    void AddVertexProgen(const KRVTQxEmbeddedName& name);
    void AddEdgeProgen(const KRVTQxEmbeddedName& name);
    void AddFaceProgen(const KRVTQxEmbeddedName& name);
    // The other tag's vertex, edge and face names after this one's, in its order, repeats
    // kept; one undo record.
    void AppendProgenitors(const TQxExtendSurfTagAttrib& other);

    // Registration also gives the merge policy the append it cannot make itself.
    using TQxFaceModNameTag::register_type;
    static void register_type(restore_def*& parentTable);
};
