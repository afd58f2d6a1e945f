/*
 * Saves, restores and digests the naming data of emboss faces, and copies the imprint builder's
 * marks to further entities. The constructors of the two face tags store the progenitor id before
 * they register the name. Restoring reads the fields in saved order and then replaces the whole
 * id. A rim tag also exchanges its id's memory when the kernel rolls between states.
 */
#include "attributes/EmbossTagAttrib.h"

#include "name/NameStreams.h"
#include "name/Scopes.h"

// ---- bottom face

void TQxEmbossBottomFaceTagFields::save_fields() const {
    write_int(static_cast<int>(m_id.GetKind()));
    write_embedded_name(m_id.GetName());
}

void TQxEmbossBottomFaceTagFields::restore_fields(int version) {
    // The kind is written as a signed integer and converted back here, so the order of kind, then
    // name, must match save_fields.
    const auto kind = static_cast<std::uint32_t>(read_int());
    KRVTQxEmbeddedName name;
    read_embedded_name_of_version(name, version);
    m_id = KRVTQxEmbossBottomFaceProgId(kind, name);
}

KRVTQxTagProgenitorData* TQxEmbossBottomFaceTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxEmbossBottomFaceProgenitorData(id, m_id);
}

TQxEmbossBottomFaceTagAttrib::TQxEmbossBottomFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                           const KRVTQxEmbossBottomFaceProgId& progId)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_id = progId;
    // The id must be in place before this call, since registration would otherwise see a default
    // kind and name.
    RegisterNewName();
}

// ---- rim face

void TQxEmbossRimFaceTagFields::save_fields() const {
    write_gen_tag(m_id.ProfileTag());
    write_int(m_id.GetMidplaceIndex() ? 1 : 0);
    const KRVTQxWrapperDataCutXBend& wrapper = m_id.GetWrapperData();
    write_embedded_name(wrapper.GetName());
    // Positions are written as parameter, count and order. The reader takes them in the same
    // order, and a swap on one side would exchange count and order unnoticed, as both are
    // integers.
    write_counted_list(wrapper.GetProfilePositionVect(), [](const KRVTQxCutXBendProfilePosition& p) {
        write_real(p.GetParam());
        write_int(static_cast<int>(p.GetCount()));
        write_int(static_cast<int>(p.GetOrder()));
    });
}

void TQxEmbossRimFaceTagFields::restore_fields(int version) {
    KRVTQxGenTag profileTag;
    read_gen_tag(profileTag);
    const bool midplane = read_int() != 0;
    KRVTQxEmbeddedName name;
    read_embedded_name_of_version(name, version);
    // The positions are collected first because the wrapper is built from the finished list. An
    // empty list gives a wrapper with a name and no positions.
    KRVTQxCutXBendProfilePositionVec positions;
    read_counted_list(3, [&] {
        const double param = read_real();
        const int positionCount = read_int();
        const int order = read_int();
        positions.emplace_back(param, positionCount, order);
    });
    m_id = KRVTQxEmbossRimFaceProgId(profileTag, midplane, KRVTQxWrapperDataCutXBend(name, positions));
}

void TQxEmbossRimFaceTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    const KRVTQxGenTag& tag = m_id.ProfileTag();
    // Five words for the tag, flag and name come first, then two for each position: three
    // positions make eleven words in all.
    words.insert(words.end(), {tag.GetProfileNumber(), tag.GetPathNumber(), tag.GetFlags(),
                               m_id.GetMidplaceIndex() ? 1u : 0u, m_id.GetWrapperData().GetName().NameCookie()});
    for (const KRVTQxCutXBendProfilePosition& p : m_id.GetWrapperData().GetProfilePositionVect())
        words.insert(words.end(), {p.GetCount(), p.GetOrder()});
}

KRVTQxTagProgenitorData* TQxEmbossRimFaceTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxEmbossRimFaceProgenitorData(id, m_id);
}

TQxEmbossRimFaceTagAttrib::TQxEmbossRimFaceTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                                     const KRVTQxEmbossRimFaceProgId& progId)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_id = progId;
    RegisterNewName();
}

void TQxEmbossRimFaceTagAttrib::roll_exchange_external_data(ENTITY* other) {
    // The base class exchanges its part first. The id is swapped only if the other entity is also
    // a rim tag, as the cast gives null for anything else.
    TQxFeatureNameTag::roll_exchange_external_data(other);
    if (auto* rim = dynamic_cast<TQxEmbossRimFaceTagAttrib*>(other))
        InitFields().m_id.swap_stl_memory_for_roll(&rim->InitFields().m_id);
}

// ---- imprint mark

void TQxEmbossImprintTagAttrib::MarkAlso(ENTITY* entity) const {
    // The partition guard stays in scope until the new mark has been made, so the mark is created
    // with the entity's partition active.
    KRVTQxSetActivePartition partition(entity);
    new TQxEmbossImprintTagAttrib(entity, GetGenTag(), GetWord(), GetValue());
}
