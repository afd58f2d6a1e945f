#pragma once

#include "name/ForeignTag.h"
#include "name/ProgenitorData.h"

// What a foreign name hands the application: the identifier of the feature that named
// the face and the face's foreign tag. The tag never holds more than its 1,000 key
// bytes, so copies of the record cannot either.
class KRVTQxForeignProgenitorData : public KRVTQxTagProgenitorData {
public:
    KRVTQxForeignProgenitorData(const KRVTQxFeatureIdentifier& id, const KRVTQxForeignTag& tag)
        : KRVTQxTagProgenitorData(id), m_tag(tag) {}

    const KRVTQxForeignTag& GetForeignTag() const { return m_tag; }

private:
    KRVTQxForeignTag m_tag;
};
