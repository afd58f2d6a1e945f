#include "platform/kernel/SaveStream.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/kernel/Entity.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"

namespace KRV {
namespace {

save_stream* g_save = nullptr;
restore_stream* g_restore = nullptr;

// Payload bytes of the kinds with a fixed payload; -1 for the variable ones.
int fixed_payload(value_kind kind) {
    switch (kind) {
    case value_kind::int_value:
    case value_kind::long_value:
    case value_kind::pointer_value: return 4;
    case value_kind::real_value: return 8;
    case value_kind::position_value:
    case value_kind::vector_value: return 24;
    case value_kind::id_end:
    case value_kind::record_begin:
    case value_kind::record_end: return 0;
    default: return -1;
    }
}

bool known_kind(std::uint8_t k) { return k >= 1 && k <= 11; }

// Stored values are little-endian; on a little-endian machine they are the bytes
// of the value as they lie in memory.
constexpr bool k_littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

template <class U> U le_load(const unsigned char* p) {
    U u = 0;
    if constexpr (k_littleEndian) std::memcpy(&u, p, sizeof u);
    else
        for (std::size_t i = sizeof u; i-- > 0;) u = static_cast<U>(u << 8 | p[i]);
    return u;
}

template <class U> void le_store(unsigned char* p, U u) {
    if constexpr (k_littleEndian) std::memcpy(p, &u, sizeof u);
    else
        for (std::size_t i = 0; i < sizeof u; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t le_int(const unsigned char* p) {
    const std::uint32_t u = le_load<std::uint32_t>(p);
    std::int32_t v;
    std::memcpy(&v, &u, 4);
    return v;
}

double le_real(const unsigned char* p) {
    const std::uint64_t u = le_load<std::uint64_t>(p);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

void put_le_int(unsigned char* p, std::int32_t v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    le_store(p, u);
}

void put_le_real(unsigned char* p, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    le_store(p, u);
}

[[noreturn]] void fail(int error, const std::string& what, std::size_t offset) {
    sys_error(error, what + " at byte " + std::to_string(offset));
}

} // namespace

const char* value_kind_name(value_kind kind) {
    static const char* const names[] = {"?", "int", "long", "real", "string", "pointer", "position",
                                        "vector", "id-level", "id-end", "record-begin", "record-end"};
    const auto k = static_cast<std::uint8_t>(kind);
    return known_kind(k) ? names[k] : names[0];
}

// ---- writing

save_stream::save_stream(const ENTITY_LIST* saveList) : m_list(saveList) {
    unsigned char* p = room(stream_header_size);
    le_store(p, stream_magic);
    put_le_int(p + 4, stream_format_version);
}

void save_stream::grow(std::size_t n) {
    // Doubling, so that appends cost amortised constant time.
    m_bytes.resize(std::max(m_size + n, 2 * m_bytes.size()));
}

void save_stream::reserve(std::size_t n) {
    if (n > m_bytes.size() - m_size) m_bytes.resize(m_size + n);
}

const std::vector<unsigned char>& save_stream::bytes() const {
    m_bytes.resize(m_size); // shrinking keeps the storage
    return m_bytes;
}

std::vector<unsigned char> save_stream::take_bytes() {
    m_bytes.resize(m_size);
    m_size = 0;
    return std::move(m_bytes);
}

void save_stream::put_marker(value_kind kind) { *room(1) = static_cast<unsigned char>(kind); }

void save_stream::put_int(value_kind kind, std::int32_t v) {
    unsigned char* p = room(5);
    p[0] = static_cast<unsigned char>(kind);
    put_le_int(p + 1, v);
}

void save_stream::put_real(double v) {
    unsigned char* p = room(9);
    p[0] = static_cast<unsigned char>(value_kind::real_value);
    put_le_real(p + 1, v);
}

void save_stream::put_bytes(const char* s, std::int32_t length) {
    if (s == nullptr) length = 0;
    else if (length < 0) length = static_cast<std::int32_t>(std::strlen(s));
    if (length > max_string_length) sys_error(KRV_ERR_BAD_ARGUMENT, "string too long to save");
    unsigned char* p = room(4 + static_cast<std::size_t>(length));
    put_le_int(p, length);
    if (length > 0) std::memcpy(p + 4, s, static_cast<std::size_t>(length));
}

void save_stream::put_string(const char* s, std::int32_t length) {
    put_marker(value_kind::string_value);
    put_bytes(s, length);
}

void save_stream::put_ptr(const ENTITY* e) {
    put_int(value_kind::pointer_value, (e == nullptr || m_list == nullptr) ? -1 : m_list->lookup(e));
}

void save_stream::put_triple(value_kind kind, double x, double y, double z) {
    unsigned char* p = room(25);
    p[0] = static_cast<unsigned char>(kind);
    put_le_real(p + 1, x);
    put_le_real(p + 9, y);
    put_le_real(p + 17, z);
}

void save_stream::put_id_level(const char* name, std::int32_t level) {
    put_marker(value_kind::id_level);
    put_bytes(name, -1);
    put_le_int(room(4), level);
}

// ---- reading

restore_stream::restore_stream(const unsigned char* data, std::size_t size)
    : m_data(data), m_size(data == nullptr ? 0 : size) {
    if (m_size < stream_header_size) fail(KRV_ERR_STREAM_HEADER, "stream shorter than its header", 0);
    if (static_cast<std::uint32_t>(le_int(m_data)) != stream_magic)
        fail(KRV_ERR_STREAM_HEADER, "not a save stream (bad magic number)", 0);
    const std::int32_t version = le_int(m_data + 4);
    if (version != stream_format_version)
        fail(KRV_ERR_STREAM_HEADER, "save stream format " + std::to_string(version) + " is not readable", 4);
    m_pos = stream_header_size;
}

const unsigned char* restore_stream::take(std::size_t n) {
    if (n > remaining()) fail(KRV_ERR_STREAM_TRUNCATED, "stream ends inside a value", m_pos);
    const unsigned char* p = m_data + m_pos;
    m_pos += n;
    return p;
}

value_kind restore_stream::peek() const {
    if (at_end()) fail(KRV_ERR_STREAM_TRUNCATED, "stream ends where a value was expected", m_pos);
    return static_cast<value_kind>(m_data[m_pos]);
}

void restore_stream::expect(value_kind kind) {
    const value_kind found = peek();
    if (found != kind)
        fail(KRV_ERR_STREAM_WRONG_KIND,
             std::string("expected ") + value_kind_name(kind) + ", found " + value_kind_name(found), m_pos);
    ++m_pos;
}

std::int32_t restore_stream::get_int(value_kind kind) {
    expect(kind);
    return le_int(take(4));
}

double restore_stream::get_real() {
    expect(value_kind::real_value);
    return le_real(take(8));
}

std::string restore_stream::get_string() { return std::string(get_string_view()); }

std::string_view restore_stream::get_string_view() {
    expect(value_kind::string_value);
    return get_bytes();
}

std::string_view restore_stream::get_bytes() {
    const std::size_t at = m_pos;
    const std::int32_t n = le_int(take(4));
    if (n < 0 || n > max_string_length) fail(KRV_ERR_STREAM_BAD_VALUE, "string length out of range", at);
    const unsigned char* p = take(static_cast<std::size_t>(n));
    return std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}

std::int32_t restore_stream::get_ptr() {
    const std::size_t at = m_pos;
    const std::int32_t index = get_int(value_kind::pointer_value);
    if (index < -1 || index >= m_records) fail(KRV_ERR_STREAM_BAD_VALUE, "pointer names no record", at);
    return index;
}

void restore_stream::get_triple(value_kind kind, double& x, double& y, double& z) {
    expect(kind);
    const unsigned char* p = take(24);
    x = le_real(p);
    y = le_real(p + 8);
    z = le_real(p + 16);
}

void restore_stream::get_id_level(std::string& name, std::int32_t& level) {
    std::string_view view;
    get_id_level(view, level);
    name.assign(view);
}

void restore_stream::get_id_level(std::string_view& name, std::int32_t& level) {
    expect(value_kind::id_level);
    name = get_bytes();
    level = le_int(take(4));
}

void restore_stream::get_marker(value_kind kind) { expect(kind); }

void restore_stream::skip_value() {
    const value_kind kind = peek();
    const std::uint8_t k = static_cast<std::uint8_t>(kind);
    if (!known_kind(k)) fail(KRV_ERR_STREAM_WRONG_KIND, "unknown value kind " + std::to_string(k), m_pos);
    ++m_pos;
    const int fixed = fixed_payload(kind);
    if (fixed >= 0) {
        take(static_cast<std::size_t>(fixed));
        return;
    }
    get_bytes();
    if (kind == value_kind::id_level) take(4);
}

std::int32_t restore_stream::get_count(std::int32_t valuesPerItem) {
    const std::size_t at = m_pos;
    const std::int32_t n = get_int(value_kind::int_value);
    if (n > 0) {
        const std::uint64_t need = static_cast<std::uint64_t>(n) *
                                   static_cast<std::uint64_t>(valuesPerItem < 1 ? 1 : valuesPerItem) * min_value_size;
        if (need > remaining()) fail(KRV_ERR_STREAM_BAD_VALUE, "count larger than the rest of the stream", at);
    }
    return n;
}

// ---- current streams

save_stream* current_save_stream() { return g_save; }
restore_stream* current_restore_stream() { return g_restore; }

save_stream& require_save_stream() {
    if (g_save == nullptr) sys_error(KRV_ERR_NO_STREAM, "no current save stream");
    return *g_save;
}

restore_stream& require_restore_stream() {
    if (g_restore == nullptr) sys_error(KRV_ERR_NO_STREAM, "no current restore stream");
    return *g_restore;
}

stream_scope::stream_scope(save_stream& s) : m_prevSave(g_save), m_prevRestore(g_restore) {
    g_save = &s;
    g_restore = nullptr;
}

stream_scope::stream_scope(restore_stream& s) : m_prevSave(g_save), m_prevRestore(g_restore) {
    g_save = nullptr;
    g_restore = &s;
}

stream_scope::~stream_scope() {
    g_save = m_prevSave;
    g_restore = m_prevRestore;
}

// ---- dump

std::string dump_stream(const unsigned char* data, std::size_t size) {
    std::ostringstream out;
    try {
        restore_stream rs(data, size);
        rs.set_record_count(INT32_MAX);
        out << "header: format " << stream_format_version << "\n";
        while (!rs.at_end()) {
            const std::size_t at = rs.offset();
            const value_kind kind = rs.peek();
            out << at << ": " << value_kind_name(kind);
            switch (kind) {
            case value_kind::int_value:
            case value_kind::long_value:
            case value_kind::pointer_value: out << " " << rs.get_int(kind); break;
            case value_kind::real_value: out << " " << rs.get_real(); break;
            case value_kind::string_value: out << " \"" << rs.get_string() << "\""; break;
            case value_kind::position_value:
            case value_kind::vector_value: {
                double x, y, z;
                rs.get_triple(kind, x, y, z);
                out << " (" << x << ", " << y << ", " << z << ")";
                break;
            }
            case value_kind::id_level: {
                std::string name;
                std::int32_t level;
                rs.get_id_level(name, level);
                out << " \"" << name << "\" " << level;
                break;
            }
            default: rs.skip_value(); break;
            }
            out << "\n";
        }
    } catch (const vorn_exception& e) {
        out << "error: " << e.info() << "\n";
    }
    return out.str();
}

} // namespace KRV

// ---- the current-stream functions

namespace {
KRV::save_stream& saving() { return KRV::require_save_stream(); }
KRV::restore_stream& restoring() { return KRV::require_restore_stream(); }
} // namespace

using KRV::value_kind;

void write_int(int value) { saving().put_int(value_kind::int_value, value); }
int read_int() { return restoring().get_int(value_kind::int_value); }
void write_long(std::int32_t value) { saving().put_int(value_kind::long_value, value); }
std::int32_t read_long() { return restoring().get_int(value_kind::long_value); }
void write_real(double value) { saving().put_real(value); }
double read_real() { return restoring().get_real(); }
void write_string(const char* s, int length) { saving().put_string(s, length); }

char* read_string(int& length) {
    const std::string_view s = restoring().get_string_view();
    char* out = new char[s.size() + 1];
    std::memcpy(out, s.data(), s.size());
    out[s.size()] = '\0';
    length = static_cast<int>(s.size());
    return out;
}

void write_ptr(const ENTITY* entity) { saving().put_ptr(entity); }
ENTITY* read_ptr_encoded() { return KRV::index_as_ptr<ENTITY>(restoring().get_ptr()); }

void write_position(const KRV::position& p) { saving().put_triple(value_kind::position_value, p.x(), p.y(), p.z()); }

KRV::position read_position() {
    double x, y, z;
    restoring().get_triple(value_kind::position_value, x, y, z);
    return {x, y, z};
}

void write_vector(const KRV::vector3d& v) { saving().put_triple(value_kind::vector_value, v.x(), v.y(), v.z()); }

KRV::vector3d read_vector() {
    double x, y, z;
    restoring().get_triple(value_kind::vector_value, x, y, z);
    return {x, y, z};
}

void write_id_level(const char* name, int level) { saving().put_id_level(name, level); }
int read_count(int valuesPerItem) { return restoring().get_count(valuesPerItem); }
