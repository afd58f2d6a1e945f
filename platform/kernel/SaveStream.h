#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kernel/Vectors.h"

class ENTITY;
class ENTITY_LIST;

// The save stream.
//
// Stored form: a header of 8 bytes (the magic "KRVB", then the format version as a 32-bit
// little-endian integer), then values. Every value is one kind byte followed by its
// payload, little-endian: int and long 4 bytes; real 8 (IEEE double); string a 4-byte
// length and the bytes; pointer a 4-byte record index (-1 null); position and vector three
// reals; id level a string and a 4-byte level; id end, record begin and record end nothing.
// A reader checks the kind of every value it reads, so a value of the wrong kind, a read
// past the end or a count the rest of the stream cannot hold fails with vorn_exception
// instead of misreading.
namespace KRV {

enum class value_kind : std::uint8_t {
    int_value = 1,
    long_value = 2,
    real_value = 3,
    string_value = 4,
    pointer_value = 5,
    position_value = 6,
    vector_value = 7,
    id_level = 8,
    id_end = 9,
    record_begin = 10,
    record_end = 11
};

constexpr std::uint32_t stream_magic = 0x4256524B; // "KRVB" as stored
constexpr std::int32_t stream_format_version = 1;
constexpr std::int32_t max_string_length = 65536;
constexpr std::size_t stream_header_size = 8;
// The fewest bytes any value takes (a kind byte and nothing), used to bound counts.
constexpr std::size_t min_value_size = 1;

const char* value_kind_name(value_kind kind);

// Stored values are little-endian; on a little-endian machine they are the bytes of
// the value as they lie in memory. The writers and readers are inline: they run once
// per value of a whole model.
namespace stream_bytes {
constexpr bool little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

template <class U> U load(const unsigned char* p) {
    U u = 0;
    if constexpr (little_endian) std::memcpy(&u, p, sizeof u);
    else
        for (std::size_t i = sizeof u; i-- > 0;) u = static_cast<U>(u << 8 | p[i]);
    return u;
}

template <class U> void store(unsigned char* p, U u) {
    if constexpr (little_endian) std::memcpy(p, &u, sizeof u);
    else
        for (std::size_t i = 0; i < sizeof u; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Signed and floating values go by their bit patterns.
template <class U, class V> U bits(V v) {
    static_assert(sizeof(U) == sizeof(V), "same width");
    U u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

inline std::int32_t load_int(const unsigned char* p) { return bits<std::int32_t>(load<std::uint32_t>(p)); }
inline double load_real(const unsigned char* p) { return bits<double>(load<std::uint64_t>(p)); }
inline void store_int(unsigned char* p, std::int32_t v) { store(p, bits<std::uint32_t>(v)); }
inline void store_real(unsigned char* p, double v) { store(p, bits<std::uint64_t>(v)); }
} // namespace stream_bytes

class save_stream {
public:
    // `saveList` gives the record index of each entity for write_ptr (null: none saved).
    explicit save_stream(const ENTITY_LIST* saveList = nullptr);

    void put_int(value_kind kind, std::int32_t v) {
        unsigned char* p = room(5);
        p[0] = static_cast<unsigned char>(kind);
        stream_bytes::store_int(p + 1, v);
    }
    void put_real(double v) {
        unsigned char* p = room(9);
        p[0] = static_cast<unsigned char>(value_kind::real_value);
        stream_bytes::store_real(p + 1, v);
    }
    void put_string(const char* s, std::int32_t length) {
        put_marker(value_kind::string_value);
        put_bytes(s, length);
    }
    void put_ptr(const ENTITY* e);
    void put_triple(value_kind kind, double x, double y, double z) {
        unsigned char* p = room(25);
        p[0] = static_cast<unsigned char>(kind);
        stream_bytes::store_real(p + 1, x);
        stream_bytes::store_real(p + 9, y);
        stream_bytes::store_real(p + 17, z);
    }
    void put_id_level(const char* name, std::int32_t level) {
        put_marker(value_kind::id_level);
        put_bytes(name, -1);
        stream_bytes::store_int(room(4), level);
    }
    void put_marker(value_kind kind) { *room(1) = static_cast<unsigned char>(kind); }

    // Makes room for `n` more bytes at once (a whole model's worth, say).
    void reserve(std::size_t n);

    // The bytes written so far; a later write may change or move them.
    const std::vector<unsigned char>& bytes() const;
    // The bytes written so far, leaving the stream empty.
    std::vector<unsigned char> take_bytes();
    const ENTITY_LIST* save_list() const { return m_list; }

private:
    // `n` bytes at the end of what is written, to be filled in.
    unsigned char* room(std::size_t n) {
        if (n > m_bytes.size() - m_size) grow(n);
        unsigned char* p = m_bytes.data() + m_size;
        m_size += n;
        return p;
    }
    void grow(std::size_t n);
    // Length-prefixed, no kind byte; `length` -1: up to the NUL.
    void put_bytes(const char* s, std::int32_t length) {
        if (s == nullptr) length = 0;
        else if (length < 0) length = static_cast<std::int32_t>(std::strlen(s));
        if (length > max_string_length) too_long();
        unsigned char* p = room(4 + static_cast<std::size_t>(length));
        stream_bytes::store_int(p, length);
        if (length > 0) std::memcpy(p + 4, s, static_cast<std::size_t>(length));
    }
    [[noreturn]] static void too_long();
    // Written bytes are the first m_size; the rest is room. bytes() trims.
    mutable std::vector<unsigned char> m_bytes;
    std::size_t m_size = 0;
    const ENTITY_LIST* m_list;
};

class restore_stream {
public:
    // Reads and checks the header; throws KRV_ERR_STREAM_HEADER when it is not ours.
    restore_stream(const unsigned char* data, std::size_t size);

    std::int32_t get_int(value_kind kind) {
        expect(kind);
        return stream_bytes::load_int(take(4));
    }
    double get_real() {
        expect(value_kind::real_value);
        return stream_bytes::load_real(take(8));
    }
    std::string get_string() { return std::string(get_string_view()); }
    // A string value's bytes, left in the stream.
    std::string_view get_string_view() {
        expect(value_kind::string_value);
        return get_bytes();
    }
    // A record index: -1 for null, else 0 .. record_count() - 1.
    std::int32_t get_ptr() {
        const std::size_t at = m_pos;
        const std::int32_t index = get_int(value_kind::pointer_value);
        if (index < -1 || index >= m_records) bad_pointer(at);
        return index;
    }
    void get_triple(value_kind kind, double& x, double& y, double& z) {
        expect(kind);
        const unsigned char* p = take(24);
        x = stream_bytes::load_real(p);
        y = stream_bytes::load_real(p + 8);
        z = stream_bytes::load_real(p + 16);
    }
    void get_id_level(std::string& name, std::int32_t& level) {
        std::string_view view;
        get_id_level(view, level);
        name.assign(view);
    }
    // The same without a copy: the name stays in the stream's bytes.
    void get_id_level(std::string_view& name, std::int32_t& level) {
        expect(value_kind::id_level);
        name = get_bytes();
        level = stream_bytes::load_int(take(4));
    }
    void get_marker(value_kind kind) { expect(kind); }

    // The kind of the next value; throws at the end of the stream.
    value_kind peek() const {
        if (at_end()) ends_early();
        return static_cast<value_kind>(m_data[m_pos]);
    }
    void skip_value();
    bool at_end() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }
    std::size_t offset() const { return m_pos; }

    // A count of items of `valuesPerItem` values each, checked against what the rest of the
    // stream can hold. Counts of 0 or less come back as they are.
    std::int32_t get_count(std::int32_t valuesPerItem);

    // Pointers read from now on must name one of this many records.
    void set_record_count(std::int32_t n) { m_records = n; }
    std::int32_t record_count() const { return m_records; }

private:
    void expect(value_kind kind) {
        if (peek() != kind) wrong_kind(kind);
        ++m_pos;
    }
    std::string_view get_bytes() { // length-prefixed, no kind byte
        const std::size_t at = m_pos;
        const std::int32_t n = stream_bytes::load_int(take(4));
        if (n < 0 || n > max_string_length) bad_length(at);
        const unsigned char* p = take(static_cast<std::size_t>(n));
        return std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
    }
    const unsigned char* take(std::size_t n) {
        if (n > remaining()) ends_inside();
        const unsigned char* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    // The failures, out of line.
    [[noreturn]] void ends_early() const;
    [[noreturn]] void ends_inside() const;
    [[noreturn]] void wrong_kind(value_kind expected) const;
    [[noreturn]] void bad_length(std::size_t at) const;
    [[noreturn]] void bad_pointer(std::size_t at) const;
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::int32_t m_records = 0;
};

namespace stream_detail {
extern save_stream* current_save;
extern restore_stream* current_restore;
[[noreturn]] void no_stream(bool save);
} // namespace stream_detail

// The current streams, as set by a stream_scope; null when none.
inline save_stream* current_save_stream() { return stream_detail::current_save; }
inline restore_stream* current_restore_stream() { return stream_detail::current_restore; }

// The current streams; throw KRV_ERR_NO_STREAM when there is none.
inline save_stream& require_save_stream() {
    if (stream_detail::current_save == nullptr) stream_detail::no_stream(true);
    return *stream_detail::current_save;
}
inline restore_stream& require_restore_stream() {
    if (stream_detail::current_restore == nullptr) stream_detail::no_stream(false);
    return *stream_detail::current_restore;
}

// Makes a stream current for its lifetime (the previous one is current again after).
class stream_scope {
public:
    explicit stream_scope(save_stream& s);
    explicit stream_scope(restore_stream& s);
    ~stream_scope();
    stream_scope(const stream_scope&) = delete;
    stream_scope& operator=(const stream_scope&) = delete;

private:
    save_stream* m_prevSave;
    restore_stream* m_prevRestore;
};

// A readable dump of a stream, one value per line with its offset; a broken stream ends
// the dump with a line that says where and why.
std::string dump_stream(const unsigned char* data, std::size_t size);

} // namespace KRV

// Writers and readers on the current stream. Each throws vorn_exception with
// KRV_ERR_NO_STREAM when there is none, and the readers as described above.
inline void write_int(int value) { KRV::require_save_stream().put_int(KRV::value_kind::int_value, value); }
inline int read_int() { return KRV::require_restore_stream().get_int(KRV::value_kind::int_value); }
inline void write_long(std::int32_t value) { KRV::require_save_stream().put_int(KRV::value_kind::long_value, value); }
inline std::int32_t read_long() { return KRV::require_restore_stream().get_int(KRV::value_kind::long_value); }
inline void write_real(double value) { KRV::require_save_stream().put_real(value); }
inline double read_real() { return KRV::require_restore_stream().get_real(); }
// `length` -1: up to the terminating NUL. At most KRV::max_string_length bytes.
inline void write_string(const char* s, int length = -1) { KRV::require_save_stream().put_string(s, length); }
// A new NUL-terminated string (free it with delete[]) and its length in `length`.
char* read_string(int& length);
// Entities not in the save list are written as null.
inline void write_ptr(const ENTITY* entity) { KRV::require_save_stream().put_ptr(entity); }
// The record index in encoded form (see read_array); null for a null pointer.
template <class T = ENTITY> T* read_ptr();
ENTITY* read_ptr_encoded();
inline void write_position(const KRV::position& p) {
    KRV::require_save_stream().put_triple(KRV::value_kind::position_value, p.x(), p.y(), p.z());
}
KRV::position read_position();
inline void write_vector(const KRV::vector3d& v) {
    KRV::require_save_stream().put_triple(KRV::value_kind::vector_value, v.x(), v.y(), v.z());
}
KRV::vector3d read_vector();
inline void write_id_level(const char* name, int level) { KRV::require_save_stream().put_id_level(name, level); }
// A count of items, each of `valuesPerItem` values, that the stream can still hold (the
// form every stored count should be read with before it sizes anything).
inline int read_count(int valuesPerItem = 1) { return KRV::require_restore_stream().get_count(valuesPerItem); }

template <class T> T* read_ptr() { return reinterpret_cast<T*>(read_ptr_encoded()); }
