#pragma once

// Data records whose payload is one value: a feature identifier followed by that
// value. Each family's record stays a distinct class that names its getter;
// copy, assignment and destruction are compiler-generated, so a payload with
// containers is copied and freed deeply (delete such a record as its own type).

#include "name/ProgenitorData.h"

template <class Payload>
class TQxPayloadRecord : public KRVTQxTagProgenitorData {
public:
    TQxPayloadRecord(const KRVTQxFeatureIdentifier& id, const Payload& payload)
        : KRVTQxTagProgenitorData(id), m_payload(payload) {}

protected:
    const Payload& GetPayload() const { return m_payload; }

private:
    Payload m_payload;
};

// A record whose payload is a progenitor id, handed out as a copy.
template <class Id>
class TQxIdProgenitorRecord : public TQxPayloadRecord<Id> {
public:
    using TQxPayloadRecord<Id>::TQxPayloadRecord;

    Id GetProgenitor() const { return this->GetPayload(); }
};
