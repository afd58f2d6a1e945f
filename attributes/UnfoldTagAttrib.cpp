/*
 * Stores and restores the ids of the unfold tags: a bend line's types, names and gen tag, or a
 * kind with a name set for geometry replacement and unfolding. The last two share one template
 * that picks the right accessor and progenitor type from the id at compile time. Restores read
 * into locals first and then hand the id all its parts in one SetData call. How a bend-line tag
 * behaves when its owner merges is also settled here.
 */
#include "attributes/UnfoldTagAttrib.h"

#include <type_traits>

#include "name/NameStreams.h"

namespace {

using NameSet = KRVTQxProgenitorRules::NameSet;

void WriteNameSet(const NameSet& names) { write_embedded_names(names); }

NameSet ReadNameSet() {
    NameSet names;
    read_embedded_name_set(names);
    return names;
}

// The gen tag that bend-line records carry from version 32 on.
constexpr int c_bendLineGenTagVersion = 32;

} // namespace

// ---- bend-line tag

void TQxUnfoldBendLineTagFields::save_fields() const {
    write_int(static_cast<int>(m_id.GetLineType()));
    write_int(static_cast<int>(m_id.GetEntityType()));
    WriteNameSet(m_id.GetNames());
    write_gen_tag(m_id.GetGenTag());
}

void TQxUnfoldBendLineTagFields::restore_fields(int version) {
    using Id = KRVTQxUnfoldBendLineProgenitorId;
    // Each read is a statement of its own because C++ leaves the evaluation order of function
    // arguments open; reads placed inside the SetData call could run out of stored order.
    const auto line = static_cast<Id::ELineType>(read_int());
    const auto entity = static_cast<Id::EEntityType>(read_int());
    const NameSet names = ReadNameSet();
    KRVTQxGenTag tag;
    // For versions below 32 the tag stays default-constructed, since those records end with the
    // name set.
    if (version >= c_bendLineGenTagVersion) read_gen_tag(tag);
    m_id.SetData(line, entity, names, tag);
}

// Two named entities keep their names: whether the survivor should take the union of
// the name sets is not settled, and the other name need not be a bend-line tag.
void TQxUnfoldBendLineTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (other == nullptr || TQxNameTagAttrib::FindOn(other) != nullptr) return;
    if (ownerDeleted) move(other);
}

// ---- geometry-replacement and unfold tags

template <class Id, std::uint32_t DigestCode>
void TQxKindNameSetTagFields<Id, DigestCode>::save_fields() const {
    // The branch must be chosen with if constexpr: the untaken one is discarded at instantiation,
    // so an id type needs only its own accessor, GetProgFlag or GetProgType.
    if constexpr (std::is_same<Id, KRVTQxUnfoldProgenitorId>::value)
        write_int(static_cast<int>(m_id.GetProgFlag()));
    else
        write_int(static_cast<int>(m_id.GetProgType()));
    WriteNameSet(m_id.GetNames());
}

template <class Id, std::uint32_t DigestCode>
void TQxKindNameSetTagFields<Id, DigestCode>::restore_fields(int) {
    // The kind comes before the names, as save_fields wrote it, and is held as a plain number
    // until the id type decides which enum it becomes.
    const std::uint32_t kind = static_cast<std::uint32_t>(read_int());
    const NameSet names = ReadNameSet();
    if constexpr (std::is_same<Id, KRVTQxUnfoldProgenitorId>::value)
        m_id.SetData(static_cast<KRVTQxUnfoldProgenitorId::EProgFlag>(kind), names);
    else
        m_id.SetData(static_cast<KRVTQxUnfoldGeomReplProgenitorId::EProgType>(kind), names);
}

template <class Id, std::uint32_t DigestCode>
KRVTQxTagProgenitorData* TQxKindNameSetTagFields<Id, DigestCode>::MakeProgenitorData(
    const KRVTQxFeatureIdentifier& id) const {
    if constexpr (std::is_same<Id, KRVTQxUnfoldProgenitorId>::value)
        return new KRVTQxUnfoldProgenitorData(id, m_id);
    else
        return new KRVTQxUnfoldGeomReplProgenitorData(id, m_id);
}

// The member templates are defined in this source file, so other sources can link to them only
// through these instantiations. Their arguments must match the header's uses, digest codes 0 and
// 48 included.
template struct TQxKindNameSetTagFields<KRVTQxUnfoldGeomReplProgenitorId, 0>;
template struct TQxKindNameSetTagFields<KRVTQxUnfoldProgenitorId, 48>;
