#pragma once

// The data record of the families whose payload is one progenitor id: the
// feature identifier followed by the id. Each family's record is a distinct
// class over this template; copy, assignment and destruction stay
// compiler-generated, so an id with containers is copied and freed deeply.
// Such a record must be deleted as its own class.

#include <utility>

#include "name/ProgenitorData.h"

template <class Id>
class TQxIdProgenitorData : public KRVTQxTagProgenitorData {
public:
    TQxIdProgenitorData(const KRVTQxFeatureIdentifier& featureId, Id progenitor)
        : KRVTQxTagProgenitorData(featureId), m_progenitor(std::move(progenitor)) {}

    const Id& GetProgenitor() const { return m_progenitor; }

private:
    Id m_progenitor;
};
