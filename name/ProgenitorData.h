#pragma once

// The base records of every progenitor-data record: a feature identifier, then the
// family's payload.
//
// Records are plain values without virtual functions. They derive non-virtually from
// KRVTQxTagProgenitorData and hold their payload in ordinary members, so the
// compiler-generated copy, assignment and destructor copy and free deeply: a family's
// record is its constructor and its getters.
//
// Freeing: a record must be deleted through its own type. A record that owns nothing
// but its identifier (KRVTQxTagProgenitorData itself, KRVTQxBaseProgenitorData, and the
// families whose payload is plain words) may be freed with
// KRVTQxTagProgenitorData::DeleteProgenitorData; a record holding containers or owned
// pointers must be deleted as its concrete class, because the base destructor is not
// virtual and frees only what it can see.

#include <cstdint>
#include <new>

#include "name/FeatureId.h"

class KRVTQxTagProgenitorData {
public:
    explicit KRVTQxTagProgenitorData(const KRVTQxFeatureIdentifier& id) : m_featureId(id) {}

    const KRVTQxFeatureIdentifier& GetFeatureId() const { return m_featureId; }

    // Frees a record that owns nothing beyond its identifier. Null does nothing.
    // The record may be of a derived class with plain-word members: a delete
    // through this type would free a block of the wrong size, so only the
    // identifier is destroyed and the block is released unsized.
    static void DeleteProgenitorData(KRVTQxTagProgenitorData* record) {
        if (record == nullptr) return;
        record->~KRVTQxTagProgenitorData();
        ::operator delete(static_cast<void*>(record));
    }

private:
    KRVTQxFeatureIdentifier m_featureId;
};

// A feature identifier and one 32-bit word: the layout of the families whose payload
// is one embedded name or one number.
class KRVTQxBaseProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxBaseProgenitorData(const KRVTQxFeatureIdentifier& id, std::uint32_t genTagNumber)
        : KRVTQxTagProgenitorData(id), m_genTagNumber(genTagNumber) {}

    std::uint32_t GetGenTagNumber() const { return m_genTagNumber; }

private:
    std::uint32_t m_genTagNumber;
};
