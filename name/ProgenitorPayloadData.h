#pragma once

// Building blocks of the data records whose payload is a single value: each
// record is then a distinct class that names its getter, and copy, assignment
// and destruction stay compiler-generated.

#include <utility>

#include "name/EmbeddedName.h"
#include "name/ProgenitorData.h"

// A feature identifier followed by one payload value.
template <class Payload>
class TQxPayloadProgenitorData : public KRVTQxTagProgenitorData {
public:
    TQxPayloadProgenitorData(const KRVTQxFeatureIdentifier& id, Payload payload)
        : KRVTQxTagProgenitorData(id), m_payload(std::move(payload)) {}

protected:
    const Payload& GetPayload() const { return m_payload; }

private:
    Payload m_payload;
};

// A record whose payload is a progenitor id, read back as ProgenitorId().
template <class Id>
class TQxProgIdProgenitorData : public TQxPayloadProgenitorData<Id> {
public:
    using TQxPayloadProgenitorData<Id>::TQxPayloadProgenitorData;

    const Id& ProgenitorId() const { return this->GetPayload(); }
};

// A record whose payload is a progenitor id, read back as GetProgenitor().
template <class Id>
class TQxIdProgenitorData : public TQxPayloadProgenitorData<Id> {
public:
    using TQxPayloadProgenitorData<Id>::TQxPayloadProgenitorData;

    const Id& GetProgenitor() const { return this->GetPayload(); }
};

// A record whose payload is one embedded name. It keeps the one-word layout of
// KRVTQxBaseProgenitorData, so the name is handed out by value.
class TQxNameProgenitorData : public KRVTQxBaseProgenitorData {
public:
    TQxNameProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& name)
        : KRVTQxBaseProgenitorData(id, name.NameCookie()) {}

protected:
    KRVTQxEmbeddedName GetName() const { return KRVTQxEmbeddedName(GetGenTagNumber()); }
};
