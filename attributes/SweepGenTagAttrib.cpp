/*
 * Stores, compares and edits the naming data of an entity made by a sweep. The fields struct moves
 * that data to and from the stream, turns it into digest words and builds the progenitor record;
 * the attribute adds the quick-lookup keys and the merge rule. Constructors fill the fields
 * through InitFields and register the name last, while later edits go through Modify. Extra
 * profile numbers double as lookup keys, so adding one and restoring one pass the same filter.
 */
#include "attributes/SweepGenTagAttrib.h"

#include <algorithm>

#include "name/NameStreams.h"
#include "name/ProgenitorGenerative.h"
#include "name/TagUtil.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Topology.h"

namespace {

void WriteNumbers(const std::vector<std::uint32_t>& numbers) {
    write_counted_list(numbers, [](std::uint32_t n) { write_int(static_cast<int>(n)); });
}

bool Contains(const std::vector<std::uint32_t>& numbers, std::uint32_t n) {
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

// Each extra profile number is a quick-lookup key of its own: never the main profile
// number, never twice (the setter's rule, and the restore's).
bool TakesExtraProfile(const TQxSweepGenTagFields& f, std::uint32_t n) {
    // With main profile number 5 and extras {7}, both 5 and 7 are refused and 9 is taken.
    return n != f.m_genTag.GetProfileNumber() && !Contains(f.m_extraProfileNumbers, n);
}

// Appended one by one, so a corrupt count ends with the stream's own error; a number
// `takes` refuses is passed over.
template <class Takes>
void ReadNumbers(std::vector<std::uint32_t>& numbers, Takes takes) {
    read_stored_list(1, [&] {
        // The number is read before `takes` is asked, so a refused one is still consumed and the
        // next read starts at the right place.
        const auto number = static_cast<std::uint32_t>(read_int());
        if (takes(number)) numbers.push_back(number);
    });
}
void ReadNumbers(std::vector<std::uint32_t>& numbers) {
    ReadNumbers(numbers, [](std::uint32_t) { return true; });
}

} // namespace

void TQxSweepGenTagFields::save_fields() const {
    // The order written here is the stream format and has to stay in step with restore_fields. The
    // tag comes before the extra profile numbers because the restore filters them against it.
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
    // The tag read above already holds the main profile number, and the filter sees each number as
    // it is appended: with main number 5, a stored 7, 7, 5 leaves {7}. The path and guide lists
    // below are taken as stored.
    ReadNumbers(m_extraProfileNumbers, [this](std::uint32_t n) { return TakesExtraProfile(*this, n); });
    ReadNumbers(m_extraPathNumbers);
    ReadNumbers(m_guideNumbers);
    // Both branches consume one name, in the form the stream's version holds, so the reads after
    // it stay aligned.
    if (version >= 18)
        read_embedded_name(m_guideFaceName);
    else
        read_legacy_name_record(m_guideFaceName);
    if (version >= 20) {
        // Two locals fix the reading order, order before count as saved; C++ leaves the evaluation
        // order of two calls inside one argument list open.
        const int order = read_int();
        const int count = read_int();
        m_orderCount = KRVTQxOrderCountData(order, count);
    }
}

bool TQxSweepGenTagFields::operator==(const TQxSweepGenTagFields& o) const {
    // The lists compare element by element, so extras {3, 4} and {4, 3} make different names.
    return m_genTag == o.m_genTag && m_extraProfileNumbers == o.m_extraProfileNumbers &&
           m_extraPathNumbers == o.m_extraPathNumbers && m_guideNumbers == o.m_guideNumbers &&
           m_guideFaceName == o.m_guideFaceName && m_coedgeDirection == o.m_coedgeDirection &&
           m_orderCount == o.m_orderCount;
}

void TQxSweepGenTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.insert(words.end(), {m_genTag.GetProfileNumber(), m_genTag.GetPathNumber(), m_genTag.GetFlags()});
    // The lists go in without their lengths: profiles {1, 2} with no paths and profiles {1} with
    // paths {2} give the same words. Equal words therefore do not prove equal fields; operator==
    // decides that.
    for (const std::vector<std::uint32_t>* numbers : {&m_extraProfileNumbers, &m_extraPathNumbers, &m_guideNumbers})
        words.insert(words.end(), numbers->begin(), numbers->end());
    words.insert(words.end(), {m_guideFaceName.NameCookie(), m_coedgeDirection, static_cast<std::uint32_t>(m_orderCount.Order()),
                               static_cast<std::uint32_t>(m_orderCount.Count())});
}

std::uint32_t TQxSweepGenTagFields::Select(const TQxSweepGenTagFields& other) const {
    // Only the generation tags take part in the choice; the extra numbers, guides and order data
    // have no say.
    return m_genTag.Select(other.m_genTag, KRVTQxMergeSelector::eSchemeDefault);
}

KRVTQxTagProgenitorData* TQxSweepGenTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxSweepProgenitorData(id, m_genTag, m_coedgeDirection, m_extraProfileNumbers, m_extraPathNumbers,
                                         m_guideNumbers, m_guideFaceName, m_orderCount);
}

