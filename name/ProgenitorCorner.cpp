/*
 * Decides which of two corner ids wins a merge through a chain of tests: null state, number of
 * face sides, plain faces or edges, then name cookies. Each test hands on only when undecided, and
 * the last one always picks an id. Sides are counted or sorted, so swapping left and right can
 * change equality but not the ranking.
 */
#include "name/ProgenitorCorner.h"

#include <utility>

#include "name/ProgenitorRules.h"

namespace {

using Selection = KRVTQxMergeSelector::ESelection;
using EEntityType = KRVTQxCornerProgenitorId::EEntityType;

// Bend faces count the same as plain ones here; the later tie-break tells them apart.
bool IsFaceSide(EEntityType t) {
    return t == KRVTQxCornerProgenitorId::eFace || t == KRVTQxCornerProgenitorId::eBendFace;
}
bool IsPlainFace(EEntityType t) { return t == KRVTQxCornerProgenitorId::eFace; }
bool IsEdge(EEntityType t) { return t == KRVTQxCornerProgenitorId::eEdge; }

// The larger value wins; undecided when equal.
template <class T>
Selection LargerWins(const T& self, const T& other) {
    if (self == other) return KRVTQxMergeSelector::eUndecided;
    return self > other ? KRVTQxMergeSelector::eSelectThis : KRVTQxMergeSelector::eSelectOther;
}

// Sorting removes the left and right roles: cookies 9, 4 and 4, 9 both become (4, 9).
std::pair<std::uint32_t, std::uint32_t> SortedCookies(const KRVTQxEmbeddedName& a, const KRVTQxEmbeddedName& b) {
    const std::uint32_t x = a.NameCookie(), y = b.NameCookie();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

} // namespace

bool KRVTQxCornerProgenitorId::operator==(const KRVTQxCornerProgenitorId& o) const {
    return m_left == o.m_left && m_right == o.m_right && m_leftType == o.m_leftType && m_rightType == o.m_rightType;
}

bool KRVTQxCornerProgenitorId::IsNull() const {
    return m_left.IsNull() && m_right.IsNull() && m_leftType == eNoEntity && m_rightType == eNoEntity;
}

int KRVTQxCornerProgenitorId::CountTypes(bool (*test)(EEntityType)) const {
    return int(test(m_leftType)) + int(test(m_rightType));
}

KRVTQxMergeSelector::ESelection KRVTQxCornerProgenitorId::Select(const KRVTQxCornerProgenitorId& other) const {
    // Unlike most families, two null corner ids keep this one.
    const Selection byNull =
        KRVTQxProgenitorRules::NullFirst(IsNull(), other.IsNull(), KRVTQxMergeSelector::eSelectThis);
    if (byNull != KRVTQxMergeSelector::eUndecided) return byNull;

    const int faces = CountTypes(IsFaceSide);
    const Selection byFaces = LargerWins(faces, other.CountTypes(IsFaceSide));
    if (byFaces != KRVTQxMergeSelector::eUndecided) return byFaces;

    // Plain faces break a tie between face sides, edges a tie without any.
    bool (*const tieBreak)(EEntityType) = faces > 0 ? IsPlainFace : IsEdge;
    // Both ids have equally many face sides by now, so this id's count picks the right tie-break
    // for both. A face and an edge against a bend face and an edge tie at one face side, then win
    // by one plain face to none.
    const Selection byKind = LargerWins(CountTypes(tieBreak), other.CountTypes(tieBreak));
    if (byKind != KRVTQxMergeSelector::eUndecided) return byKind;

    return SelectSmallerName(other);
}

KRVTQxMergeSelector::ESelection
KRVTQxCornerProgenitorId::SelectSmallerName(const KRVTQxCornerProgenitorId& other) const {
    // (smaller, larger) pairs compare smaller name first; a tie keeps this.
    const auto mine = SortedCookies(m_left, m_right), theirs = SortedCookies(other.m_left, other.m_right);
    // With cookies 4, 9 here and 7, 4 there, (4, 7) is less than (4, 9), so the other id wins.
    return theirs < mine ? KRVTQxMergeSelector::eSelectOther : KRVTQxMergeSelector::eSelectThis;
}
