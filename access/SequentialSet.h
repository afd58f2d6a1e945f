#pragma once

// Insertion-ordered hash containers. Elements live in one vector in insertion
// order and keep their position for the container's life; a separate index of
// 32-bit positions with linear probing speeds lookups once there are 16 elements
// or more. Below that there is no index and a lookup scans the elements, which is
// faster than hashing for so few.
//
// The hash functor is called as hash(key, m) and answers a slot in [0, m)
// (see access/EmbeddedNameHash.h). Inserting may reallocate the element vector,
// so references and iterators into it are invalidated as for std::vector;
// positions are not.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// One element of a KRVTQxHashedMap: the key, then its value.
template <class Key, class Value>
struct __KRVTQxKeyValuePair {
    Key first;
    Value second;
};

namespace dwtq_detail {

struct TQxElementIsKey {
    template <class T>
    static const T& key(const T& element) { return element; }
};

struct TQxElementKeyFirst {
    template <class Pair>
    static const auto& key(const Pair& element) { return element.first; }
};

// The machinery shared by the set and the map; KeyOf reads the key of an element.
template <class Element, class Key, class KeyOf, class Hash, class Equal, class Alloc, class IndexAlloc>
class TQxSequentialTable {
public:
    using value_type = Element;
    using key_type = Key;
    using iterator = typename std::vector<Element, Alloc>::iterator;
    using const_iterator = typename std::vector<Element, Alloc>::const_iterator;

    static constexpr std::int32_t c_linearLimit = 16; // fewer elements than this: no index

    TQxSequentialTable() = default;
    explicit TQxSequentialTable(const Hash& hash, const Equal& equal = Equal()) : m_hash(hash), m_equal(equal) {}

    std::int32_t size() const { return static_cast<std::int32_t>(m_elements.size()); }
    bool empty() const { return m_elements.empty(); }
    std::size_t capacity() const { return m_elements.capacity(); }
    // The number of index slots; 0 while the container scans.
    std::size_t index_length() const { return m_index.size(); }

    const value_type& at_position(std::int32_t position) const {
        return m_elements[static_cast<std::size_t>(position)];
    }

    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }
    const_iterator cbegin() const { return m_elements.cbegin(); }
    const_iterator cend() const { return m_elements.cend(); }

    // Position of the first element whose key equals the given one, or -1.
    std::int32_t find_index(const Key& key) const {
        if (m_index.empty())
            return scan(key);
        return m_index[slot_of(key)];
    }

    const_iterator find(const Key& key) const {
        const std::int32_t p = find_index(key);
        return p < 0 ? end() : begin() + p;
    }

    bool contains(const Key& key) const { return find_index(key) >= 0; }

    // Both vectors are emptied; their storage is kept for reuse.
    void clear() {
        m_index.clear();
        m_elements.clear();
    }

    // Makes room for n elements and rebuilds the index for that room, so that
    // filling up to n elements needs no further rebuild.
    void reserve(std::size_t n) {
        if (n > c_maxElements)
            throw std::length_error("KRVTQxSequentialSet: more than 2^31 - 1 elements");
        m_elements.reserve(n);
        rebuild();
    }

    void swap(TQxSequentialTable& other) noexcept {
        using std::swap;
        m_index.swap(other.m_index);
        m_elements.swap(other.m_elements);
        swap(m_hash, other.m_hash);
        swap(m_equal, other.m_equal);
    }

protected:
    // Adds the element that make() returns unless an element with an equal key is
    // there (or append is set: then no search is made). Answers the position.
    template <class Make>
    std::int32_t insert_with(const Key& key, bool append, Make&& make) {
        if (append) {
            const std::int32_t p = push(std::forward<Make>(make));
            // The new element may duplicate one already indexed; scan until a
            // searching insertion rebuilds.
            m_index.clear();
            return p;
        }
        if (m_index.empty()) {
            const std::int32_t found = scan(key);
            if (found >= 0)
                return found;
            const std::int32_t p = push(std::forward<Make>(make));
            if (size() >= c_linearLimit)
                rebuild();
            return p;
        }
        const std::size_t s = slot_of(key);
        if (m_index[s] >= 0)
            return m_index[s];
        const std::int32_t p = push(std::forward<Make>(make));
        m_index[s] = p;
        // Single precision on purpose: 4/5 exactly lies just above the double 0.8.
        const float load = static_cast<float>(m_elements.size()) / static_cast<float>(m_index.size());
        if (static_cast<double>(load) > 0.8)
            rebuild();
        return p;
    }

    std::vector<Element, Alloc>& elements() { return m_elements; }
    const std::vector<Element, Alloc>& elements() const { return m_elements; }

private:
    static constexpr std::size_t c_maxElements = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    static constexpr std::size_t c_maxIndex = std::numeric_limits<std::uint32_t>::max();
    static constexpr bool c_cheapKey = std::is_trivially_copyable<Key>::value && sizeof(Key) <= sizeof(std::uint64_t);

    template <class Make>
    std::int32_t push(Make&& make) {
        if (m_elements.size() >= c_maxElements)
            throw std::length_error("KRVTQxSequentialSet: more than 2^31 - 1 elements");
        m_elements.push_back(make());
        return static_cast<std::int32_t>(m_elements.size() - 1);
    }

