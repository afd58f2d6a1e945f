/*
 * Tests and ranks data made of a name and a list of profile positions. The test is lenient: a null
 * name or an empty list cannot rule a pair out, and lists are compared by length alone. The
 * ranking goes further, through name, length and then the position values, and keeps this object
 * when nothing differs.
 */
#include "name/ProgenitorCutXBend.h"

#include <cstddef>

namespace {

using ESelection = KRVTQxMergeSelector::ESelection;

// The smaller value wins; equal values leave the choice open.
template <class T>
ESelection Smaller(const T& self, const T& other) {
    if (self < other) return KRVTQxMergeSelector::eSelectThis;
    if (other < self) return KRVTQxMergeSelector::eSelectOther;
    return KRVTQxMergeSelector::eUndecided;
}

} // namespace

bool KRVTQxWrapperDataCutXBend::Disambiguate(const KRVTQxWrapperDataCutXBend& other) const {
    // A null name on either side is accepted at once, before the positions are looked at.
    if (GetName().IsNull() || other.GetName().IsNull()) return true;
    if (GetName() != other.GetName()) return false;
    const KRVTQxCutXBendProfilePositionVec& mine = GetProfilePositionVect();
    const KRVTQxCutXBendProfilePositionVec& theirs = other.GetProfilePositionVect();
    if (mine.empty() || theirs.empty()) return true;
    return mine.size() == theirs.size();
}

ESelection KRVTQxWrapperDataCutXBend::Select(const KRVTQxWrapperDataCutXBend& other) const {
    if (const ESelection s = Smaller(GetName().NameCookie(), other.GetName().NameCookie())) return s;
    const KRVTQxCutXBendProfilePositionVec& mine = GetProfilePositionVect();
    const KRVTQxCutXBendProfilePositionVec& theirs = other.GetProfilePositionVect();
    // This must come before the loop, which indexes both lists but is bounded by the size of this
    // one.
    if (const ESelection s = Smaller(mine.size(), theirs.size())) return s;
    // Exact comparison from the second position on; the first takes no part.
    for (std::size_t i = 1; i < mine.size(); ++i) {
        // Count outranks order: order 3 of count 4 beats order 1 of count 5.
        if (const ESelection s = Smaller(mine[i].GetCount(), theirs[i].GetCount())) return s;
        if (const ESelection s = Smaller(mine[i].GetOrder(), theirs[i].GetOrder())) return s;
        if (const ESelection s = Smaller(mine[i].GetParam(), theirs[i].GetParam())) return s;
    }
    return KRVTQxMergeSelector::eSelectThis;
}

void KRVTQxWrapperDataCutXBend::swap_stl_memory_for_roll(KRVTQxWrapperDataCutXBend* other) {
    if (other != nullptr) KRVTQxProgenitorRules::SwapStlMemoryForRoll(Positions(), other->Positions());
}

ESelection KRVTQxCutXBendCappingFaceProgId::Select(const KRVTQxCutXBendCappingFaceProgId& other) const {
    // The face names are consulted only when the null test leaves the choice open.
    if (const ESelection s = KRVTQxProgenitorRules::NullFirst(IsNull(), other.IsNull())) return s;
    return KRVTQxProgenitorRules::SmallerName(m_faceName, other.m_faceName);
}
