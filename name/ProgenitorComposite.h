#pragma once

#include "name/EmbeddedName.h"
#include "name/ProgenitorPayloadData.h"

// What a composite-feature name hands out: the copying feature and the name the copy
// gave the entity (the one-word layout of KRVTQxBaseProgenitorData).
class KRVTQxCompositeProgenitorData : public TQxPayloadProgenitorData<KRVTQxEmbeddedName> {
public:
    using TQxPayloadProgenitorData::TQxPayloadProgenitorData;

    const KRVTQxEmbeddedName& GetEntityName() const { return GetPayload(); }
};
