/*
 * Saves, restores and digests the fields of the tweak and shadow-taper tags, and builds new tags
 * for those two, for vents and for reversed faces. Each restore must take the values in the order
 * its save wrote them, and older tweak records branch off by version. The constructors fill the
 * fields through InitFields first and call RegisterNewName last, so the name is registered with
 * its final values.
 */
#include "attributes/TweakTagAttrib.h"

void TQxTweakTagFields::save_fields() const {
    write_embedded_name(m_faceName);
    write_int(static_cast<int>(m_id.GetFixedEntityType()));
    write_embedded_name(m_id.GetEdgeName());
    write_int(m_id.GetEdgeVersion());
    write_embedded_name(m_id.GetFaceName());
    write_int(static_cast<int>(m_id.GetPlaneNodeId()));
    write_int(static_cast<int>(m_id.GetPartingLineSide()));
}

void TQxTweakTagFields::restore_fields(int version) {
    using Id = KRVTQxTweakProgenitorId;
    TQxReadName(m_faceName, version);
    // A version 0 record ends after the face name, so the id goes back to its default and nothing
    // more is read.
    if (version < 1) {
        m_id = Id();
        return;
    }
    if (version < 12) {
        KRVTQxEmbeddedName edge;
        read_legacy_name_record(edge);
        // The single legacy name becomes a fixed edge; edge version 0, an empty face name, plane 0
        // and no parting-line side fill in for what these records do not hold.
        m_id.SetData(Id::eFixedEdge, edge, 0, KRVTQxEmbeddedName(), 0, Id::eNoPartingLineSide);
        return;
    }
    const auto kind = static_cast<Id::EEntityType>(read_int());
    KRVTQxEmbeddedName edge, face;
    TQxReadName(edge, version);
    const std::int32_t edgeVersion = read_int();
    TQxReadName(face, version);
    const auto plane = static_cast<std::uint32_t>(read_int());
    // Versions 12 to 37 hold no side; a read there would take a value that belongs to whatever
    // follows the record.
    const auto side = version >= 38 ? static_cast<Id::EPartingLineSide>(read_int()) : Id::eNoPartingLineSide;
    m_id.SetData(kind, edge, edgeVersion, face, plane, side);
}

void TQxTweakTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    // Seven words in the stored field order, each name reduced to its cookie. Another order or
    // selection would give the same tag a different digest.
    TQxAppendWords(words, {m_faceName.NameCookie(), static_cast<std::uint32_t>(m_id.GetFixedEntityType()),
                               m_id.GetEdgeName().NameCookie(), static_cast<std::uint32_t>(m_id.GetEdgeVersion()),
                               m_id.GetFaceName().NameCookie(), m_id.GetPlaneNodeId(),
                               static_cast<std::uint32_t>(m_id.GetPartingLineSide())});
}

void TQxShadowTaperTagFields::save_fields() const {
    write_embedded_name(m_faceName);
    write_int(static_cast<int>(m_index));
}

void TQxShadowTaperTagFields::restore_fields(int version) {
    TQxReadName(m_faceName, version);
    // No version test here: the index is read from records of every version.
    m_index = static_cast<std::uint32_t>(read_int());
}

TQxTweakTagAttrib::TQxTweakTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                                     const KRVTQxTweakProgenitorId& fixed)
    : TQxFaceModNameTag(owner, id) {
    auto& f = InitFields();
    f.m_faceName = faceName;
    f.m_id = fixed;
    RegisterNewName();
}

TQxShadowTaperTagAttrib::TQxShadowTaperTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                 const KRVTQxEmbeddedName& faceName, std::uint32_t index)
    : TQxFaceModNameTag(owner, id) {
    auto& f = InitFields();
    f.m_faceName = faceName;
    f.m_index = index;
    RegisterNewName();
}

TQxVentTagAttrib::TQxVentTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& edgeName)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_name = edgeName;
    RegisterNewName();
}

TQxReversedFaceTagAttrib::TQxReversedFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, bool reversed)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_reversed = reversed;
    RegisterNewName();
}
