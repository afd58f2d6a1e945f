/*
 * Saves, restores, compares and digests the naming data of corner faces, and carries a pair of
 * progenitor entities along when their owner is split or copied. The two tags keep their data in
 * field structs, whose save and restore functions must handle the same values in the same order.
 * The corner tag fills its fields and then registers its name. The marker neither registers nor
 * saves anything, so its pair lives only in memory.
 */
#include "attributes/CornerTagAttrib.h"

#include <algorithm>

#include "attributes/NameTagMerge.h"
#include "name/NameStreams.h"
#include "name/Scopes.h"
#include "platform/kernel/Queries.h"

// ---- corner tag

bool TQxNamesEqualUpToRotation(const std::vector<KRVTQxEmbeddedName>& a, const std::vector<KRVTQxEmbeddedName>& b) {
    // The empty test also protects what follows: equal sizes then mean that b has a front element
    // and that the modulus below is not zero.
    if (a.empty() || a.size() != b.size()) return false;
    const auto start = std::find(a.begin(), a.end(), b.front());
    if (start == a.end()) return false;
    // The offset lines b up with a. For a = P, Q, R and b = Q, R, P, k is 1, and at i = 2 the
    // index (1 + 2) % 3 wraps to 0, where P matches.
    const std::size_t k = static_cast<std::size_t>(start - a.begin());
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[(k + i) % a.size()] != b[i]) return false;
    return true;
}

// The names go first and the type second, the order in which restore_fields reads them.
void TQxCornerTagFields::save_fields() const {
    TQxStoredList::WriteNames(m_names);
    write_int(static_cast<int>(m_type));
}

void TQxCornerTagFields::restore_fields(int version) {
    TQxStoredList::ReadNames(m_names, version);
    m_type = static_cast<std::uint32_t>(read_int());
}

bool TQxCornerTagFields::operator==(const TQxCornerTagFields& o) const {
    return TQxNamesEqualUpToRotation(m_names, o.m_names);
}

// Equal lists may start at different names, so words taken in list order would separate tags that
// operator== holds equal. The count is the same for every rotation.
void TQxCornerTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.insert(words.end(), {m_type, static_cast<std::uint32_t>(m_names.size())});
}

KRVTQxTagProgenitorData* TQxCornerTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxCornerProgenitorData(id, m_names, static_cast<std::int32_t>(m_type));
}

TQxCornerTagAttrib::TQxCornerTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, std::uint32_t type,
                                       const KRVTQxEmbeddedNameVec& names)
    : TQxSheetMetalNameTag(owner, id) {
    auto& f = InitFields();
    f.m_names = names;
    f.m_type = type;
    // Registration comes last so that it runs on filled fields, not on an empty name list.
    RegisterNewName();
}

// ---- corner-sculpt tag

void TQxCornerSculptTagFields::save_fields() const {
    write_embedded_name(m_id.GetLeftProgenitorName());
    write_embedded_name(m_id.GetRightProgenitorName());
    write_int(static_cast<int>(m_id.GetLeftEntityType()));
    write_int(static_cast<int>(m_id.GetRightEntityType()));
}

// From 28 the id; version 27 stored four values no reader trusts; before, nothing.
void TQxCornerSculptTagFields::restore_fields(int version) {
    // Reset first, so that the early return and version 27 both leave a default id rather than
    // earlier contents.
    m_id = KRVTQxCornerProgenitorId();
    if (version < 27) return;
    KRVTQxEmbeddedName left, right;
    // All four values are read for version 27 too, although they are then dropped. Skipping them
    // would leave the stream in the middle of the record.
    read_embedded_name(left);
    read_embedded_name(right);
    const auto leftType = static_cast<KRVTQxCornerProgenitorId::EEntityType>(read_int());
    const auto rightType = static_cast<KRVTQxCornerProgenitorId::EEntityType>(read_int());
    if (version >= 28) m_id = KRVTQxCornerProgenitorId(left, right, leftType, rightType);
}

void TQxCornerSculptTagFields::AppendDigestWords(std::vector<std::uint32_t>& words) const {
    words.insert(words.end(), {m_id.GetLeftProgenitorName().NameCookie(), m_id.GetRightProgenitorName().NameCookie(),
                               std::uint32_t(m_id.GetLeftEntityType()), std::uint32_t(m_id.GetRightEntityType())});
}

KRVTQxTagProgenitorData* TQxCornerSculptTagFields::MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
    return new KRVTQxCornerSculptProgenitorData(id, m_id);
}

bool TQxCornerSculptTagAttrib::IsTrackingTwoEntitiesOfSameType() const {
    const auto left = GetProgenitor().GetLeftEntityType();
    // The range test relies on the order of the enumerators from eFace to eVertex. Only the left
    // side is tested against it, since the equality extends the result to the right side.
    return left >= KRVTQxCornerProgenitorId::eFace && left <= KRVTQxCornerProgenitorId::eVertex &&
           GetProgenitor().GetRightEntityType() == left;
}

void TQxCornerSculptTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!is_face(other)) return;
    // A move is right only when the owner goes and the target has no name tag. If the owner stays
    // or the target is already named, the base policy decides.
    if (ownerDeleted && TQxNameTagAttrib::FindOn(other) == nullptr) {
        move(other);
        return;
    }
    TQxProgenitorIdNameTag::merge_owner(other, ownerDeleted);
}

void TQxCornerSculptTagAttrib::register_type(restore_def*& parentTable) {
    TQxProgenitorIdNameTag::register_type(parentTable);
    // The policy finds the tag by its kind code, which only this class answers.
    TQxNameTagMergeQueries::s_tracksTwoEntitiesOfSameType = [](const TQxNameTagAttrib* sculpt) {
        // The cast is unchecked, so the policy must pass only a corner-sculpt tag.
        return static_cast<const TQxCornerSculptTagAttrib*>(sculpt)->IsTrackingTwoEntitiesOfSameType();
    };
}

// ---- corner-sculpt marker

TQxCornerSculptAttrib::TQxCornerSculptAttrib(ENTITY* owner, ENTITY* firstProgenitor, ENTITY* secondProgenitor)
    : TQxAttribLevel(owner) {
    auto& f = InitFields();
    f.m_first = firstProgenitor;
    f.m_second = secondProgenitor;
}

void TQxCornerSculptAttrib::split_owner(ENTITY* piece) {
    // The FindOn test keeps a piece at one marker, however often it is reported as split.
    if (piece == nullptr || FindOn(piece) != nullptr) return;
    new TQxCornerSculptAttrib(piece, GetFirstProgenitor(), GetSecondProgenitor());
}

void TQxCornerSculptAttrib::copy_owner(ENTITY* copy) {
    if (copy == nullptr) return;
    KRVTQxSetActivePartition partition(copy);
    // Here the copy is itself an attribute, not a wire. The is_this test must precede the cast,
    // because type() may be asked only of a name tag.
    if (!TQxNameTagAttrib::is_this(copy) || static_cast<TQxNameTagAttrib*>(copy)->type() != KRVTQ::eGenTagAttrib) return;
    if (FindOn(copy) != nullptr) return;
    new TQxCornerSculptAttrib(copy, GetFirstProgenitor(), GetSecondProgenitor());
}
