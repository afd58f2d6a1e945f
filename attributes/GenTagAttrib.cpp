/*
 * Implements the generated name tag and its two leaves, which hold disambiguation flags and an
 * order/count pair. The leaves are attributes owned by the tag itself, not by the named entity, so
 * comparing, duplicating and building progenitor data each look them up on the tag. Merging
 * handles two special cases and leaves the rest to the base class.
 */
#include "attributes/GenTagAttrib.h"

#include "name/NameStreams.h"
#include "name/ProgenitorGenerative.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {
// Shared by the whole process: a switch stays as set until someone sets it back, and it affects
// every tag of the family.
bool g_copyDisabled = false;
bool g_splitDisabled = false;
} // namespace

void TQxGenTagSwitches::SetCopyDisabled(bool on) { g_copyDisabled = on; }
bool TQxGenTagSwitches::CopyDisabled() { return g_copyDisabled; }
void TQxGenTagSwitches::SetSplitDisabled(bool on) { g_splitDisabled = on; }
bool TQxGenTagSwitches::SplitDisabled() { return g_splitDisabled; }

void TQxGenTagFields::save_fields() const { write_gen_tag(m_genTag); }
void TQxGenTagFields::restore_fields(int) { read_gen_tag(m_genTag); }

void TQxGenTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.insert(words.end(), {m_genTag.GetProfileNumber(), m_genTag.GetPathNumber(), m_genTag.GetFlags()});
}

std::uint32_t TQxGenTagFields::QLTExtraData() const {
    return static_cast<std::uint32_t>(m_genTag.GetAdditionalDataForQuickLookupIndex());
}

std::uint32_t TQxGenTagFields::Select(const TQxGenTagFields& other) const {
    return m_genTag.Select(other.m_genTag, KRVTQxMergeSelector::eSchemeDefault);
}

void TQxGenTagDisambiguationFields::save_fields() const { write_int(static_cast<int>(m_flags)); }
// The flags pass through a signed int and come back bit for bit: 0x80000000 is written as
// -2147483648 and reads as 0x80000000 again.
void TQxGenTagDisambiguationFields::restore_fields(int) { m_flags = static_cast<std::uint32_t>(read_int()); }

void TQxOrderCountFields::save_fields() const {
    write_int(m_orderCount.Order());
    write_int(m_orderCount.Count());
}
void TQxOrderCountFields::restore_fields(int) {
    const int order = read_int();
    const int count = read_int();
    m_orderCount = KRVTQxOrderCountData(order, count);
}

TQxGenTagAttrib::TQxGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag)
    : TQxGenNameTag(owner, id) {
    // The gen tag supplies the quick-lookup datum, so it is set before the name is registered.
    InitFields().m_genTag = tag;
    RegisterNewName();
}

void TQxGenTagAttrib::SetGenTag(const KRVTQxGenTag& tag) {
    Modify([&tag](auto& f) { f.m_genTag = tag; });
}

bool TQxGenTagAttrib::IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) {
    if (!TQxGenNameTag::IsEqualUpTo(other, limit)) return false;
    const TQxGenTagDisambiguationAttrib* mine = TQxGenTagDisambiguationAttrib::FindLeafOn(this);
    const TQxGenTagDisambiguationAttrib* theirs = TQxGenTagDisambiguationAttrib::FindLeafOn(other);
    // A missing leaf matches any flags, so this relation is not transitive: a tag without a leaf
    // equals one with flags 1 and one with flags 2, yet those two differ. Do not use it to group
    // or sort tags.
    return mine == nullptr || theirs == nullptr || mine->GetFlags() == theirs->GetFlags();
}

ATTRIB* TQxGenTagAttrib::DuplicateOnto(ENTITY* target) {
    auto* copy = new TQxGenTagAttrib(target, GetFeatureIdentifier(), GetGenTag());
    // The leaves go on the copy, not on the target entity, because that is where FindLeafOn will
    // look for them.
    if (const TQxGenTagDisambiguationAttrib* d = TQxGenTagDisambiguationAttrib::FindLeafOn(this))
        new TQxGenTagDisambiguationAttrib(copy, d->GetFlags());
    if (const TQxOrderCountAttrib* oc = TQxOrderCountAttrib::FindLeafOn(this))
        new TQxOrderCountAttrib(copy, oc->GetOrderCountData());
    return DuplicateNestedOnto(copy);
}

KRVTQxTagProgenitorData* TQxGenTagAttrib::CreateProgenitorData() const {
    const TQxGenTagDisambiguationAttrib* d = TQxGenTagDisambiguationAttrib::FindLeafOn(this);
    // Without a leaf the data gets null, which stays distinct from a leaf whose flags are 0.
    return new KRVTQxGenTagProgenitorData(GetFeatureIdentifier(), GetGenTag(),
                                          d != nullptr ? new KRVTQxGenTagDisambiguationData(d->GetFlags()) : nullptr);
}

void TQxGenTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    // With no other entity the kind is -1, which matches neither special case, so the base class
    // handles the call.
    const int kind = other != nullptr ? other->identity(1) : -1;
    const std::uint32_t flags = GetGenTag().GetFlags();
    if (kind == FACE_TYPE && KRVTQxGenTag::IsPlaneTermination()) {
        // The face on a start or termination plane keeps its name on the survivor.
        if (ownerDeleted && (flags & (KRVTQxGenTag::c_faceOnStartPlane | KRVTQxGenTag::c_faceOnTermPlane)) != 0)
            new TQxGenTagAttrib(other, GetFeatureIdentifier(), GetGenTag());
        // Under plane termination face merges end here even when no name was passed on; the base
        // rules are not consulted.
        return;
    }
    // A primitive name on a vertex that survives is not spread to an unnamed vertex. If the vertex
    // is going, or the other one has a name, the base rules decide.
    if (kind == VERTEX_TYPE && !ownerDeleted && (flags & KRVTQxGenTag::c_primitive) != 0 &&
        TagUtil::GetNameTagAttrib(other) == nullptr)
        return;
    TQxGenNameTag::merge_owner(other, ownerDeleted);
}
