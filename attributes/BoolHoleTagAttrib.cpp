/*
 * Handles the data behind the boolean tag, the hole tag and the punch-tool mark. The two name tags
 * store their fields in a fixed order, turn them into digest words and make progenitor data from
 * them, and their constructors fill the fields before RegisterNewName. The punch-tool mark stores
 * a hole tag through the same stream calls as the hole tag does, but has no digest and is not
 * registered. On a split, the boolean tag and the punch-tool mark each put a new attribute on the
 * piece.
 */
#include "attributes/BoolHoleTagAttrib.h"

#include "name/ChangePolicy.h"
#include "name/NameStreams.h"
#include "name/Scopes.h"

// ---- boolean tag

void TQxExtBoolTagFields::save_fields() const {
    write_gen_tag(m_toolTag);
    write_int(static_cast<int>(m_blankId.GetEntityType()));
    write_embedded_name(m_blankId.GetProgenitorName());
    write_int(static_cast<int>(m_blankId.GetPlaneNodeId()));
}

void TQxExtBoolTagFields::restore_fields(int version) {
    read_gen_tag(m_toolTag);
    // Type, name and node id are read by separate statements, in the order save_fields wrote them,
    // before the id is put together.
    const auto type = static_cast<KRVTQxExtBoolProgenitorId::EEntityType>(static_cast<std::uint32_t>(read_int()));
    KRVTQxEmbeddedName name;
    read_embedded_name_of_version(name, version);
    const auto planeNodeId = static_cast<std::uint32_t>(read_int());
    m_blankId = KRVTQxExtBoolProgenitorId(type, name, planeNodeId);
}

void TQxExtBoolTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    // Six words, three from the tool tag and three from the blank id, with the blank's name
    // entering as its cookie.
    words.insert(words.end(), {m_toolTag.GetProfileNumber(), m_toolTag.GetPathNumber(), m_toolTag.GetFlags(),
                               static_cast<std::uint32_t>(m_blankId.GetEntityType()),
                               m_blankId.GetProgenitorName().NameCookie(), m_blankId.GetPlaneNodeId()});
}

KRVTQxTagProgenitorData* TQxExtBoolTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxExtBoolProgenitorData(id, m_toolTag, m_blankId);
}

TQxExtBoolTagAttrib::TQxExtBoolTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& toolTag,
                                         const KRVTQxExtBoolProgenitorId& blankId)
    : TQxFeatureNameTag(owner, id) {
    // The braces fill the struct in declaration order, so the tool tag must come first.
    InitFields() = {toolTag, blankId};
    RegisterNewName();
}

void TQxExtBoolTagAttrib::split_owner(ENTITY* piece) {
    // Must come before the new tag, so that it is created with the piece's partition active.
    KRVTQxSetActivePartition partition(piece);
    // Uses the ordinary constructor, so the piece's tag is registered in the same way as the first
    // one.
    new TQxExtBoolTagAttrib(piece, GetFeatureIdentifier(), GetToolGenTag(), GetBlankProgenitorId());
}

// ---- hole tag

void TQxHoleTagFields::save_fields() const { write_hole_tag(m_holeTag); }
void TQxHoleTagFields::restore_fields(int) { read_hole_tag(m_holeTag); }

void TQxHoleTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.insert(words.end(), {m_holeTag.GetCenterPointNumber(), static_cast<std::uint32_t>(m_holeTag.GetHoleEntity())});
}

// The smaller centre-point number, then the smaller role code; between equal tags this
// one stays.
std::uint32_t TQxHoleTagFields::Select(const TQxHoleTagFields& other) const {
    const KRVTQxHoleTag& o = other.m_holeTag;
    // Number 4 here against 9 there keeps this tag whatever the roles are. With equal numbers the
    // roles decide: 2 here against 1 there picks the other.
    if (m_holeTag.GetCenterPointNumber() != o.GetCenterPointNumber())
        return m_holeTag.GetCenterPointNumber() < o.GetCenterPointNumber() ? KRVTQxMergeSelector::eSelectThis
                                                                           : KRVTQxMergeSelector::eSelectOther;
    // The other tag's role stands on the left, so it wins only when strictly smaller and a tie
    // falls to this one.
    return o.GetHoleEntity() < m_holeTag.GetHoleEntity() ? KRVTQxMergeSelector::eSelectOther
                                                        : KRVTQxMergeSelector::eSelectThis;
}

KRVTQxTagProgenitorData* TQxHoleTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxHoleProgenitorData(id, m_holeTag);
}

TQxHoleTagAttrib::TQxHoleTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxHoleTag& holeTag)
    : TQxFeatureNameTag(owner, id) {
    InitFields().m_holeTag = holeTag;
    RegisterNewName();
}

void TQxHoleTagAttrib::SetCenterPointNumber(std::uint32_t number) {
    // The number is also a digest word and the first thing Select compares, so both can come out
    // differently after this call.
    Modify([number](auto& f) { f.m_holeTag.SetCenterPointNumber(number); });
}

// ---- punch-tool mark

void TQxPunchToolFields::save_fields() const { write_hole_tag(m_holeTag); }
void TQxPunchToolFields::restore_fields(int) { read_hole_tag(m_holeTag); }

void TQxPunchToolAttrib::MarkAlso(ENTITY* entity) const {
    // A copy taken before the change starts, so the new mark does not depend on this attribute's
    // fields while it is being made.
    const KRVTQxHoleTag holeTag = GetHoleTag();
    TQxRunChangeIn<TQxOnError::eRaiseAgain>(entity, [&] { new TQxPunchToolAttrib(entity, holeTag); });
}
