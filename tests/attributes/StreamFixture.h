#pragma once

// Stored-form helpers for attribute tests: the values a fields struct writes, and a restore
// of a fields struct from hand-written values at a given attribute-format version.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/kernel/EntityList.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

// The bytes a fields struct writes.
template <class Fields>
std::vector<unsigned char> SavedBytes(const Fields& fields) {
    KRV::save_stream out;
    {
        KRV::stream_scope scope(out);
        fields.save_fields();
    }
    return out.take_bytes();
}

// Layouts that mix integers and reals: each value with its kind. Reals compare exactly.
struct StoredValue {
    bool real = false;
    int i = 0;
    double r = 0.0;
    StoredValue(int v) : i(v) {}                 // NOLINT: tables of values convert
    StoredValue(double v) : real(true), r(v) {}  // NOLINT
    bool operator==(const StoredValue& o) const { return real == o.real && (real ? r == o.r : i == o.i); }
};

inline std::ostream& operator<<(std::ostream& out, const StoredValue& v) {
    return v.real ? out << v.r << "r" : out << v.i;
}

template <class Fields>
std::vector<StoredValue> SavedValues(const Fields& fields) {
    const std::vector<unsigned char> bytes = SavedBytes(fields);
    KRV::restore_stream in(bytes.data(), bytes.size());
    std::vector<StoredValue> values;
    while (!in.at_end()) {
        if (in.peek() == KRV::value_kind::real_value)
            values.emplace_back(in.get_real());
        else
            values.emplace_back(static_cast<int>(in.get_int(KRV::value_kind::int_value)));
    }
    return values;
}

template <class Fields>
std::vector<int> SavedInts(const Fields& fields) {
    std::vector<int> ints;
    for (const StoredValue& v : SavedValues(fields)) ints.push_back(v.i);
    return ints;
}

// The numbers a fields struct writes, whatever their kind (integers, long integers, reals).
template <class Fields>
std::vector<double> SavedNumbers(const Fields& fields) {
    const std::vector<unsigned char> bytes = SavedBytes(fields);
    KRV::restore_stream in(bytes.data(), bytes.size());
    std::vector<double> numbers;
    while (!in.at_end()) {
        const KRV::value_kind kind = in.peek();
        numbers.push_back(kind == KRV::value_kind::real_value ? in.get_real() : in.get_int(kind));
    }
    return numbers;
}

// Restores `fields` at `version` from what `write` puts on a stream writer; answers whether
// every value was read.
template <class Fields, class Write>
bool RestoreWritten(Fields& fields, Write&& write, int version) {
    KRV::save_stream out;
    write(out);
    const std::vector<unsigned char> bytes = out.take_bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    fields.restore_fields(version);
    return in.at_end();
}

// Restores `fields` from `stored` at `version`; answers whether every value was read. A
// broken stream raises the kernel's error.
template <class Fields>
bool RestoreFromValues(Fields& fields, const std::vector<StoredValue>& stored, int version) {
    return RestoreWritten(
        fields,
        [&stored](KRV::save_stream& out) {
            for (const StoredValue& v : stored) {
                if (v.real)
                    out.put_real(v.r);
                else
                    out.put_int(KRV::value_kind::int_value, v.i);
            }
        },
        version);
}

template <class Fields>
bool RestoreFrom(Fields& fields, const std::vector<int>& stored, int version) {
    return RestoreFromValues(fields, std::vector<StoredValue>(stored.begin(), stored.end()), version);
}

// What `fields` saves, read back into a default-constructed struct at `version`.
template <class Fields>
Fields SavedAndRestored(const Fields& fields, int version) {
    const std::vector<unsigned char> bytes = SavedBytes(fields);
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    Fields back;
    back.restore_fields(version);
    EXPECT_TRUE(in.at_end());
    return back;
}

// The model of `root` saved and restored into the default history: the restored root, or
// null (with a test failure) when either step failed; `stream`, when given, receives the
// saved bytes. The caller loses the root.
inline ENTITY* SavedAndRestoredModel(ENTITY* root, std::vector<unsigned char>* stream = nullptr) {
    ENTITY_LIST list;
    list.add(root);
    std::vector<unsigned char> bytes;
    const outcome saved = api_save_entity_list(list, bytes);
    EXPECT_TRUE(saved.ok()) << saved.info();
    ENTITY_LIST back;
    const outcome restored = saved.ok() ? api_restore_entity_list(bytes.data(), bytes.size(), back) : saved;
    EXPECT_TRUE(restored.ok()) << restored.info();
    if (stream != nullptr) *stream = bytes;
    return restored.ok() ? back[0] : nullptr;
}
