#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One feature node: the node id and the element of a pattern or array
// occurrence (0xFFFFFFFF outside any occurrence). The null id is (0, 0xFFFFFFFF).
class KRVTQxFeatureId {
public:
    static constexpr std::uint32_t c_noArrayElem = 0xFFFFFFFFu;

    KRVTQxFeatureId() = default;
    KRVTQxFeatureId(std::uint32_t nodeId, std::uint32_t arrayElemId) : m_nodeId(nodeId), m_arrayElemId(arrayElemId) {}

    std::uint32_t& NodeId() { return m_nodeId; }
    const std::uint32_t& NodeId() const { return m_nodeId; }
    std::uint32_t& ArrayElemId() { return m_arrayElemId; }
    const std::uint32_t& ArrayElemId() const { return m_arrayElemId; }

    void Clear() {
        m_nodeId = 0;
        m_arrayElemId = c_noArrayElem;
    }
    bool IsNull() const { return m_nodeId == 0 && m_arrayElemId == c_noArrayElem; }

    bool operator==(const KRVTQxFeatureId& o) const { return m_nodeId == o.m_nodeId && m_arrayElemId == o.m_arrayElemId; }
    bool operator!=(const KRVTQxFeatureId& o) const { return !(*this == o); }
    bool operator<(const KRVTQxFeatureId& o) const {
        return m_nodeId != o.m_nodeId ? m_nodeId < o.m_nodeId : m_arrayElemId < o.m_arrayElemId;
    }

private:
    std::uint32_t m_nodeId = 0;
    std::uint32_t m_arrayElemId = c_noArrayElem;
};

// The element storage and access shared by the two feature-id sequences.
class TQxFeatureIdSequence {
public:
    using value_type = KRVTQxFeatureId;
    using iterator = std::vector<KRVTQxFeatureId>::iterator;
    using const_iterator = std::vector<KRVTQxFeatureId>::const_iterator;

    std::size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    KRVTQxFeatureId& operator[](std::size_t i) { return m_ids[i]; }
    const KRVTQxFeatureId& operator[](std::size_t i) const { return m_ids[i]; }
    iterator begin() { return m_ids.begin(); }
    iterator end() { return m_ids.end(); }
    const_iterator begin() const { return m_ids.begin(); }
    const_iterator end() const { return m_ids.end(); }

    void reserve(std::size_t n) { m_ids.reserve(n); }
    void push_back(const KRVTQxFeatureId& id) { m_ids.push_back(id); }
    iterator erase(const_iterator where) { return m_ids.erase(where); }

protected:
    TQxFeatureIdSequence() = default;
    template <class It>
    TQxFeatureIdSequence(It first, It last) : m_ids(first, last) {}

    std::vector<KRVTQxFeatureId> m_ids;
};

// The feature, with its enclosing features, as the application hands it over.
class KRVTQxFeatureTag : public TQxFeatureIdSequence {
public:
    KRVTQxFeatureTag() = default;
    template <class It>
    KRVTQxFeatureTag(It first, It last) : TQxFeatureIdSequence(first, last) {}
};

// The feature, with its enclosing features, that made a name: what attributes,
// quick-lookup keys and progenitor data hold. The first element is the
// innermost part of the path.
//
// Two orders exist. operator< puts the shorter identifier first and compares
// equal lengths element by element; it is the order of quick-lookup keys.
// KRVTQxFeatureIdentifierLexLess is the plain lexicographic order with a
// proper prefix first, which feature-order fallbacks use. They differ, for
// example, on [(1,x),(2,y)] against [(3,z)].
class KRVTQxFeatureIdentifier : public TQxFeatureIdSequence {
public:
    KRVTQxFeatureIdentifier() = default;
    KRVTQxFeatureIdentifier(const KRVTQxFeatureTag& tag) : TQxFeatureIdSequence(tag.begin(), tag.end()) {}
    // The elements of b, then those of a: b is the enclosing feature.
    KRVTQxFeatureIdentifier(const KRVTQxFeatureIdentifier& a, const KRVTQxFeatureIdentifier& b);

    void Clear() { m_ids.clear(); }
    // Only the empty identifier is null; one null element still names a path.
    bool IsNull() const { return m_ids.empty(); }

    bool operator==(const KRVTQxFeatureIdentifier& o) const { return m_ids == o.m_ids; }
    bool operator!=(const KRVTQxFeatureIdentifier& o) const { return !(*this == o); }
    bool operator<(const KRVTQxFeatureIdentifier& o) const;

    bool IsWithinPatternOccurrence() const;

    // out receives what is left of this after the common leading run with
    // lead; it stays empty when this is a prefix of lead or equal to it.
    void RemoveTags(KRVTQxFeatureIdentifier& out, const KRVTQxFeatureIdentifier& lead) const;

    // Whether c is KRVTQxFeatureIdentifier(a, b).
    static bool IsModifiedIdEqualToThisId(const KRVTQxFeatureIdentifier& a, const KRVTQxFeatureIdentifier& b,
                                          const KRVTQxFeatureIdentifier& c);

    // Roll support: exchanges the two sequence headers and back again, so both
    // identifiers end as they were and no element is copied or freed.
    void swap_stl_memory_for_roll(KRVTQxFeatureIdentifier& other);
};

// The plain lexicographic order of feature-id sequences: element by element,
// (node id, array element id) unsigned, a proper prefix first.
struct KRVTQxFeatureIdentifierLexLess {
    bool operator()(const TQxFeatureIdSequence& a, const TQxFeatureIdSequence& b) const;
};
