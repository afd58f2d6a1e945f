#pragma once

// Insertion-ordered hash containers. Elements live in one vector in insertion
// order and keep their position for the container's life; a separate index of
// 32-bit positions (each beside its key or home slot) with linear probing speeds
// lookups once there are 16 elements or more. Below that there is no index and a
// lookup scans the elements.
//
// The hash functor is called as hash(key, m) and answers a slot in [0, m)
// (see name/EmbeddedNameHash.h). Inserting may reallocate the element vector,
// so references and iterators into it are invalidated as for std::vector;
// positions are not.
//
// A set's elements are const to its users, except the part an element type names
// as changeable in place (a member `static constexpr auto c_mappedPart = &T::m;`):
// the part hashing and equality never read, such as the list of a name-and-list
// element. mapped_at and find_mapped answer that part alone, so the key cannot change.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "name/EmbeddedNameHash.h"
#include "name/EmbeddedName.h"

// One element of a KRVTQxHashedMap: the key, then its value.
template <class Key, class Value>
struct __KRVTQxKeyValuePair {
    Key first;
    Value second;
};

namespace dwtq_detail {

// Keys whose equality is equality of their bytes; 4-byte ones are scanned with
// vector compares. Other key types may specialise it.
template <class T>
struct TQxBitwiseEqualKey : std::integral_constant<bool, std::is_integral<T>::value || std::is_enum<T>::value> {};
// A name is its cookie.
template <>
struct TQxBitwiseEqualKey<KRVTQxEmbeddedName> : std::true_type {};

// The first of n elements, Stride bytes apart (4 or 8), whose leading 32-bit word
// is w, or -1. Up to 32 elements are compared without an early exit: short scans
// are mostly spent on the mispredicted exit otherwise.
template <std::size_t Stride>
std::int32_t TQxFindWord(const void* data, std::size_t n, std::uint32_t w) {
    static_assert(Stride == 4 || Stride == 8, "elements of one or two words");
    const unsigned char* d = static_cast<const unsigned char*>(data);
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i key = _mm_set1_epi32(static_cast<int>(w));
        // One bit for each of the four elements from element i on.
        auto matches = [&](std::size_t i) {
            const unsigned char* p = d + Stride * i;
            __m128 words = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            if constexpr (Stride == 8) {
                const __m128 next = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
                words = _mm_shuffle_ps(words, next, _MM_SHUFFLE(2, 0, 2, 0));
            }
            const __m128i equal = _mm_cmpeq_epi32(_mm_castps_si128(words), key);
            return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(equal)));
        };
        if (n <= 32) {
            std::uint32_t found = matches(n - 4) << (n - 4); // the last four, overlapping
            for (std::size_t i = 0; i + 4 <= n; i += 4)
                found |= matches(i) << i;
            return found == 0 ? -1 : static_cast<std::int32_t>(__builtin_ctz(found));
        }
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4)
            if (const std::uint32_t found = matches(i))
                return static_cast<std::int32_t>(i + static_cast<std::size_t>(__builtin_ctz(found)));
        if (const std::uint32_t found = matches(n - 4) >> (i + 4 - n))
            return static_cast<std::int32_t>(i + static_cast<std::size_t>(__builtin_ctz(found)));
        return -1;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t word;
        std::memcpy(&word, d + Stride * i, sizeof word);
        if (word == w)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Whether T names the part of it that may change in place (see above).
template <class T, class = void>
struct TQxHasMappedPart : std::false_type {};
template <class T>
struct TQxHasMappedPart<T, std::void_t<decltype(T::c_mappedPart)>>
    : std::is_member_object_pointer<std::remove_cv_t<decltype(T::c_mappedPart)>> {};

struct TQxElementIsKey {
    template <class T>
    static const T& key(const T& element) { return element; }
};

struct TQxElementKeyFirst {
    template <class Pair>
    static const auto& key(const Pair& element) { return element.first; }
};

