/*
 * Defines the name tags for the bottom and rim faces of an emboss, and a working mark for the
 * imprint builder. The two tags hold a progenitor id in a field struct, which supplies equality,
 * digest and selection to the shared template. The mark is simpler: it holds three plain values,
 * copies itself to split pieces and copies of its owner, and writes nothing to a file.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "attributes/MasterVornAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/ProgenitorGenerative.h"

struct TQxEmbossBottomFaceTagFields {
    KRVTQxEmbossBottomFaceProgId m_id;
    static constexpr std::uint32_t c_digestCode = 11;
    void save_fields() const;
    void restore_fields(int version);
    // Compares the same two parts that the digest uses, kind and name, so equal tags always digest
    // alike.
    bool operator==(const TQxEmbossBottomFaceTagFields& o) const {
        return m_id.GetKind() == o.m_id.GetKind() && m_id.GetName() == o.m_id.GetName();
    }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        words.push_back(m_id.GetKind());
        words.push_back(m_id.GetName().NameCookie());
    }
    // The kind only, so bottom faces of one kind with different names share this value and are
    // told apart by operator==.
    std::uint32_t QLTExtraData() const { return m_id.GetKind(); }
    std::uint32_t Select(const TQxEmbossBottomFaceTagFields& other) const { return m_id.Select(other.m_id); }
    // Returns a newly allocated object built from the feature identifier and the stored id.
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_EmbossBottomFaceTag": the bottom face of an emboss.
class TQxEmbossBottomFaceTagAttrib
    : public TQxFeatureNameTag<TQxEmbossBottomFaceTagAttrib, KRVTQ::eEmbossBottomFaceTagAttrib,
                               TQxNameCopyVariant::eSameKind, TQxEmbossBottomFaceTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_EmbossBottomFaceTag";

    // Leaves a default id and registers nothing; the other constructor does both jobs for a new
    // face.
    TQxEmbossBottomFaceTagAttrib() = default;
    TQxEmbossBottomFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbossBottomFaceProgId& progId);

    const KRVTQxEmbossBottomFaceProgId& GetProgenitorId() const { return fields().m_id; }
};

struct TQxEmbossRimFaceTagFields {
    KRVTQxEmbossRimFaceProgId m_id;
    static constexpr std::uint32_t c_digestCode = 10;
    void save_fields() const;
    void restore_fields(int version);
    // Positions closer than 1e-6 are the same place.
    bool operator==(const TQxEmbossRimFaceTagFields& o) const { return m_id == o.m_id; }
    // The positions by count and order only, so that near-equal places digest alike.
    void AppendDigestWords(std::vector<std::uint32_t>& words) const;
    // Takes only the profile number out of the profile tag. Rims that differ in path number, flag
    // or positions therefore give the same value, and the full comparison has to follow.
    std::uint32_t QLTExtraData() const { return m_id.ProfileTag().GetProfileNumber(); }
    std::uint32_t Select(const TQxEmbossRimFaceTagFields& other) const { return m_id.Select(other.m_id); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const;
};

// "TQx_EmbossRimFaceTag": a rim face of an emboss, by the profile entity and its places
// along the profile.
class TQxEmbossRimFaceTagAttrib
    : public TQxFeatureNameTag<TQxEmbossRimFaceTagAttrib, KRVTQ::eEmbossRimFaceTagAttrib,
                               TQxNameCopyVariant::eSameKind, TQxEmbossRimFaceTagFields> {
public:
    static constexpr const char* c_typeName = "TQx_EmbossRimFaceTag";

    TQxEmbossRimFaceTagAttrib() = default;
    TQxEmbossRimFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbossRimFaceProgId& progId);

    const KRVTQxEmbossRimFaceProgId& GetProgenitorId() const { return fields().m_id; }

    // Needed because the id holds a list of positions, whose memory has to change sides along with
    // the rest of the state.
    void roll_exchange_external_data(ENTITY* other) override;
};

// Working data of the imprint builder, never written.
struct TQxEmbossImprintFields {
    KRVTQxGenTag m_genTag;
    // The word is kept as an embedded name and handed back through its cookie, which lets a mark
    // be rebuilt from its own getters.
    KRVTQxEmbeddedName m_word;
    double m_value = 0.0;
    // Both functions are empty and must stay a pair: a value written here but not read below would
    // shift everything after it in the stream.
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

// "TQx_emboss_imprint_tag", level 3: what the emboss progenitor carrier of an entity said,
// kept while the imprint builder works. A restored mark holds the defaults.
class TQxEmbossImprintTagAttrib
    : public TQxAttribLevel<TQxEmbossImprintTagAttrib, ATTRIB_TQx, 3, TQxEmbossImprintFields> {
public:
    static constexpr const char* c_typeName = "TQx_emboss_imprint_tag";

    TQxEmbossImprintTagAttrib() = default;
    TQxEmbossImprintTagAttrib(ENTITY* owner, const KRVTQxGenTag& tag, const std::uint32_t& word, double value)
        : TQxAttribLevel(owner) {
        // Replaces all three fields at once, in declaration order. Reordering the members would
        // break this list.
        InitFields() = {tag, KRVTQxEmbeddedName(word), value};
    }

    const KRVTQxGenTag& GetGenTag() const { return fields().m_genTag; }
    std::uint32_t GetWord() const { return fields().m_word.NameCookie(); }
    double GetValue() const { return fields().m_value; }

    // Pieces and copies are treated alike: both receive a new mark with the same tag, word and
    // value, and this mark stays on its owner.
    void split_owner(ENTITY* piece) override { MarkAlso(piece); }
    void copy_owner(ENTITY* copy) override { MarkAlso(copy); }
    // The surviving entity keeps whatever marks it has, and nothing is transferred to it.
    void merge_owner(ENTITY*, bool) override {}

private:
    void MarkAlso(ENTITY* entity) const;
};