    std::int32_t scan(const Key& key) const {
        const std::size_t n = m_elements.size();
        for (std::size_t i = 0; i < n; ++i)
            if (m_equal(KeyOf::key(m_elements[i]), key))
                return static_cast<std::int32_t>(i);
        return -1;
    }

    // The slot holding the key, or the empty slot where it would go. The home slot
    // is never the last one, though probing reaches it.
    std::size_t slot_of(const Key& key) const {
        const std::size_t length = m_index.size();
        std::size_t s = m_hash(key, static_cast<std::uint32_t>(length - 1));
        assert(s < length - 1);
        const std::int32_t* index = m_index.data();
        for (;;) {
            const std::int32_t p = index[s];
            if (p < 0 || m_equal(KeyOf::key(m_elements[static_cast<std::size_t>(p)]), key))
                return s;
            if (++s == length)
                s = 0;
        }
    }

    void rebuild() {
        m_index.clear();
        if (size() < c_linearLimit)
            return;
        // Sized from the element capacity, not the count, so the next rebuild comes
        // only when the load passes 0.8 again; a power of two makes the hash's
        // modulus 2^k - 1, which it reduces without dividing.
        std::size_t want = 32;
        while (want < 2 * m_elements.capacity())
            want *= 2;
        m_index.reserve(want);
        const std::size_t length = m_index.capacity() < c_maxIndex ? m_index.capacity() : c_maxIndex;
        m_index.assign(length, -1);
        const std::uint32_t m = static_cast<std::uint32_t>(length - 1);
        std::int32_t* index = m_index.data();
        const std::size_t n = m_elements.size();
        for (std::size_t p = 0; p < n; ++p) {
            std::size_t s = m_hash(KeyOf::key(m_elements[p]), m);
            while (index[s] != -1)
                if (++s == length)
                    s = 0;
            index[s] = static_cast<std::int32_t>(p);
        }
    }

    std::vector<std::int32_t, IndexAlloc> m_index;
    std::vector<Element, Alloc> m_elements;
    Hash m_hash;
    Equal m_equal;
};

} // namespace dwtq_detail

template <class T, class Hash, class Equal = std::equal_to<T>, class Alloc = std::allocator<T>,
          class IndexAlloc = std::allocator<std::int32_t>>
class KRVTQxSequentialSet
    : public dwtq_detail::TQxSequentialTable<T, T, dwtq_detail::TQxElementIsKey, Hash, Equal, Alloc, IndexAlloc> {
    using Base = dwtq_detail::TQxSequentialTable<T, T, dwtq_detail::TQxElementIsKey, Hash, Equal, Alloc, IndexAlloc>;

public:
    using Base::Base;

    // With append set the key is added without a search, even when present.
    std::int32_t insert(const T& key, bool append = false) {
        return this->insert_with(key, append, [&]() -> const T& { return key; });
    }
    std::int32_t insert(T&& key, bool append = false) {
        return this->insert_with(key, append, [&]() -> T&& { return std::move(key); });
    }

    const T& operator[](std::int32_t position) const { return this->at_position(position); }
};

template <class Key, class Value, class Hash, class Equal = std::equal_to<Key>,
          class Alloc = std::allocator<__KRVTQxKeyValuePair<Key, Value>>,
          class IndexAlloc = std::allocator<std::int32_t>>
class KRVTQxHashedMap
    : public dwtq_detail::TQxSequentialTable<__KRVTQxKeyValuePair<Key, Value>, Key, dwtq_detail::TQxElementKeyFirst,
                                             Hash, Equal, Alloc, IndexAlloc> {
    using Base = dwtq_detail::TQxSequentialTable<__KRVTQxKeyValuePair<Key, Value>, Key,
                                                 dwtq_detail::TQxElementKeyFirst, Hash, Equal, Alloc, IndexAlloc>;

public:
    using mapped_type = Value;
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::value_type;

    using Base::Base;
    using Base::begin;
    using Base::end;
    using Base::find;

    // Values may be changed through these; keys must not be.
    iterator begin() { return this->elements().begin(); }
    iterator end() { return this->elements().end(); }
    iterator find(const Key& key) {
        const std::int32_t p = this->find_index(key);
        return p < 0 ? end() : begin() + p;
    }

    // A key already present keeps its value; the answer is its position.
    template <class V>
    std::int32_t insert(const Key& key, V&& value, bool append = false) {
        return this->insert_with(key, append, [&] { return value_type{key, Value(std::forward<V>(value))}; });
    }

    // The value of the key, inserted with an empty value first when absent.
    Value& operator[](const Key& key) {
        const std::int32_t p = this->insert_with(key, false, [&] { return value_type{key, Value()}; });
        return this->elements()[static_cast<std::size_t>(p)].second;
    }

    using Base::at_position;
    value_type& at_position(std::int32_t position) { return this->elements()[static_cast<std::size_t>(position)]; }
};

template <class T, class H, class E, class A, class I>
void swap(KRVTQxSequentialSet<T, H, E, A, I>& a, KRVTQxSequentialSet<T, H, E, A, I>& b) noexcept {
    a.swap(b);
}

template <class K, class V, class H, class E, class A, class I>
void swap(KRVTQxHashedMap<K, V, H, E, A, I>& a, KRVTQxHashedMap<K, V, H, E, A, I>& b) noexcept {
    a.swap(b);
}