// One index entry: the element's position (-1: empty) and a word that settles
// most comparisons without loading the element: for 4-byte keys compared by their
// bytes the key itself, for other keys the home slot.
struct TQxIndexEntry {
    std::uint32_t tag;
    std::int32_t position;
};

// Whether hash(key, KRVTQxSlotModulus) is offered; otherwise hash(key, m) is called.
template <class Hash, class Key, class = void>
struct TQxTakesModulus : std::false_type {};
template <class Hash, class Key>
struct TQxTakesModulus<Hash, Key,
                       decltype(void(std::declval<const Hash&>()(std::declval<const Key&>(),
                                                                 std::declval<const KRVTQxSlotModulus&>())))>
    : std::true_type {};

// The machinery shared by the set and the map; KeyOf reads the key of an element.
//
// The index has a power-of-two number L of slots of two entries each, probed as
// one row of 2L entries from the first entry of the home slot hash(key, L - 1).
// Keys handed out in sequence have homes about one apart, which would fill a
// row of one entry per slot without a gap, so that every absent key or insertion
// whose home fell in it walked to its end; with two entries per slot such keys
// leave every other entry free. The row is kept in Robin Hood order: along a probe
// run the entries' homes never decrease (entries of one home by increasing
// position), so an insertion moves aside the entries nearer their home, and a
// probe never goes past the largest distance from home in the index.
template <class Element, class Key, class KeyOf, class Hash, class Equal, class Alloc, class IndexAlloc>
class TQxSequentialTable {
    using Entry = TQxIndexEntry;
    using EntryAlloc = typename std::allocator_traits<IndexAlloc>::template rebind_alloc<Entry>;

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
    std::size_t index_length() const { return m_index.size() / c_slotEntries; }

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
        const std::uint32_t home = home_of(key);
        const std::uint32_t tag = tag_of(key, home);
        const Entry* index = m_index.data();
        std::size_t s = first_entry(home);
        if constexpr (c_keyInIndex) {
            // Both entries of the home slot first: most lookups end there. An
            // empty first entry means an empty second one.
            const Entry a = index[s], b = index[s + 1];
            const std::int32_t inA = a.tag == tag ? a.position : -1;
            const std::int32_t inB = b.tag == tag ? b.position : -1;
            const std::int32_t found = inA >= 0 ? inA : inB;
            if (found >= 0 || b.position < 0 || m_maxDistance <= 1)
                return found;
            s += 2;
            for (std::uint32_t d = 2;; ++d) {
                s &= m_mask;
                const Entry e = index[s];
                if (e.position < 0)
                    return -1;
                if (e.tag == tag)
                    return e.position;
                if (d == m_maxDistance)
                    return -1;
                ++s;
            }
        }
        for (std::uint32_t d = 0;; ++d) {
            const Entry e = index[s];
            if (e.position < 0)
                return -1;
            if (e.tag == tag && same_key(e, key))
                return e.position;
            if (d == m_maxDistance)
                return -1;
            s = (s + 1) & m_mask;
        }
    }

    const_iterator find(const Key& key) const {
        const std::int32_t p = find_index(key);
        return p < 0 ? end() : begin() + p;
    }

    // Both vectors are emptied; their storage is kept for reuse.
    void clear() {
        m_index.clear();
        m_elements.clear();
    }

    // Makes room for n elements and rebuilds the index for that room, so that
    // filling up to n elements needs no further rebuild.
    void reserve(std::size_t n) {
        check_room(n);
        m_elements.reserve(n);
        rebuild();
    }

    void swap(TQxSequentialTable& other) noexcept {
        using std::swap;
        m_index.swap(other.m_index);
        m_elements.swap(other.m_elements);
        swap(m_mask, other.m_mask);
        swap(m_modulus, other.m_modulus);
        swap(m_maxDistance, other.m_maxDistance);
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
        // Walks the run as a lookup does; the key is absent at an empty slot or at
        // the first entry nearer its home than the key would be.
        const std::uint32_t home = home_of(key);
        const std::uint32_t tag = tag_of(key, home);
        Entry* index = m_index.data();
        std::size_t s = first_entry(home);
        std::uint32_t d = 0;
        for (;; ++d, s = (s + 1) & m_mask) {
            const Entry e = index[s];
            if (e.position < 0)
                break;
            if (e.tag == tag && same_key(e, key))
                return e.position;
            if (distance(e, s) < d)
                break;
        }
        const std::int32_t p = push(std::forward<Make>(make));
        place(Entry{tag, p}, s, d);
        // Single precision on purpose: 4/5 exactly lies just above the double 0.8.
        const float load = static_cast<float>(m_elements.size()) / static_cast<float>(index_length());
        if (static_cast<double>(load) > 0.8)
            rebuild();
        return p;
    }

    std::vector<Element, Alloc>& elements() { return m_elements; }
    const std::vector<Element, Alloc>& elements() const { return m_elements; }

