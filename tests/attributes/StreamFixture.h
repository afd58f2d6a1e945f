#pragma once

// Stored-form helpers for attribute tests: the integers a fields struct writes, and a
// restore of a fields struct from hand-written integers at a given attribute-format version.

#include <ostream>
#include <vector>

#include "platform/kernel/SaveStream.h"

template <class Fields>
std::vector<int> SavedInts(const Fields& fields) {
    KRV::save_stream out;
    {
        KRV::stream_scope scope(out);
        fields.save_fields();
    }
    const std::vector<unsigned char> bytes = out.take_bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    std::vector<int> ints;
    while (!in.at_end()) ints.push_back(in.get_int(KRV::value_kind::int_value));
    return ints;
}

// Restores `fields` from `stored` at `version`; answers whether every integer was read.
template <class Fields>
bool RestoreFrom(Fields& fields, const std::vector<int>& stored, int version) {
    KRV::save_stream out;
    for (int v : stored) out.put_int(KRV::value_kind::int_value, v);
    const std::vector<unsigned char> bytes = out.take_bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    fields.restore_fields(version);
    return in.at_end();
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
    KRV::save_stream out;
    {
        KRV::stream_scope scope(out);
        fields.save_fields();
    }
    const std::vector<unsigned char> bytes = out.take_bytes();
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

// Restores `fields` from `stored` at `version`; answers whether every value was read. A
// stream that ends early fails with the kernel's error, which is answered as false.
template <class Fields>
bool RestoreFromValues(Fields& fields, const std::vector<StoredValue>& stored, int version) {
    KRV::save_stream out;
    for (const StoredValue& v : stored) {
        if (v.real)
            out.put_real(v.r);
        else
            out.put_int(KRV::value_kind::int_value, v.i);
    }
    const std::vector<unsigned char> bytes = out.take_bytes();
    KRV::restore_stream in(bytes.data(), bytes.size());
    KRV::stream_scope scope(in);
    try {
        fields.restore_fields(version);
    } catch (...) {
        return false;
    }
    return in.at_end();
}
