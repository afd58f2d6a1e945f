#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "name/FeatureId.h"
#include "name/GenTag.h"
#include "platform/kernel/Queries.h"
#include "testkit/ModelNames.h"

// What the builder families' tests read back from the names a pass made: feature
// identifiers and tags as the tests write them, names as (profile, path, flags), and the
// tags of a class and a feature on an entity or a body.
namespace tqx_testkit {

// One feature outside any pattern.
inline KRVTQxFeatureIdentifier Id(std::uint32_t node) {
    KRVTQxFeatureTag tag;
    tag.push_back(KRVTQxFeatureId(node, KRVTQxFeatureId::c_noArrayElem));
    return KRVTQxFeatureIdentifier(tag);
}
// An identifier of (node, array element) pairs; Id({}) is the empty identifier.
inline KRVTQxFeatureIdentifier Id(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> elements) {
    KRVTQxFeatureTag tag;
    for (auto [node, element] : elements) tag.push_back(KRVTQxFeatureId(node, element));
    return KRVTQxFeatureIdentifier(tag);
}

inline KRVTQxGenTag Tag(std::uint32_t profile, std::uint32_t path, std::uint32_t flags) {
    KRVTQxGenTag t;
    t.SetProfilePathDumTag(profile, path, flags);
    return t;
}

// A name as the case tables write it.
struct Name {
    std::uint32_t profile = 0, path = 0, flags = 0;
    bool operator==(const Name& o) const { return profile == o.profile && path == o.path && flags == o.flags; }
    bool operator!=(const Name& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& os, const Name& n) {
    return os << "(" << n.profile << ", " << n.path << ", 0x" << std::hex << n.flags << std::dec << ")";
}
inline std::ostream& operator<<(std::ostream& os, const std::optional<Name>& n) {
    if (!n) return os << "none";
    return os << *n;
}
inline Name NameOf(const KRVTQxGenTag& t) { return {t.GetProfileNumber(), t.GetPathNumber(), t.GetFlags()}; }

// The tags of class T on the entity (of the feature, when one is given), newest first.
template <class T>
std::vector<T*> TagsOf(const ENTITY* e, const std::optional<KRVTQxFeatureIdentifier>& feature = std::nullopt) {
    std::vector<T*> out;
    for (T* t = T::FindOn(e); t != nullptr; t = T::FindNextOn(t))
        if (!feature || t->GetFeatureIdentifier() == *feature) out.push_back(t);
    return out;
}
// Their names, in the same order.
template <class T>
std::vector<Name> NamesOf(const ENTITY* e, const std::optional<KRVTQxFeatureIdentifier>& feature = std::nullopt) {
    std::vector<Name> out;
    for (T* t : TagsOf<T>(e, feature)) out.push_back(NameOf(t->GetGenTag()));
    return out;
}

// The side a name was made on: the generated tag's disambiguation leaf, the sweep tag's
// coedge direction.
inline std::uint32_t SideOf(const TQxGenTagAttrib* t) {
    const TQxGenTagDisambiguationAttrib* leaf = TQxGenTagDisambiguationAttrib::FindLeafOn(t);
    return leaf == nullptr ? 0u : leaf->GetFlags();
}
inline std::uint32_t SideOf(const TQxSweepGenTagAttrib* t) { return t->GetCoedgeDirection(); }

// How many tags of class T and the feature the body's edges and vertices hold.
template <class T>
std::size_t TagsOnEdgesAndVertices(ENTITY* body, const KRVTQxFeatureIdentifier& feature) {
    std::size_t n = 0;
    for (EDGE* e : TQxListed<EDGE>(body, api_get_edges)) n += TagsOf<T>(e, feature).size();
    for (VERTEX* v : TQxListed<VERTEX>(body, api_get_vertices)) n += TagsOf<T>(v, feature).size();
    return n;
}
// The same on its faces, edges and vertices.
template <class T>
std::size_t TagsOnBody(ENTITY* body, const KRVTQxFeatureIdentifier& feature) {
    std::size_t n = TagsOnEdgesAndVertices<T>(body, feature);
    for (FACE* f : TQxListed<FACE>(body, api_get_faces)) n += TagsOf<T>(f, feature).size();
    return n;
}

} // namespace tqx_testkit
