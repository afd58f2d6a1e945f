/*
 * Declares four name tags for blends, which differ in what they remember: a whole progenitor id,
 * one edge name, one vertex name or a list of support names. Each joins a fields struct to the
 * shared face-modification template; the struct knows how its data is stored, compared and turned
 * into progenitor data, and the class adds constructors and read access. The edge and vertex tags
 * share one single-name struct template, while the other two spell out their structs. Only the
 * general blend tag offers a change after construction, and that is limited to its order count.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "attributes/FaceModNameTag.h"
#include "name/ProgenitorBlend.h"

struct TQxBlendTagFields {
    // Holds all that the tag knows beyond its feature; equality, digest, datum and selection are
    // each worked out from it.
    KRVTQxBlendProgenitorId m_id;
    static constexpr std::uint32_t c_digestCode = 2;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxBlendTagFields& o) const { return m_id == o.m_id; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    // Worked out from the id at each call; the struct holds no second copy that would have to be
    // kept in step.
    std::uint32_t QLTExtraData() const { return m_id.ProgenitorId(); }
    std::uint32_t Select(const TQxBlendTagFields& o) const { return m_id.Select(o.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        // Makes a new object at each call and keeps no pointer to it, so the caller has to take
        // charge of the result.
        return new KRVTQxBlendProgenitorData(id, m_id);
    }
};

// "TQx_blend_tag": an entity built from the kernel's blend progenitor records.
class TQxBlendTagAttrib : public TQxFaceModNameTag<TQxBlendTagAttrib, KRVTQ::eBlendTagAttrib,
                                                   TQxNameCopyVariant::eFaceOnly, TQxBlendTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_blend_tag";

    TQxBlendTagAttrib() = default;
    TQxBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxBlendProgenitorId& progenitor);

    // A reference into the tag's fields, good only as long as the tag itself; copy it to keep it
    // longer.
    const KRVTQxBlendProgenitorId& GetProgenitor() const { return fields().m_id; }
    // Only the order count changes; the datum does not depend on it, so no entry moves.
    void SetOrderCountData(const KRVTQxOrderCountData& orderCount);

    // Looks for this class alone: edge, vertex and entity-entity blend tags are classes of their
    // own and do not count.
    static bool HasBlendTagAttrib(ENTITY* entity) { return FindOn(entity) != nullptr; }
};

// Adds to the single-name fields a rule for choosing between two tags. The vertex fields are a
// plain alias of the same template and add no such rule.
struct TQxEdgeBlendTagFields : TQxOneNameFields<9, KRVTQxEdgeBlendProgenitorData> {
    // The smaller edge name wins.
    std::uint32_t Select(const TQxEdgeBlendTagFields& o) const { return m_name.Select(o.m_name); }
};

// "TQx_edge_blend_tag": an entity made by blending an input edge.
class TQxEdgeBlendTagAttrib : public TQxFaceModNameTag<TQxEdgeBlendTagAttrib, KRVTQ::eEdgeBlendTagAttrib,
                                                       TQxNameCopyVariant::eFaceOnly, TQxEdgeBlendTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_edge_blend_tag";

    TQxEdgeBlendTagAttrib() = default;
    TQxEdgeBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, KRVTQxEmbeddedName edgeName);

    KRVTQxEmbeddedName GetEdgeName() const { return fields().m_name; }
};

using TQxVertexBlendTagFields = TQxOneNameFields<42, KRVTQxVertexBlendProgenitorData>;

// "TQx_vertex_blend_tag": an entity made at a blended vertex.
class TQxVertexBlendTagAttrib : public TQxFaceModNameTag<TQxVertexBlendTagAttrib, KRVTQ::eVertexBlendTagAttrib,
                                                         TQxNameCopyVariant::eFaceOnly, TQxVertexBlendTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_vertex_blend_tag";

    TQxVertexBlendTagAttrib() = default;
    TQxVertexBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& vertexName);

    KRVTQxEmbeddedName GetVertexName() const { return fields().m_name; }
};

struct TQxEntityEntityBlendTagFields {
    // Compared as a whole list: names with cookies 5, 5, 9 and 5, 9 make different tags, though
    // both file under 5.
    KRVTQxEmbeddedNameVec m_supportNames;
    static constexpr std::uint32_t c_digestCode = 12;
    void save_fields() const { TQxWriteNames(m_supportNames); }
    // The version is handed on here, unlike in TQxBlendTagFields, whose names have the same layout
    // in every version.
    void restore_fields(int version) { TQxReadNames(m_supportNames, version); }
    bool operator==(const TQxEntityEntityBlendTagFields& o) const { return m_supportNames == o.m_supportNames; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const { TQxAppendNameWords(m_supportNames, words); }
    // The first support name; a restored tag can have none, and then files under 0.
    std::uint32_t QLTExtraData() const { return m_supportNames.empty() ? 0 : m_supportNames.front().NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        return new KRVTQxEntityEntityBlendProgenitorData(id, m_supportNames);
    }
};

// "TQx_entity_entity_blend_tag": an entity made by an entity-to-entity blend; the support
// names in the builder's order, repeats kept.
class TQxEntityEntityBlendTagAttrib
    : public TQxFaceModNameTag<TQxEntityEntityBlendTagAttrib, KRVTQ::eEntityEntityBlendTagAttrib,
                               TQxNameCopyVariant::eFaceOnly, TQxEntityEntityBlendTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_entity_entity_blend_tag";

    TQxEntityEntityBlendTagAttrib() = default;
    // The order of supportNames matters to the caller, since the first name alone gives the
    // quick-lookup datum.
    TQxEntityEntityBlendTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                  const KRVTQxEmbeddedNameVec& supportNames);

    const KRVTQxEmbeddedNameVec& GetSupportNames() const { return fields().m_supportNames; }
};
