#include "attributes/SweepGenTagAttrib.h"

#include <algorithm>

#include "attributes/AttribVisitor.h"
#include "name/NameStreams.h"
#include "name/ProgenitorGenerative.h"
#include "name/TagUtil.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"

namespace {

void WriteNumbers(const std::vector<std::uint32_t>& numbers) {
    write_int(static_cast<int>(numbers.size()));
    for (std::uint32_t n : numbers) write_int(static_cast<int>(n));
}

// Appended one by one, so a corrupt count ends with the stream's own error.
void ReadNumbers(std::vector<std::uint32_t>& numbers) {
    const int n = read_int();
    for (int i = 0; i < n; ++i) numbers.push_back(static_cast<std::uint32_t>(read_int()));
}

bool Contains(const std::vector<std::uint32_t>& numbers, std::uint32_t n) {
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

} // namespace

void TQxSweepGenTagFields::save_fields() const {
    write_gen_tag(m_genTag);
    write_int(static_cast<int>(m_coedgeDirection));
    WriteNumbers(m_extraProfileNumbers);
    WriteNumbers(m_extraPathNumbers);
    WriteNumbers(m_guideNumbers);
    write_embedded_name(m_guideFaceName);
    write_int(m_orderCount.Order());
    write_int(m_orderCount.Count());
}

void TQxSweepGenTagFields::restore_fields(int version) {
    read_gen_tag(m_genTag);
    m_coedgeDirection = static_cast<std::uint32_t>(read_int());
    ReadNumbers(m_extraProfileNumbers);
    ReadNumbers(m_extraPathNumbers);
    ReadNumbers(m_guideNumbers);
    if (version >= 18)
        read_embedded_name(m_guideFaceName);
    else
        read_legacy_name_record(m_guideFaceName);
    if (version >= 20) {
        const int order = read_int();
        const int count = read_int();
        m_orderCount = KRVTQxOrderCountData(order, count);
    }
}

TQxSweepGenTagAttrib::TQxSweepGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag,
                                           std::uint32_t coedgeDirection)
    : TQxFeatureNameTag(owner, id) {
    m_genTag = tag;
    m_coedgeDirection = coedgeDirection;
    RegisterNewNames();
}

TQxSweepGenTagAttrib::TQxSweepGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag,
                                           std::uint32_t coedgeDirection, const NumberVec& extraProfileNumbers,
                                           const NumberVec& extraPathNumbers, const NumberVec& guideNumbers,
                                           KRVTQxEmbeddedName guideFaceName, const KRVTQxOrderCountData& orderCount)
    : TQxFeatureNameTag(owner, id) {
    m_genTag = tag;
    m_coedgeDirection = coedgeDirection;
    m_extraProfileNumbers = extraProfileNumbers;
    m_extraPathNumbers = extraPathNumbers;
    m_guideNumbers = guideNumbers;
    m_guideFaceName = guideFaceName;
    m_orderCount = orderCount;
    RegisterNewNames();
}

KRVTQxQuickLookupIndex TQxSweepGenTagAttrib::ExtraKey(std::uint32_t profileNumber) const {
    return KRVTQxQuickLookupIndex(m_featureId, static_cast<std::int32_t>(profileNumber));
}

// A tag without an identifier never reaches the service, with any of its keys.
void TQxSweepGenTagAttrib::RegisterAll() {
    if (m_featureId.empty()) return;
    TagUtil::AddToQuickLookUpTable(this);
    for (std::uint32_t n : m_extraProfileNumbers) TagUtil::AddToQuickLookUpTable(ExtraKey(n), this);
}

void TQxSweepGenTagAttrib::UnregisterAll() {
    if (m_featureId.empty()) return;
    TagUtil::RemoveFromQuickLookUpTable(this);
    for (std::uint32_t n : m_extraProfileNumbers) TagUtil::RemoveFromQuickLookUpTable(ExtraKey(n), this);
}

void TQxSweepGenTagAttrib::RegisterNewNames() {
    if (!QuickLookupRegistrationGuard::IsSet() && !is_backup_copy()) RegisterAll();
}

void TQxSweepGenTagAttrib::AddExtraProfileNumber(const std::uint32_t& n) {
    if (n == m_genTag.GetProfileNumber() || Contains(m_extraProfileNumbers, n)) return;
    backup();
    m_extraProfileNumbers.push_back(n);
    if (!QuickLookupRegistrationGuard::IsSet() && !m_featureId.empty()) TagUtil::AddToQuickLookUpTable(ExtraKey(n), this);
}

void TQxSweepGenTagAttrib::AddExtraPathNumber(const std::uint32_t& n) {
    if (n == m_genTag.GetPathNumber() || Contains(m_extraPathNumbers, n)) return;
    backup();
    m_extraPathNumbers.push_back(n);
}

void TQxSweepGenTagAttrib::AddGuideNumber(const std::uint32_t& n) {
    if (Contains(m_guideNumbers, n)) return;
    backup();
    m_guideNumbers.push_back(n);
}

