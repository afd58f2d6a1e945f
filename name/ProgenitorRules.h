#pragma once

// Rules that the progenitor ids of several feature families share. Each id calls
// the rule it follows, so a family's departure from the common rule shows at the
// call instead of in a private copy of the rule.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <type_traits>

#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/MergeSelector.h"
#include "name/OrderCountData.h"

namespace KRVTQxProgenitorRules {

using ESelection = KRVTQxMergeSelector::ESelection;
using NameSet = std::set<KRVTQxEmbeddedName, KRVTQxEmbeddedNameLess>;

// The null-first prefix of Select: a record that names something beats one that
// does not; a null record takes the other. Answers eUndecided when both are
// non-null. `bothNull` is what the family answers when both are null (most take
// the other; a few keep this one).
inline ESelection NullFirst(bool thisNull, bool otherNull,
                            ESelection bothNull = KRVTQxMergeSelector::eSelectOther) {
    if (thisNull && otherNull) return bothNull;
    if (!thisNull && otherNull) return KRVTQxMergeSelector::eSelectThis;
    if (thisNull) return KRVTQxMergeSelector::eSelectOther;
    return KRVTQxMergeSelector::eUndecided;
}

// The smaller cookie wins; equal cookies take the other.
inline ESelection SmallerName(const KRVTQxEmbeddedName& self, const KRVTQxEmbeddedName& other) {
    return self.NameCookie() < other.NameCookie() ? KRVTQxMergeSelector::eSelectThis
                                                  : KRVTQxMergeSelector::eSelectOther;
}

// Selection by the smallest name of two name sets: an empty set takes the other.
inline ESelection SmallestOfSets(const NameSet& self, const NameSet& other) {
    if (self.empty() || other.empty()) return KRVTQxMergeSelector::eSelectOther;
    return SmallerName(*self.begin(), *other.begin());
}

// Tag-then-name selection: a non-null generated tag beats a null one; two null
// tags fall back to the names; two non-null tags to the generated-tag rule.
inline ESelection TagThenName(const KRVTQxGenTag& selfTag, const KRVTQxEmbeddedName& selfName,
                              const KRVTQxGenTag& otherTag, const KRVTQxEmbeddedName& otherName) {
    const bool selfEmpty = selfTag.IsNull(), otherEmpty = otherTag.IsNull();
    if (!selfEmpty && otherEmpty) return KRVTQxMergeSelector::eSelectThis;
    if (selfEmpty && !otherEmpty) return KRVTQxMergeSelector::eSelectOther;
    if (selfEmpty) return SmallerName(selfName, otherName);
    return selfTag.Select(otherTag, KRVTQxMergeSelector::eSchemeDefault);
}

// Entity kind of a record built from a generated tag alone: face 3 when the face
// bit is set, else edge 2 when the edge bit is set, else the vertex bit (1 or 0).
inline std::uint32_t EntityTypeFromGenTagFlags(const KRVTQxGenTag& tag) {
    const std::uint32_t flags = tag.GetFlags();
    if (flags & 0x4u) return 3;
    if (flags & 0x2u) return 2;
    return flags & 0x1u;
}

// The 32-bit key of a record with a generated tag and a name: the tag's profile
// number unless the whole tag is null, then the name's cookie.
inline std::uint32_t KeyFromTagOrName(const KRVTQxGenTag& tag, const KRVTQxEmbeddedName& name) {
    return tag.IsNull() ? name.NameCookie() : tag.GetProfileNumber();
}

// Whether every name of `part` is in `whole`, by one ordered walk of both sets.
inline bool Includes(const NameSet& whole, const NameSet& part) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end(), KRVTQxEmbeddedNameLess());
}

// Two sets hold the same names (same size, same names in order).
inline bool SameNames(const NameSet& a, const NameSet& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Parameters within this distance share a position; the test is strict.
constexpr double c_parameterTolerance = 1e-6;
inline bool SameParameter(double a, double b) { return std::fabs(a - b) < c_parameterTolerance; }

// Order counts of two records match by the order-count rule with the asking
// record's own order count first (the rule is not symmetric).
inline bool OrderCountsMatch(const KRVTQxOrderCountData& own, const KRVTQxOrderCountData& other,
                             std::uint32_t namingVersion) {
    return KRVTQxOrderCountData::Match(own, other, namingVersion);
}

// Roll support for records with container members: the kernel exchanges the two
// states of an attribute through their own copy operations, so the container
// storage must stay where it is. The header exchange is undone at once; both
// containers end exactly as they were.
template <class Container>
void SwapStlMemoryForRoll(Container& a, Container& b) {
    if (&a == &b) return;
    a.swap(b);
    a.swap(b);
}

} // namespace KRVTQxProgenitorRules
