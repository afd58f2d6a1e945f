/*
 * Stores, restores and compares the names of flange and fold faces, and sets how they behave on
 * change and merge. The field structs write their values in a fixed order and read them back in
 * the same order; the digest words and progenitor data come from those same fields. Setters go
 * through Modify, while the fold tag's constructor fills its fields first and registers the name
 * afterwards. Registering the flange type also installs a callback that the merge policy uses.
 */
#include "attributes/FlangeTagAttrib.h"

#include <cmath>

#include "attributes/NameTagMerge.h"
#include "name/NameStreams.h"
#include "name/Scopes.h"

// ---- flange tag

void TQxFlangeTagFields::save_fields() const {
    write_int(static_cast<int>(m_id.GetSideType()));
    write_int(static_cast<int>(m_id.GetNearFarCapType()));
    write_int(static_cast<int>(m_id.GetExtrudeCapType()));
    write_embedded_name(m_id.GetEdgeName());
    write_gen_tag(m_id.GetGenTag());
}

// The edge name is one integer in every version.
void TQxFlangeTagFields::restore_fields(int) {
    using Id = KRVTQxFlangeProgenitorId;
    // Each value is read into its own local because C++ leaves the order of evaluating call
    // arguments open; reading inside the Id(...) call could mix up the stream.
    const auto side = static_cast<Id::ESideType>(read_int());
    const auto nearFar = static_cast<Id::ENearFarCapType>(read_int());
    const auto extrude = static_cast<Id::EExtrudeCapType>(read_int());
    KRVTQxEmbeddedName edge;
    read_embedded_name(edge);
    KRVTQxGenTag tag;
    read_gen_tag(tag);
    m_id = Id(side, nearFar, extrude, edge, tag);
}

void TQxFlangeTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    const KRVTQxGenTag& tag = m_id.GetGenTag();
    // Seven words: three types, the edge name's cookie and the gen tag's three parts. Adding,
    // dropping or reordering one changes the digest of every flange tag.
    words.insert(words.end(), {std::uint32_t(m_id.GetSideType()), std::uint32_t(m_id.GetNearFarCapType()),
                               std::uint32_t(m_id.GetExtrudeCapType()), m_id.GetEdgeName().NameCookie(),
                               tag.GetProfileNumber(), tag.GetPathNumber(), tag.GetFlags()});
}

KRVTQxTagProgenitorData* TQxFlangeTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxFlangeProgenitorData(id, m_id);
}

void TQxFlangeTagAttrib::SetProgenitorGenTag(const KRVTQxGenTag& tag) {
    Modify([&tag](auto& f) { f.m_id.SetGenTag(tag); });
}

void TQxFlangeTagAttrib::register_type(restore_def*& parentTable) {
    // The base registration has to be called by hand, since this static function hides it.
    TQxProgenitorIdNameTag::register_type(parentTable);
    // The policy finds the tag by its kind code, which only this class answers.
    TQxNameTagMergeQueries::s_isFlangeFarFace = [](const TQxNameTagAttrib* flange) {
        // The cast is unchecked, so the callback may be given flange tags only.
        return static_cast<const TQxFlangeTagAttrib*>(flange)->IsFarFace();
    };
}

// ---- fold tag

std::uint32_t TQxFoldNodeIdFromReal(double stored) {
    // 2^63: the first real beyond the 64-bit range, exactly representable.
    constexpr double c_limit = 9223372036854775808.0;
    // Converting a NaN or an out-of-range real to an integer is undefined in C++, so these are
    // turned away first. The lower bound itself is allowed, as -2^63 fits in 64 bits.
    if (!std::isfinite(stored) || stored >= c_limit || stored < -c_limit) return 0;
    // For example 4294967301.9 truncates to 4294967301, which is 2^32 + 5, and gives 5; -1.0 gives
    // 4294967295.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(stored)));
}

// Stored files rely on the node id being a real.
void TQxFoldTagFields::save_fields() const {
    write_real(static_cast<double>(m_foldNodeId));
    TQxStoredList::WriteNames(m_names);
}

void TQxFoldTagFields::restore_fields(int version) {
    m_foldNodeId = TQxFoldNodeIdFromReal(read_real());
    TQxStoredList::ReadNames(m_names, version);
}

KRVTQxTagProgenitorData* TQxFoldTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxFoldProgenitorData(id, m_foldNodeId, m_names);
}

TQxFoldTagAttrib::TQxFoldTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const std::uint32_t& foldNodeId)
    : TQxSheetMetalNameTag(owner, id) {
    // The node id is part of the quick-lookup key, so it must be in place before RegisterNewName.
    InitFields().m_foldNodeId = foldNodeId;
    RegisterNewName();
}

void TQxFoldTagAttrib::AddName(const KRVTQxEmbeddedName& name) {
    Modify([&name](auto& f) { f.m_names.push_back(name); });
}

bool TQxFoldTagAttrib::bulletin_no_change_vf(const ENTITY* before) const {
    return TQxSheetMetalNameTag::bulletin_no_change_vf(before) &&
           static_cast<const TQxFoldTagAttrib*>(before)->GetNames() == GetNames();
}

void TQxFoldTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (other == nullptr) return;
    KRVTQxSetActivePartition partition(other);
    if (!ownerDeleted) return;
    // If this tag already sits on the other entity there is nothing to move.
    for (TQxFoldTagAttrib* there = FindOn(other); there != nullptr; there = FindNextOn(there))
        if (there == this) return;
    move(other);
}