TQxSweepGenTagAttrib::TQxSweepGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag,
                                           std::uint32_t coedgeDirection)
    : TQxFeatureNameTag(owner, id) {
    auto& f = InitFields();
    f.m_genTag = tag;
    f.m_coedgeDirection = coedgeDirection;
    // The tag has to be stored by now, because the datum of the main lookup key is its profile
    // number.
    RegisterNewName();
}

TQxSweepGenTagAttrib::TQxSweepGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxGenTag& tag,
                                           std::uint32_t coedgeDirection, const NumberVec& extraProfileNumbers,
                                           const NumberVec& extraPathNumbers, const NumberVec& guideNumbers,
                                           KRVTQxEmbeddedName guideFaceName, const KRVTQxOrderCountData& orderCount)
    : TQxFeatureNameTag(owner, id) {
    auto& f = InitFields();
    f.m_genTag = tag;
    f.m_coedgeDirection = coedgeDirection;
    f.m_extraProfileNumbers = extraProfileNumbers;
    f.m_extraPathNumbers = extraPathNumbers;
    f.m_guideNumbers = guideNumbers;
    f.m_guideFaceName = guideFaceName;
    f.m_orderCount = orderCount;
    // Registration comes after the lists are filled, since QuickLookupKeys makes a key from each
    // extra profile number.
    RegisterNewName();
}

KRVTQxQuickLookupIndex TQxSweepGenTagAttrib::ExtraKey(std::uint32_t profileNumber) const {
    return KRVTQxQuickLookupIndex(GetFeatureIdentifier(), static_cast<std::int32_t>(profileNumber));
}

std::vector<KRVTQxQuickLookupIndex> TQxSweepGenTagAttrib::QuickLookupKeys() const {
    // A tag without an identifier never reaches the service, with any of its keys.
    if (GetFeatureIdentifier().empty()) return {};
    std::vector<KRVTQxQuickLookupIndex> keys = TQxNameTagAttrib::QuickLookupKeys();
    // For profile number 5 with extras {7, 9}, keys with the datums 7 and 9 follow the main one
    // for 5, all under the same identifier.
    for (std::uint32_t n : GetExtraProfileNumbers()) keys.push_back(ExtraKey(n));
    return keys;
}

void TQxSweepGenTagAttrib::AddExtraProfileNumber(const std::uint32_t& n) {
    // A refused number returns before Modify, so it leaves no undo record behind.
    if (!TakesExtraProfile(fields(), n)) return;
    Modify([n](auto& f) { f.m_extraProfileNumbers.push_back(n); });
}

void TQxSweepGenTagAttrib::AddExtraPathNumber(const std::uint32_t& n) {
    // Path numbers follow the same rule against the main path number, although they make no lookup
    // keys.
    if (n == GetGenTag().GetPathNumber() || Contains(GetExtraPathNumbers(), n)) return;
    Modify([n](auto& f) { f.m_extraPathNumbers.push_back(n); });
}

void TQxSweepGenTagAttrib::AddGuideNumber(const std::uint32_t& n) {
    // Guides have no main number to compare with, so only a repeat is refused.
    if (Contains(GetGuideNumbers(), n)) return;
    Modify([n](auto& f) { f.m_guideNumbers.push_back(n); });
}

void TQxSweepGenTagAttrib::AddGuideFaceName(const KRVTQxEmbeddedName& name) {
    Modify([&name](auto& f) { f.m_guideFaceName = name; });
}

void TQxSweepGenTagAttrib::SetOrderCountData(const KRVTQxOrderCountData& orderCount) {
    // One zero is enough to ignore the pair: (3, 0) leaves the stored one as it was.
    if (orderCount.Order() == 0 || orderCount.Count() == 0) return;
    Modify([&orderCount](auto& f) { f.m_orderCount = orderCount; });
}

void TQxSweepGenTagAttrib::SetGenTag(const KRVTQxGenTag& tag) {
    // Setting an equal tag ends here, with nothing recorded or changed.
    if (tag == GetGenTag()) return;
    Modify([&tag](auto& f) { f.m_genTag = tag; });
    // Set to the null tag, the name keeps no main entry.
    if (tag.IsNull() && !QuickLookupRegistrationGuard::IsSet()) TagUtil::RemoveFromQuickLookUpTable(this);
}

void TQxSweepGenTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    // Merging with a face while plane termination is on is settled entirely here, and the base
    // class is not asked even when no tag gets made. Every other merge, including one with a null
    // entity, goes to the base class.
    if (other != nullptr && other->identity(1) == FACE_TYPE && KRVTQxGenTag::IsPlaneTermination()) {
        // The survivor gets the short form: the extra numbers stay with this face.
        const std::uint32_t planes = KRVTQxGenTag::c_faceOnStartPlane | KRVTQxGenTag::c_faceOnTermPlane;
        // Either plane bit will do, but this owner must be the one going away. The new attribute
        // is tied to the other face by its constructor, so its pointer is not kept.
        if (ownerDeleted && (GetGenTag().GetFlags() & planes) != 0)
            new TQxSweepGenTagAttrib(other, GetFeatureIdentifier(), GetGenTag(), GetCoedgeDirection());
        return;
    }
    TQxFeatureNameTag::merge_owner(other, ownerDeleted);
}
