/*
 * Turns values into tagged little-endian bytes and back, and fails with an offset when the bytes
 * do not fit what the caller asks for. The constructor of each stream deals with the header, so
 * values start at byte 8, and both sides move a single position through one buffer. The global
 * read and write functions reach their stream through two process-wide pointers, which a
 * stream_scope sets and puts back. The dump is an ordinary reader that picks each call by the kind
 * it peeks at.
 */
#include "platform/kernel/SaveStream.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/kernel/Entity.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"

namespace KRV {
namespace {

// Payload bytes of the kinds with a fixed payload; -1 for the variable ones.
int fixed_payload(value_kind kind) {
    // A kind that falls to the default is skipped by its length prefix, so a new kind with a fixed
    // payload needs a case here.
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

// The bounds are the first and last enumerators; a new kind has to widen them and add a name to
// the table in value_kind_name, which is indexed by the same number.
bool known_kind(std::uint8_t k) { return k >= 1 && k <= 11; }

using stream_bytes::load_int;
using stream_bytes::store_int;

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
    stream_bytes::store(p, stream_magic);
    store_int(p + 4, stream_format_version);
}

// Called by room() when the free tail is too small. With 1,000,008 bytes reserved and only the
// 8-byte header written, a 5-byte value wants 13, which is raised to 8 + 65536 = 65544 and stays
// under the capacity, so nothing is reallocated.
void save_stream::grow(std::size_t n) {
    // Inside the reserved storage the room grows a block at a time, so that the
    // vector's zero fill stays in cache just ahead of the writes; past it the
    // storage doubles, so that appends cost amortised constant time.
    constexpr std::size_t k_block = 64 * 1024;
    std::size_t want = m_size + n;
    if (want <= m_bytes.capacity()) want = std::min(m_bytes.capacity(), std::max(want, m_bytes.size() + k_block));
    else want = std::max(want, 2 * m_bytes.capacity());
    m_bytes.resize(want);
}

// Counts from the written bytes, not from the vector's size, which may include unused room.
void save_stream::reserve(std::size_t n) { m_bytes.reserve(m_size + n); }

const std::vector<unsigned char>& save_stream::bytes() const {
    // After the trim the size equals m_size, so the next write has to go through grow() again.
    m_bytes.resize(m_size); // shrinking keeps the storage
    return m_bytes;
}

std::vector<unsigned char> save_stream::take_bytes() {
    m_bytes.resize(m_size);
    // The header leaves with the bytes and only the constructor writes one, so another complete
    // stream needs a new save_stream.
    m_size = 0;
    return std::move(m_bytes);
}

void save_stream::too_long() { sys_error(KRV_ERR_BAD_ARGUMENT, "string too long to save"); }

void save_stream::put_ptr(const ENTITY* e) {
    // A null entity and a stream without a save list both store -1, the one negative index get_ptr
    // accepts.
    put_int(value_kind::pointer_value, (e == nullptr || m_list == nullptr) ? -1 : m_list->lookup(e));
}

// ---- reading

restore_stream::restore_stream(const unsigned char* data, std::size_t size)
    : m_data(data), m_size(data == nullptr ? 0 : size) {
    // Must come before the two loads, which read bytes 0 to 7 unchecked. Null data has been given
    // size 0 and ends here too.
    if (m_size < stream_header_size) fail(KRV_ERR_STREAM_HEADER, "stream shorter than its header", 0);
    if (static_cast<std::uint32_t>(load_int(m_data)) != stream_magic)
        fail(KRV_ERR_STREAM_HEADER, "not a save stream (bad magic number)", 0);
    const std::int32_t version = load_int(m_data + 4);
    if (version != stream_format_version)
        fail(KRV_ERR_STREAM_HEADER, "save stream format " + std::to_string(version) + " is not readable", 4);
    // The record count is still 0 at this point, so until set_record_count is called any pointer
    // other than null is refused.
    m_pos = stream_header_size;
}

void restore_stream::ends_early() const {
    fail(KRV_ERR_STREAM_TRUNCATED, "stream ends where a value was expected", m_pos);
}

void restore_stream::ends_inside() const { fail(KRV_ERR_STREAM_TRUNCATED, "stream ends inside a value", m_pos); }

void restore_stream::wrong_kind(value_kind expected) const {
    // expect() has not moved past the kind byte yet, so peek() still sees the offending value and
    // the offset is that of its start.
    fail(KRV_ERR_STREAM_WRONG_KIND,
         std::string("expected ") + value_kind_name(expected) + ", found " + value_kind_name(peek()), m_pos);
}

void restore_stream::bad_length(std::size_t at) const {
    fail(KRV_ERR_STREAM_BAD_VALUE, "string length out of range", at);
}

void restore_stream::bad_pointer(std::size_t at) const { fail(KRV_ERR_STREAM_BAD_VALUE, "pointer names no record", at); }

void restore_stream::skip_value() {
    const value_kind kind = peek();
    const std::uint8_t k = static_cast<std::uint8_t>(kind);
    // An unknown kind has no known length, so there is no way to find the next value and reading
    // has to stop.
    if (!known_kind(k)) fail(KRV_ERR_STREAM_WRONG_KIND, "unknown value kind " + std::to_string(k), m_pos);
    ++m_pos;
    const int fixed = fixed_payload(kind);
    if (fixed >= 0) {
        take(static_cast<std::size_t>(fixed));
        return;
    }
    get_bytes();
    // An id level is a string followed by its level, so four bytes remain after the name.
    if (kind == value_kind::id_level) take(4);
}

std::int32_t restore_stream::get_count(std::int32_t valuesPerItem) {
    const std::size_t at = m_pos;
    const std::int32_t n = get_int(value_kind::int_value);
    if (n > 0) {
        // The product is taken in 64 bits because two large 32-bit factors would overflow. A count
        // of 1000 items of 3 values needs at least 3000 bytes after the count itself; with fewer
        // left it fails before a caller allocates for it.
        const std::uint64_t need = static_cast<std::uint64_t>(n) *
                                   static_cast<std::uint64_t>(valuesPerItem < 1 ? 1 : valuesPerItem) * min_value_size;
        if (need > remaining()) fail(KRV_ERR_STREAM_BAD_VALUE, "count larger than the rest of the stream", at);
    }
    return n;
}

// ---- current streams

namespace stream_detail {
save_stream* current_save = nullptr;
restore_stream* current_restore = nullptr;

void no_stream(bool save) {
    sys_error(KRV_ERR_NO_STREAM, save ? "no current save stream" : "no current restore stream");
}
} // namespace stream_detail

using stream_detail::current_restore;
using stream_detail::current_save;

stream_scope::stream_scope(save_stream& s) : m_prevSave(current_save), m_prevRestore(current_restore) {
    // Setting one stream clears the other, so a read inside a save scope fails instead of using an
    // outer restore stream. Both old pointers are kept, and scopes must therefore end in reverse
    // order of their creation.
    current_save = &s;
    current_restore = nullptr;
}

stream_scope::stream_scope(restore_stream& s) : m_prevSave(current_save), m_prevRestore(current_restore) {
    current_save = nullptr;
    current_restore = &s;
}

stream_scope::~stream_scope() {
    current_save = m_prevSave;
    current_restore = m_prevRestore;
}

// ---- dump

std::string dump_stream(const unsigned char* data, std::size_t size) {
    std::ostringstream out;
    try {
        restore_stream rs(data, size);
        // The dump knows no record table, so the limit is set as high as it goes to let stored
        // indexes through to the output.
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
            // Takes the kinds without a payload; for an unknown kind skip_value throws, which ends
            // the loop.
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

// ---- the current-stream readers that make or convert what they read

using KRV::value_kind;

char* read_string(int& length) {
    const std::string_view s = KRV::require_restore_stream().get_string_view();
    // The view points into the stream's bytes and has no terminator, hence the copy with one extra
    // byte. The string may hold NULs of its own, so callers should trust `length` rather than
    // strlen.
    char* out = new char[s.size() + 1];
    std::memcpy(out, s.data(), s.size());
    out[s.size()] = '\0';
    length = static_cast<int>(s.size());
    return out;
}

// The result is an index dressed as a pointer and must not be dereferenced before it is resolved
// against the restored entities.
ENTITY* read_ptr_encoded() { return KRV::index_as_ptr<ENTITY>(KRV::require_restore_stream().get_ptr()); }

KRV::position read_position() {
    double x, y, z;
    // Positions and vectors have the same payload but different kinds, so reading one as the other
    // fails.
    KRV::require_restore_stream().get_triple(value_kind::position_value, x, y, z);
    return {x, y, z};
}

KRV::vector3d read_vector() {
    double x, y, z;
    KRV::require_restore_stream().get_triple(value_kind::vector_value, x, y, z);
    return {x, y, z};
}