private:
    static constexpr std::size_t c_maxElements = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    static constexpr std::size_t c_maxIndex = std::size_t{1} << 32; // slots
    static constexpr std::size_t c_slotEntries = 2;
    // 4-byte keys compared by their bytes: the index holds the key, so a probe
    // never loads an element, and short scans use vector compares when the
    // elements are one or two words.
    static constexpr bool c_keyInIndex = sizeof(Key) == 4 && std::is_trivially_copyable<Key>::value &&
                                         std::is_default_constructible<Key>::value &&
                                         TQxBitwiseEqualKey<Key>::value &&
                                         std::is_same<Equal, std::equal_to<Key>>::value;
    static constexpr bool c_wordKey =
        c_keyInIndex && (std::is_same<Element, Key>::value ||
                         (sizeof(Element) == 8 && std::is_standard_layout<Element>::value &&
                          std::is_trivially_copyable<Element>::value));

    // Positions are signed 32-bit.
    static void check_room(std::size_t n) {
        if (n > c_maxElements)
            throw std::length_error("KRVTQxSequentialSet: more than 2^31 - 1 elements");
    }

    static std::uint32_t word_of(const Key& key) {
        std::uint32_t word;
        std::memcpy(&word, &key, sizeof word);
        return word;
    }

    template <class Push>
    std::int32_t push(Push&& make) {
        check_room(m_elements.size() + 1);
        m_elements.push_back(make());
        return static_cast<std::int32_t>(m_elements.size() - 1);
    }

    std::int32_t scan(const Key& key) const {
        const std::size_t n = m_elements.size();
        if constexpr (c_wordKey)
            return TQxFindWord<sizeof(Element)>(m_elements.data(), n, word_of(key));
        for (std::size_t i = 0; i < n; ++i)
            if (m_equal(KeyOf::key(m_elements[i]), key))
                return static_cast<std::int32_t>(i);
        return -1;
    }

    // The home slot; it is never the last one, though probing reaches it.
    std::uint32_t home_of(const Key& key) const {
        std::uint32_t s;
        if constexpr (TQxTakesModulus<Hash, Key>::value)
            s = m_hash(key, m_modulus);
        else
            s = m_hash(key, m_modulus.m);
        assert(s < m_modulus.m);
        return s < m_modulus.m ? s : 0;
    }

    static std::size_t first_entry(std::uint32_t home) { return static_cast<std::size_t>(home) * c_slotEntries; }

    static std::uint32_t tag_of(const Key& key, std::uint32_t home) {
        if constexpr (c_keyInIndex) {
            (void)home;
            return word_of(key);
        } else {
            (void)key;
            return home;
        }
    }

    // Equal tags: equal keys when the tag is the key, else the elements decide.
    bool same_key(const Entry& e, const Key& key) const {
        if constexpr (c_keyInIndex) {
            (void)e;
            (void)key;
            return true;
        } else {
            return m_equal(KeyOf::key(m_elements[static_cast<std::size_t>(e.position)]), key);
        }
    }

    std::uint32_t home_of_entry(const Entry& e) const {
        if constexpr (c_keyInIndex) {
            Key key;
            std::memcpy(static_cast<void*>(&key), &e.tag, sizeof key); // trivially copyable
            return home_of(key);
        } else {
            return e.tag;
        }
    }

    // How many entries the one at s lies past the first of its home slot.
    std::uint32_t distance(const Entry& e, std::size_t s) const {
        return static_cast<std::uint32_t>((s - first_entry(home_of_entry(e))) & m_mask);
    }

    // Puts the entry at s, d entries past the first of its home slot, moving aside
    // the entries from s on that are nearer their homes (or share the home with a
    // later position) until an empty entry takes the last one moved.
    void place(Entry carried, std::size_t s, std::uint32_t d) {
        Entry* index = m_index.data();
        for (;; ++d, s = (s + 1) & m_mask) {
            Entry& e = index[s];
            if (e.position < 0) {
                e = carried;
                break;
            }
            const std::uint32_t resident = distance(e, s);
            if (resident < d || (resident == d && e.position > carried.position)) {
                if (d > m_maxDistance)
                    m_maxDistance = d;
                std::swap(e, carried);
                d = resident;
            }
        }
        if (d > m_maxDistance)
            m_maxDistance = d;
    }

    void rebuild() {
        m_index.clear();
        m_maxDistance = 0;
        if (size() < c_linearLimit)
            return;
        // Sized from the element capacity, not the count, so the next rebuild comes
        // only when the load passes 0.8 again; a power of two makes the hash's
        // modulus 2^k - 1, which it reduces without dividing.
        std::size_t want = 32;
        while (want < 2 * m_elements.capacity() && want < c_maxIndex)
            want *= 2;
        m_index.assign(want * c_slotEntries, Entry{0, -1});
        m_mask = want * c_slotEntries - 1;
        m_modulus = KRVTQxSlotModulus(static_cast<std::uint32_t>(want - 1));
        // The homes of large indexes are mostly out of cache: each is fetched a few
        // elements ahead of its placing.
        constexpr std::size_t c_ahead = 8;
        const std::size_t n = m_elements.size();
        for (std::size_t p = 0; p < n; ++p) {
            if (p + c_ahead < n)
                __builtin_prefetch(m_index.data() + first_entry(home_of(KeyOf::key(m_elements[p + c_ahead]))), 1);
            const Key& key = KeyOf::key(m_elements[p]);
            const std::uint32_t home = home_of(key);
            place(Entry{tag_of(key, home), static_cast<std::int32_t>(p)}, first_entry(home), 0);
        }
    }

    std::vector<Entry, EntryAlloc> m_index;
    std::vector<Element, Alloc> m_elements;
    std::size_t m_mask = 0; // entries - 1
    KRVTQxSlotModulus m_modulus;
    std::uint32_t m_maxDistance = 0; // the largest distance from home in the index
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

    // The changeable part of the element at the position, or of the first element equal
    // to the key (null when absent).
    auto& mapped_at(std::int32_t position) { return this->elements()[static_cast<std::size_t>(position)].*MappedPart(); }
    auto* find_mapped(const T& key) {
        const std::int32_t p = this->find_index(key);
        return p < 0 ? nullptr : &mapped_at(p);
    }

private:
    static constexpr auto MappedPart() {
        static_assert(dwtq_detail::TQxHasMappedPart<T>::value,
                      "the element names no part that may change in place (c_mappedPart)");
        // Such an element is scanned by its bytes, all of which are its key.
        static_assert(!dwtq_detail::TQxBitwiseEqualKey<T>::value, "an element compared by its bytes is all key");
        return T::c_mappedPart;
    }
};

// The insertion-ordered map. Its look-up (find, find_index), access by key (operator[])
// and insert are public API: the loft builders group a broken-up wire's names with it,
// and the split and slice builders key their maps by it.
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
