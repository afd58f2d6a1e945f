#pragma once

// Stored-form helpers for attribute tests: the integers a fields struct writes, and a
// restore of a fields struct from hand-written integers at a given attribute-format version.

#include <utility>
#include <vector>

#include "platform/kernel/EntityList.h"
#include "platform/kernel/Restore.h"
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

// The model under `root` saved and restored: the restored root, or null when either step
// failed; `bytes`, when given, receives the saved stream.
inline ENTITY* SavedAndRestored(ENTITY* root, std::vector<unsigned char>* bytes = nullptr) {
    ENTITY_LIST list;
    list.add(root);
    std::vector<unsigned char> saved;
    if (!api_save_entity_list(list, saved).ok()) return nullptr;
    ENTITY_LIST back;
    if (!api_restore_entity_list(saved.data(), saved.size(), back).ok() || back.count() == 0) return nullptr;
    if (bytes != nullptr) *bytes = std::move(saved);
    return back[0];
}