void TQxSweepGenTagAttrib::AddGuideFaceName(const KRVTQxEmbeddedName& name) {
    backup();
    m_guideFaceName = name;
}

void TQxSweepGenTagAttrib::SetOrderCountData(const KRVTQxOrderCountData& orderCount) {
    if (orderCount.Order() == 0 || orderCount.Count() == 0) return;
    backup();
    m_orderCount = orderCount;
}

void TQxSweepGenTagAttrib::SetGenTag(const KRVTQxGenTag& tag) {
    if (tag == m_genTag) return;
    backup();
    // The main entry goes whatever the current tag, so that none is left behind.
    const bool guarded = QuickLookupRegistrationGuard::IsSet();
    if (!guarded) TagUtil::RemoveFromQuickLookUpTable(this);
    m_genTag = tag;
    if (!guarded && tag.IsNotNull()) TagUtil::AddToQuickLookUpTable(this);
}

void TQxSweepGenTagAttrib::SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
    backup();
    UnregisterAll();
    TQxTagAttrib::SetFeatureIdentifier(id);
    RegisterAll();
}

void TQxSweepGenTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxNameTagAttrib::Accept(visitor);
    visitor->Visit(this);
}

std::uint32_t TQxSweepGenTagAttrib::Select(TQxNameTagAttrib* other) {
    if (!is_this(other)) return KRVTQxMergeSelector::eUndecided;
    return m_genTag.Select(static_cast<TQxSweepGenTagAttrib*>(other)->m_genTag, KRVTQxMergeSelector::eSchemeDefault);
}

bool TQxSweepGenTagAttrib::IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) {
    if (!is_this(other)) return false;
    auto* o = static_cast<TQxSweepGenTagAttrib*>(other);
    return o->m_featureId == m_featureId && o->m_genTag == m_genTag && o->m_extraProfileNumbers == m_extraProfileNumbers &&
           o->m_extraPathNumbers == m_extraPathNumbers && o->m_guideNumbers == m_guideNumbers &&
           o->m_guideFaceName == m_guideFaceName && o->m_coedgeDirection == m_coedgeDirection &&
           NestedNamesEqual(other, limit) && o->m_orderCount == m_orderCount;
}

void TQxSweepGenTagAttrib::AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) {
    std::vector<std::uint32_t> payload{m_genTag.GetProfileNumber(), m_genTag.GetPathNumber(), m_genTag.GetFlags()};
    for (const NumberVec* numbers : {&m_extraProfileNumbers, &m_extraPathNumbers, &m_guideNumbers})
        payload.insert(payload.end(), numbers->begin(), numbers->end());
    payload.insert(payload.end(), {m_guideFaceName.NameCookie(), m_coedgeDirection,
                                   static_cast<std::uint32_t>(m_orderCount.Order()),
                                   static_cast<std::uint32_t>(m_orderCount.Count())});
    AppendDigest(values, 37, payload, limit);
}

ATTRIB* TQxSweepGenTagAttrib::DuplicateOnto(ENTITY* target) {
    auto* copy = new TQxSweepGenTagAttrib(target, m_featureId, m_genTag, m_coedgeDirection, m_extraProfileNumbers,
                                          m_extraPathNumbers, m_guideNumbers, m_guideFaceName, m_orderCount);
    return DuplicateNestedOnto(copy);
}

KRVTQxTagProgenitorData* TQxSweepGenTagAttrib::CreateProgenitorData() const {
    return new KRVTQxSweepProgenitorData(m_featureId, m_genTag, m_coedgeDirection, m_extraProfileNumbers,
                                         m_extraPathNumbers, m_guideNumbers, m_guideFaceName, m_orderCount);
}

std::vector<KRVTQxQuickLookupIndex> TQxSweepGenTagAttrib::QuickLookupKeys() const {
    std::vector<KRVTQxQuickLookupIndex> keys = TQxNameTagAttrib::QuickLookupKeys();
    if (!keys.empty())
        for (std::uint32_t n : m_extraProfileNumbers) keys.push_back(ExtraKey(n));
    return keys;
}

void TQxSweepGenTagAttrib::lose() {
    if (owner() != nullptr && HasHistory(this)) UnregisterAll();
    TQxNameTagAttrib::lose();
}

void TQxSweepGenTagAttrib::fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) {
    TQxNameTagAttrib::fix_common(array, reason);
    if (HasHistory(this)) RegisterAll();
}

void TQxSweepGenTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (other != nullptr && other->identity(1) == FACE_TYPE && KRVTQxGenTag::IsPlaneTermination()) {
        // The survivor gets the short form: the extra numbers stay with this face.
        const std::uint32_t planes = KRVTQxGenTag::c_faceOnStartPlane | KRVTQxGenTag::c_faceOnTermPlane;
        if (ownerDeleted && (m_genTag.GetFlags() & planes) != 0)
            new TQxSweepGenTagAttrib(other, m_featureId, m_genTag, m_coedgeDirection);
        return;
    }
    TQxFeatureNameTag::merge_owner(other, ownerDeleted);
}
