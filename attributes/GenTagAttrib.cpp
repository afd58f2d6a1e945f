#include "attributes/GenTagAttrib.h"

#include "attributes/AttribVisitor.h"
#include "name/NameStreams.h"
#include "name/ProgenitorGenerative.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {
bool g_copyDisabled = false;
bool g_splitDisabled = false;
} // namespace

void TQxGenTagSwitches::SetCopyDisabled(bool on) { g_copyDisabled = on; }
bool TQxGenTagSwitches::CopyDisabled() { return g_copyDisabled; }
void TQxGenTagSwitches::SetSplitDisabled(bool on) { g_splitDisabled = on; }
bool TQxGenTagSwitches::SplitDisabled() { return g_splitDisabled; }

void TQxGenTagFields::save_fields() const { write_gen_tag(m_genTag); }
void TQxGenTagFields::restore_fields(int) { read_gen_tag(m_genTag); }

void TQxGenTagDisambiguationFields::save_fields() const { write_int(static_cast<int>(m_flags)); }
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
    m_genTag = tag;
    RegisterNewName();
}

void TQxGenTagAttrib::SetGenTag(const KRVTQxGenTag& tag) {
    backup();
    if (tag.GetAdditionalDataForQuickLookupIndex() == m_genTag.GetAdditionalDataForQuickLookupIndex()) {
        m_genTag = tag;
        return;
    }
    TagUtil::RemoveFromQuickLookUpTable(this);
    m_genTag = tag;
    TagUtil::AddToQuickLookUpTable(this);
}

void TQxGenTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxNameTagAttrib::Accept(visitor);
    visitor->Visit(this);
}

std::uint32_t TQxGenTagAttrib::QLTExtraData() const {
    return static_cast<std::uint32_t>(m_genTag.GetAdditionalDataForQuickLookupIndex());
}

std::uint32_t TQxGenTagAttrib::Select(TQxNameTagAttrib* other) {
    if (!is_this(other)) return KRVTQxMergeSelector::eUndecided;
    return m_genTag.Select(static_cast<TQxGenTagAttrib*>(other)->m_genTag, KRVTQxMergeSelector::eSchemeDefault);
}

bool TQxGenTagAttrib::IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) {
    if (!is_this(other)) return false;
    auto* o = static_cast<TQxGenTagAttrib*>(other);
    if (!(o->m_featureId == m_featureId) || o->m_genTag != m_genTag || !NestedNamesEqual(other, limit)) return false;
    auto* mine = static_cast<TQxGenTagDisambiguationAttrib*>(find_leaf_attrib(this, TQxGenTagDisambiguationAttrib::s_typeNumber));
    auto* theirs = static_cast<TQxGenTagDisambiguationAttrib*>(find_leaf_attrib(o, TQxGenTagDisambiguationAttrib::s_typeNumber));
    return mine == nullptr || theirs == nullptr || mine->GetFlags() == theirs->GetFlags();
}

void TQxGenTagAttrib::AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) {
    AppendDigest(values, 20, {m_genTag.GetProfileNumber(), m_genTag.GetPathNumber(), m_genTag.GetFlags()}, limit);
}

ATTRIB* TQxGenTagAttrib::DuplicateOnto(ENTITY* target) {
    auto* copy = new TQxGenTagAttrib(target, m_featureId, m_genTag);
    if (auto* d = static_cast<TQxGenTagDisambiguationAttrib*>(find_leaf_attrib(this, TQxGenTagDisambiguationAttrib::s_typeNumber)))
        new TQxGenTagDisambiguationAttrib(copy, d->GetFlags());
    if (auto* oc = static_cast<TQxOrderCountAttrib*>(find_leaf_attrib(this, TQxOrderCountAttrib::s_typeNumber)))
        new TQxOrderCountAttrib(copy, oc->GetOrderCountData());
    return DuplicateNestedOnto(copy);
}

KRVTQxTagProgenitorData* TQxGenTagAttrib::CreateProgenitorData() const {
    auto* d = static_cast<TQxGenTagDisambiguationAttrib*>(find_leaf_attrib(this, TQxGenTagDisambiguationAttrib::s_typeNumber));
    return new KRVTQxGenTagProgenitorData(m_featureId, m_genTag,
                                          d != nullptr ? new KRVTQxGenTagDisambiguationData(d->GetFlags()) : nullptr);
}

void TQxGenTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    const int kind = other != nullptr ? other->identity(1) : -1;
    const std::uint32_t flags = m_genTag.GetFlags();
    if (kind == FACE_TYPE && KRVTQxGenTag::IsPlaneTermination()) {
        // The face on a start or termination plane keeps its name on the survivor.
        if (ownerDeleted && (flags & (KRVTQxGenTag::c_faceOnStartPlane | KRVTQxGenTag::c_faceOnTermPlane)) != 0)
            new TQxGenTagAttrib(other, m_featureId, m_genTag);
        return;
    }
    if (kind == VERTEX_TYPE && !ownerDeleted && (flags & KRVTQxGenTag::c_primitive) != 0 &&
        TagUtil::GetNameTagAttrib(other) == nullptr)
        return;
    TQxGenNameTag::merge_owner(other, ownerDeleted);
}
