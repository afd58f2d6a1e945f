/*
 * Writes and reads the naming data of the capping and rim faces of a cut across a bend, and
 * digests that of the rim faces. Each restore function reads the values in the order its save
 * function wrote them, then builds a complete progenitor id and assigns it in one step.
 */
#include "attributes/CutXBendTagAttrib.h"

#include "name/NameStreams.h"

// ---- capping tag

void TQxCutXBendCappingFaceTagFields::save_fields() const {
    write_int(static_cast<int>(m_id.GetCappingType()));
    write_embedded_name(m_id.GetFaceName());
}

// The face name is one integer in every version.
void TQxCutXBendCappingFaceTagFields::restore_fields(int) {
    const auto type = static_cast<KRVTQxCutXBendCappingFaceProgId::ECappingType>(read_int());
    KRVTQxEmbeddedName name;
    read_embedded_name(name);
    m_id = KRVTQxCutXBendCappingFaceProgId(type, name);
}

// ---- rim tag

void TQxCutXBendRimFaceTagFields::save_fields() const {
    const KRVTQxWrapperDataCutXBend& wrapper = m_id.GetWrapperData();
    write_gen_tag(m_id.ProfileTag());
    // The flag is stored as 1 or 0, and the reader takes any nonzero value as true.
    write_int(m_id.GetMidplaceIndex() ? 1 : 0);
    write_embedded_name(wrapper.GetName());
    TQxStoredList::Write(wrapper.GetProfilePositionVect(), [](const KRVTQxCutXBendProfilePosition& p) {
        write_real(p.GetParam());
        write_int(static_cast<int>(p.GetCount()));
        write_int(static_cast<int>(p.GetOrder()));
    });
}

void TQxCutXBendRimFaceTagFields::restore_fields(int version) {
    KRVTQxGenTag profile;
    read_gen_tag(profile);
    const bool midplane = read_int() != 0;
    KRVTQxEmbeddedName name;
    TQxStoredList::ReadName(name, version);
    // The wrapper starts with the name and no positions. The reader below appends them one by one,
    // so they keep their saved order.
    KRVTQxWrapperDataCutXBend wrapper(name, {});
    TQxStoredList::Read(3, [&] {
        const double param = read_real();
        const std::int32_t count = read_int();
        const std::int32_t order = read_int();
        wrapper.AddProfilePosition(KRVTQxCutXBendProfilePosition(param, count, order));
    });
    m_id = KRVTQxCutXBendRimFaceProgId(profile, midplane, wrapper);
}

void TQxCutXBendRimFaceTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    const KRVTQxGenTag& profile = m_id.ProfileTag();
    const KRVTQxWrapperDataCutXBend& wrapper = m_id.GetWrapperData();
    // Parameters stay out because operator== allows a tolerance, and two equal tags could
    // otherwise digest differently. The five words here are followed by two for each position, so
    // a rim with two positions adds nine.
    words.insert(words.end(), {m_id.GetMidplaceIndex() ? 1u : 0u, profile.GetProfileNumber(), profile.GetPathNumber(),
                               profile.GetFlags(), wrapper.GetName().NameCookie()});
    for (const KRVTQxCutXBendProfilePosition& p : wrapper.GetProfilePositionVect())
        words.insert(words.end(), {p.GetCount(), p.GetOrder()});
}
