#pragma once

// The identity of a face of an imported body: the GUID and optional (order, count)
// place that the import's own data gives it, and a tie index for faces that share
// one key.

#include <cstdint>

#include "name/GUID.h"
#include "name/MergeSelector.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorPayloadData.h"

class KRVTQxImportOvrinPrimaryData {
public:
    // A new random GUID and sequence (0, 0).
    KRVTQxImportOvrinPrimaryData() : m_guid(KRVTQxGUID::eCreateNew) {}
    KRVTQxImportOvrinPrimaryData(const KRVTQxGUID& guid, const KRVTQxOrderCountData& sequence)
        : m_guid(guid), m_sequence(sequence) {}

    const KRVTQxGUID& GetUUID() const { return m_guid; }
    const KRVTQxOrderCountData& GetSequenceId() const { return m_sequence; }
    void SetUUID(const KRVTQxGUID& guid) { m_guid = guid; }
    void SetSequenceId(const KRVTQxOrderCountData& sequence) { m_sequence = sequence; }

    bool operator==(const KRVTQxImportOvrinPrimaryData& o) const {
        return m_guid == o.m_guid && m_sequence == o.m_sequence;
    }
    bool operator!=(const KRVTQxImportOvrinPrimaryData& o) const { return !(*this == o); }
    // By GUID, then by the sequence's order; the count takes no part, so records
    // that differ only in it are equivalent without being equal.
    bool operator<(const KRVTQxImportOvrinPrimaryData& o) const;

    // The order is not looked at.
    bool IsNull() const { return m_guid.IsNull() && m_sequence.Count() == 0; }
    bool IsNotNull() const { return !IsNull(); }
    // Always by the sequence rules of naming version 140.
    bool Matches(const KRVTQxImportOvrinPrimaryData& o) const;

private:
    KRVTQxGUID m_guid;
    KRVTQxOrderCountData m_sequence;
};

class KRVTQxImportOvrinProgenitorId {
public:
    KRVTQxImportOvrinProgenitorId() = default;
    KRVTQxImportOvrinProgenitorId(const KRVTQxImportOvrinPrimaryData& primary, std::uint32_t tieIndex)
        : m_primary(primary), m_tieIndex(tieIndex) {}

    const KRVTQxImportOvrinPrimaryData& GetPrimaryData() const { return m_primary; }
    void SetPrimaryData(const KRVTQxImportOvrinPrimaryData& primary) { m_primary = primary; }
    std::uint32_t GetTieIndex() const { return m_tieIndex; }
    void SetTieIndex(std::uint32_t tieIndex) { m_tieIndex = tieIndex; }

    bool operator==(const KRVTQxImportOvrinProgenitorId& o) const {
        return m_primary == o.m_primary && m_tieIndex == o.m_tieIndex;
    }
    bool operator!=(const KRVTQxImportOvrinProgenitorId& o) const { return !(*this == o); }
    // The key of the import builder's ordered maps, a strict weak order: by the
    // primary data's order (GUID, then sequence order), then by tie index.
    bool operator<(const KRVTQxImportOvrinProgenitorId& o) const;

    bool IsNull() const { return m_primary.IsNull() && m_tieIndex == 0; }
    bool IsNotNull() const { return !IsNull(); }

    bool MatchesProgenitor_Pass1(const KRVTQxImportOvrinProgenitorId& o) const { return m_primary.Matches(o.m_primary); }
    bool MatchesProgenitor_Pass2(const KRVTQxImportOvrinProgenitorId& o) const { return m_tieIndex == o.m_tieIndex; }

    KRVTQxMergeSelector::ESelection Select(const KRVTQxImportOvrinProgenitorId& other) const;

private:
    KRVTQxImportOvrinPrimaryData m_primary;
    std::uint32_t m_tieIndex = 0;
};

class KRVTQxImportOvrinProgenitorData : public TQxIdProgenitorData<KRVTQxImportOvrinProgenitorId> {
public:
    using TQxIdProgenitorData::TQxIdProgenitorData;
};

struct KRVTQxImportOvrinPrimaryDataLess {
    bool operator()(const KRVTQxImportOvrinPrimaryData& a, const KRVTQxImportOvrinPrimaryData& b) const {
        return a < b;
    }
};

struct KRVTQxImportOvrinProgenitorIdLess {
    bool operator()(const KRVTQxImportOvrinProgenitorId& a, const KRVTQxImportOvrinProgenitorId& b) const {
        return a < b;
    }
};
