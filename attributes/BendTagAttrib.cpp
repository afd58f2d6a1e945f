/*
 * Stores, restores and digests the tags that bends leave on entities, and carries the bend-line
 * feature list along when its owner is split, copied or merged. Each restore reads the items in
 * the order the matching save wrote them, and the version decides which later additions are there
 * to read. The bend-part tag fills its fields through InitFields before RegisterNewName, while the
 * feature list is never registered. Its owner handlers either make a new attribute on the other
 * entity, move this one there, or pass the identifiers on through AddFeatureIdentifier.
 */
#include "attributes/BendTagAttrib.h"

#include <algorithm>

#include "name/ChangePolicy.h"
#include "name/NameStreams.h"

// ---- bend tag

namespace {

// The group and the four kinds, in stored and digest order.
std::vector<std::uint32_t> GroupAndKinds(const KRVTQxBendProgenitorId& id) {
    // Saving and digesting both take their order from here, but restore_fields spells it out by
    // hand. A change here must be matched there, or stored records are misread.
    return {static_cast<std::uint32_t>(id.GetGroupID()), std::uint32_t(id.GetRegionType()), std::uint32_t(id.GetSideType()),
            std::uint32_t(id.GetLateralType()), std::uint32_t(id.GetReliefType())};
}

} // namespace

void TQxBendTagFields::save_fields() const {
    const KRVTQxOrderCountData oc = m_id.GetOrderCountData();
    for (std::uint32_t word : GroupAndKinds(m_id)) write_int(static_cast<int>(word));
    write_int(oc.Order());
    write_int(oc.Count());
    write_embedded_name(m_id.GetProgenitorName());
}

void TQxBendTagFields::restore_fields(int version) {
    using Id = KRVTQxBendProgenitorId;
    // Each read is a statement of its own because C++ does not fix the order in which call
    // arguments are evaluated. Reads placed inside the Id call could take the items in the wrong
    // order.
    const std::int32_t group = read_int();
    const auto region = static_cast<Id::ERegionType>(read_int());
    const auto side = static_cast<Id::ESideType>(read_int());
    const auto lateral = static_cast<Id::ELateralType>(read_int());
    const auto relief = static_cast<Id::EReliefType>(read_int());
    const std::int32_t order = read_int();
    const std::int32_t count = read_int();
    // Records before 23 carry no progenitor name.
    KRVTQxEmbeddedName name;
    // At version 22 nothing is read here and the id gets the default-constructed name, which keeps
    // the stream in step with what such a record holds.
    if (version >= 23) read_embedded_name(name);
    m_id = Id(group, region, side, lateral, relief, KRVTQxOrderCountData(order, count), name);
}

void TQxBendTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    const KRVTQxOrderCountData oc = m_id.GetOrderCountData();
    const std::vector<std::uint32_t> kinds = GroupAndKinds(m_id);
    words.insert(words.end(), kinds.begin(), kinds.end());
    // The name enters as its cookie, which makes eight words in all: five from GroupAndKinds, then
    // order, count and cookie.
    words.insert(words.end(), {static_cast<std::uint32_t>(oc.Order()), static_cast<std::uint32_t>(oc.Count()),
                               m_id.GetProgenitorName().NameCookie()});
}

KRVTQxTagProgenitorData* TQxBendTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxBendProgenitorData(id, m_id);
}

// ---- bend-part tag

void TQxBendPartTagFields::save_fields() const {
    write_int(static_cast<int>(m_faceType));
    write_int(m_orderCount.Order());
    write_int(m_orderCount.Count());
}

void TQxBendPartTagFields::restore_fields(int version) {
    m_faceType = static_cast<std::uint32_t>(read_int());
    // Records before 24 carry no order count.
    if (version >= 24) {
        // At version 23 this block is skipped and m_orderCount keeps the value it already had.
        const std::int32_t order = read_int();
        const std::int32_t count = read_int();
        m_orderCount = KRVTQxOrderCountData(order, count);
    }
}

KRVTQxTagProgenitorData* TQxBendPartTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxBendPartProgenitorData(id, static_cast<KRVTQxBendPartProgenitorData::EBendPartFaceType>(m_faceType),
                                            m_orderCount);
}

TQxBendPartTagAttrib::TQxBendPartTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t faceType,
                                           const KRVTQxOrderCountData& orderCount)
    : TQxSheetMetalNameTag(owner, id) {
    auto& f = InitFields();
    f.m_faceType = faceType;
    f.m_orderCount = orderCount;
    // Comes last, so that the name is registered with face type and order count in place.
    RegisterNewName();
}

// ---- bend-line feature tag

void TQxBendLineFeatureTagFields::save_fields() const { TQxStoredList::Write(m_ids, write_feature_identifier); }

void TQxBendLineFeatureTagFields::restore_fields(int version) {
    TQxStoredList::Read(1, [&] {
        KRVTQxFeatureIdentifier id;
        read_feature_identifier(id, version);
        // Appending keeps the stored order. Repeats are not looked for here; that test belongs to
        // AddFeatureIdentifier.
        m_ids.push_back(id);
    });
}

TQxBendLineFeatureTagAttrib::TQxBendLineFeatureTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id)
    : TQxAttribLevel(owner) {
    InitFields().m_ids.push_back(id);
}

TQxBendLineFeatureTagAttrib::TQxBendLineFeatureTagAttrib(ENTITY* owner, const IdVec& ids) : TQxAttribLevel(owner) {
    InitFields().m_ids = ids;
}

void TQxBendLineFeatureTagAttrib::AddFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    const IdVec& ids = GetFeatureIds();
    // Tested before Modify, so a call that adds nothing starts no change. With A, B in the list,
    // adding B does nothing and adding C gives A, B, C.
    if (id.empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    Modify([&id](auto& f) { f.m_ids.push_back(id); });
}

void TQxBendLineFeatureTagAttrib::split_owner(ENTITY* piece) {
    if (piece == nullptr) return;
    KRVTQxSetActivePartition partition(piece);
    // An entity can carry several of these attributes, so the search follows the whole chain.
    // Lists match only with the same identifiers in the same order: A, B and B, A count as
    // different, and the piece then gets a second attribute.
    for (auto* there = FindOn(piece); there != nullptr; there = FindNextOn(there))
        if (there->GetFeatureIds() == GetFeatureIds()) return;
    // A piece with another list keeps it and gets this one beside it.
    TQxRunChange<TQxOnError::eRaiseAgain>([&] { new TQxBendLineFeatureTagAttrib(piece, GetFeatureIds()); });
}

void TQxBendLineFeatureTagAttrib::copy_owner(ENTITY* copy) {
    if (copy == nullptr) return;
    // Unlike split_owner, this does not look for an equal list first, so each call makes a new
    // attribute on the copy.
    TQxRunChangeIn<TQxOnError::eRaiseAgain>(copy, [&] { new TQxBendLineFeatureTagAttrib(copy, GetFeatureIds()); });
}

void TQxBendLineFeatureTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!ownerDeleted || other == nullptr) return;
    TQxBendLineFeatureTagAttrib* there = FindOn(other);
    if (there == nullptr) {
        // There is nothing to merge with, so this attribute itself goes over with its list intact.
        move(other);
        return;
    }
    if (there->GetFeatureIds() == GetFeatureIds()) return;
    // The other entity's own entries keep their place and new ones follow: A, B there and B, C
    // here give A, B, C.
    for (const KRVTQxFeatureIdentifier& id : GetFeatureIds()) there->AddFeatureIdentifier(id);
}
