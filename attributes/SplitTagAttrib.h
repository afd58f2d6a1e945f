#pragma once

#include <cstdint>
#include <vector>

#include "attributes/SplitFamilyTag.h"
#include "name/ProgenitorSplit.h"

// The face that was cut and the tool entity that cut it. The digest is the name-tag
// level's (class code 0, no payload words).
struct TQxSplitToolFields {
    KRVTQxEmbeddedName m_faceName;
    KRVTQxSplitProgenitorId m_progenitor;
    static constexpr std::uint32_t c_digestCode = 0;
    void Set(const KRVTQxEmbeddedName& faceName, const KRVTQxSplitProgenitorId& progenitor) {
        m_faceName = faceName;
        m_progenitor = progenitor;
    }
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxSplitToolFields& o) const {
        return m_faceName == o.m_faceName && m_progenitor == o.m_progenitor;
    }
    std::uint32_t QLTExtraData() const { return m_progenitor.ProgenitorId(); }
    // The smaller face name, then the tool ids' own choice.
    std::uint32_t Select(const TQxSplitToolFields& other) const;
};

struct TQxSplitEdgeTagFields : TQxSplitToolFields {
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

struct TQxSplitVertexTagFields : TQxSplitToolFields {
    std::vector<KRVTQxSplitProfilePosition> m_positions;
    void save_fields() const;
    void restore_fields(int version);
    // Positions compare with the parameter tolerance.
    bool operator==(const TQxSplitVertexTagFields& o) const {
        return TQxSplitToolFields::operator==(o) && m_positions == o.m_positions;
    }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

struct TQxSplitFaceTagFields {
    KRVTQxEmbeddedName m_faceName;
    std::vector<KRVTQxSplitFaceNameData> m_entries;
    static constexpr std::uint32_t c_digestCode = 36;
    void save_fields() const;
    void restore_fields(int version);
    bool operator==(const TQxSplitFaceTagFields& o) const {
        return m_faceName == o.m_faceName && m_entries == o.m_entries;
    }
    // Parameters are left out: they are equal within a tolerance only.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    // A face that no tool entity bounds yet stands under datum 0.
    std::uint32_t QLTExtraData() const { return m_entries.empty() ? 0u : m_faceName.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// Told of each roll (any kind) and each loss of a split edge, vertex or face tag, before
// the loss: whoever keeps pointers to such tags across calls learns they may be gone.
// Null by default; one process-wide listener. The listener must not throw.
using TQxSplitTagHook = void (*)(TQxNameTagAttrib* tag);
void TQxSetSplitTagHook(TQxSplitTagHook hook);
TQxSplitTagHook TQxCurrentSplitTagHook();

template <class Base>
class TQxSplitTagWatched : public Base {
public:
    using Base::Base;
    void roll_notify(int type, ENTITY* other) override {
        Base::roll_notify(type, other);
        Tell();
    }
    void lose() override {
        Tell();
        Base::lose();
    }

private:
    void Tell() {
        if (TQxSplitTagHook hook = TQxCurrentSplitTagHook()) hook(this);
    }
};

// "TQx_Split_Egde_Tag" (sic): a new edge of a split.
class TQxSplitEdgeTagAttrib
    : public TQxSplitTagWatched<TQxSplitFamilyTag<TQxSplitEdgeTagAttrib, KRVTQ::eSplitEdgeTagAttrib,
                                                  TQxNameCopyVariant::eSameKind, TQxSplitEdgeTagFields>> {
public:
    static constexpr const char* c_typeName = "TQx_Split_Egde_Tag";

    TQxSplitEdgeTagAttrib() = default;
    TQxSplitEdgeTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                          const KRVTQxSplitProgenitorId& progenitor);

    const KRVTQxEmbeddedName& GetFaceName() const { return fields().m_faceName; }
    const KRVTQxSplitProgenitorId& GetProgenitorId() const { return fields().m_progenitor; }
};

// "TQx_Split_Vertex_Tag": a new vertex of a split, with its positions along the tool.
class TQxSplitVertexTagAttrib
    : public TQxSplitTagWatched<TQxSplitFamilyTag<TQxSplitVertexTagAttrib, KRVTQ::eSplitVertexTagAttrib,
                                                  TQxNameCopyVariant::eVertexOnly, TQxSplitVertexTagFields>> {
public:
    static constexpr const char* c_typeName = "TQx_Split_Vertex_Tag";

    TQxSplitVertexTagAttrib() = default;
    TQxSplitVertexTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                            const KRVTQxSplitProgenitorId& progenitor,
                            const std::vector<KRVTQxSplitProfilePosition>& positions);

    const KRVTQxEmbeddedName& GetFaceName() const { return fields().m_faceName; }
    const KRVTQxSplitProgenitorId& GetProgenitorId() const { return fields().m_progenitor; }
    const std::vector<KRVTQxSplitProfilePosition>& GetProfilePositionVect() const { return fields().m_positions; }

    // Appends one position (recorded for undo first).
    void SetProfilePositionVect(const KRVTQxSplitProfilePosition& position);
    // Ranks the position at `index` among `count` ranked together (one change, recorded for
    // undo); an index past the end changes nothing.
    void SetProfilePositionRank(std::uint16_t index, std::uint16_t count, std::uint16_t order);
};

// "TQx_split_face_tag": a face a split made, with the new edges on its boundary per tool
// entity.
class TQxSplitFaceTagAttrib
    : public TQxSplitTagWatched<TQxFeatureNameTag<TQxSplitFaceTagAttrib, KRVTQ::eSplitFaceTagAttrib,
                                                  TQxNameCopyVariant::eFaceOnly, TQxSplitFaceTagFields>> {
public:
    static constexpr const char* c_typeName = "TQx_split_face_tag";

    TQxSplitFaceTagAttrib() = default;
    TQxSplitFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                          const std::vector<KRVTQxSplitFaceNameData>& entries);

    const KRVTQxEmbeddedName& GetFaceName() const { return fields().m_faceName; }
    const std::vector<KRVTQxSplitFaceNameData>& GetFaceNameDataVect() const { return fields().m_entries; }

    // Appends the record to the last entry when that entry is the given tool entity's;
    // otherwise adds nothing. Recorded for undo in either case.
    void SetLastFaceNameDataRecords(std::uint32_t progenitorNumber, const KRVTQxSplitFaceRecord& record);
    // Appends one tool entity's records (recorded for undo first).
    void AppendFaceNameData(const KRVTQxSplitFaceNameData& data);
};
