#pragma once

#include <cstdint>

#include "name/FeatureId.h"
#include "name/GUID.h"

// The key under which a name is registered in the application's quick-lookup
// table: a feature identifier, an extra datum and a GUID.
class KRVTQxQuickLookupIndex {
public:
    // Empty identifier, datum -1, nil GUID.
    KRVTQxQuickLookupIndex() = default;
    KRVTQxQuickLookupIndex(const KRVTQxFeatureIdentifier& id, std::int32_t additionalData)
        : m_id(id), m_additionalData(additionalData) {}
    // The identifier KRVTQxFeatureIdentifier(a, b): b's elements first.
    KRVTQxQuickLookupIndex(const KRVTQxFeatureIdentifier& a, const KRVTQxFeatureIdentifier& b,
                           std::int32_t additionalData)
        : m_id(a, b), m_additionalData(additionalData) {}
    explicit KRVTQxQuickLookupIndex(const KRVTQxGUID& guid) : m_guid(guid) {}

    const KRVTQxFeatureIdentifier& FeatureIdentifier() const { return m_id; }
    std::int32_t AdditionalData() const { return m_additionalData; }
    const KRVTQxGUID& Guid() const { return m_guid; }
    void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) { m_id = id; }
    void SetAdditionalData(std::int32_t additionalData) { m_additionalData = additionalData; }
    void SetGuid(const KRVTQxGUID& guid) { m_guid = guid; }

    bool operator==(const KRVTQxQuickLookupIndex& o) const;
    bool operator!=(const KRVTQxQuickLookupIndex& o) const { return !(*this == o); }
    // By GUID when either GUID is not nil; otherwise by datum, then by the
    // identifiers' own order (shorter first).
    bool operator<(const KRVTQxQuickLookupIndex& o) const;

private:
    KRVTQxFeatureIdentifier m_id;
    std::int32_t m_additionalData = -1;
    KRVTQxGUID m_guid = KRVTQxGUID::c_nil;
};
