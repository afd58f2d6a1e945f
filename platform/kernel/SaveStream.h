#pragma once

#include <cstddef>
#include <cstdint>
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

class save_stream {
public:
    // `saveList` gives the record index of each entity for write_ptr (null: none saved).
    explicit save_stream(const ENTITY_LIST* saveList = nullptr);

    void put_int(value_kind kind, std::int32_t v);
    void put_real(double v);
    void put_string(const char* s, std::int32_t length);
    void put_ptr(const ENTITY* e);
    void put_triple(value_kind kind, double x, double y, double z);
    void put_id_level(const char* name, std::int32_t level);
    void put_marker(value_kind kind);

    // Makes room for `n` more bytes at once (a whole model's worth, say).
    void reserve(std::size_t n);

    const std::vector<unsigned char>& bytes() const;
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
    void put_bytes(const char* s, std::int32_t length); // length-prefixed, no kind byte
    // Written bytes are the first m_size; the rest is room. bytes() trims.
    mutable std::vector<unsigned char> m_bytes;
    std::size_t m_size = 0;
    const ENTITY_LIST* m_list;
};

class restore_stream {
public:
    // Reads and checks the header; throws KRV_ERR_STREAM_HEADER when it is not ours.
    restore_stream(const unsigned char* data, std::size_t size);

    std::int32_t get_int(value_kind kind);
    double get_real();
    std::string get_string();
    // A record index: -1 for null, else 0 .. record_count() - 1.
    std::int32_t get_ptr();
    void get_triple(value_kind kind, double& x, double& y, double& z);
    void get_id_level(std::string& name, std::int32_t& level);
    // The same without a copy: the name stays in the stream's bytes.
    void get_id_level(std::string_view& name, std::int32_t& level);
    // A string value's bytes, left in the stream.
    std::string_view get_string_view();
    void get_marker(value_kind kind);

    // The kind of the next value; throws at the end of the stream.
    value_kind peek() const;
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
    void expect(value_kind kind);
    std::string_view get_bytes(); // length-prefixed, no kind byte
    const unsigned char* take(std::size_t n);
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::int32_t m_records = 0;
};

// The current streams, as set by a stream_scope; null when none.
save_stream* current_save_stream();
restore_stream* current_restore_stream();

// The current streams; throw KRV_ERR_NO_STREAM when there is none.
save_stream& require_save_stream();
restore_stream& require_restore_stream();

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
void write_int(int value);
int read_int();
void write_long(std::int32_t value);
std::int32_t read_long();
void write_real(double value);
double read_real();
// `length` -1: up to the terminating NUL. At most KRV::max_string_length bytes.
void write_string(const char* s, int length = -1);
// A new NUL-terminated string (free it with delete[]) and its length in `length`.
char* read_string(int& length);
void write_ptr(const ENTITY* entity); // entities not in the save list are written as null
// The record index in encoded form (see read_array); null for a null pointer.
template <class T = ENTITY> T* read_ptr();
ENTITY* read_ptr_encoded();
void write_position(const KRV::position& p);
KRV::position read_position();
void write_vector(const KRV::vector3d& v);
KRV::vector3d read_vector();
void write_id_level(const char* name, int level);
// A count of items, each of `valuesPerItem` values, that the stream can still hold (the
// form every stored count should be read with before it sizes anything).
int read_count(int valuesPerItem = 1);

template <class T> T* read_ptr() { return reinterpret_cast<T*>(read_ptr_encoded()); }
