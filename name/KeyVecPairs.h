#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// Values grouped under keys, each value once per key: the pairs keep the order in which
// their keys were first inserted and each list the order of its values. The builders keep
// a few groups at a time, so the search is linear and a key needs only operator==.
template <class Key, class Value, class KeyEqual = std::equal_to<Key>>
class KRVTQxKeyVecPairs {
public:
    using Pair = std::pair<Key, std::vector<Value>>;
    using const_iterator = typename std::vector<Pair>::const_iterator;

    // Appends the value to the key's list unless it is there; a new key gets a new pair at
    // the end.
    void Insert(const Key& key, const Value& value) {
        if (std::vector<Value>* values = Find(key)) {
            if (std::find(values->begin(), values->end(), value) == values->end()) values->push_back(value);
            return;
        }
        m_pairs.emplace_back(key, std::vector<Value>{value});
    }

    // A copy of the key's list; empty for a key never inserted.
    std::vector<Value> Get(const Key& key) const {
        const auto it = std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) { return KeyEqual()(p.first, key); });
        return it != m_pairs.end() ? it->second : std::vector<Value>();
    }
    bool Contains(const Key& key) const {
        return std::any_of(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) { return KeyEqual()(p.first, key); });
    }

    std::size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    const_iterator begin() const { return m_pairs.begin(); }
    const_iterator end() const { return m_pairs.end(); }
    void clear() { m_pairs.clear(); }

private:
    std::vector<Value>* Find(const Key& key) {
        for (Pair& p : m_pairs)
            if (KeyEqual()(p.first, key)) return &p.second;
        return nullptr;
    }

    std::vector<Pair> m_pairs;
};
