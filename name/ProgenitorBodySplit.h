#pragma once

#include <cstdint>

#include "name/ProgenitorPayloadData.h"

// What a body-split name hands out: the splitting feature and the id of the body the
// face ended up in (the one-word layout of KRVTQxBaseProgenitorData).
class KRVTQxBodySplitProgenitorData : public TQxPayloadProgenitorData<std::uint32_t> {
public:
    using TQxPayloadProgenitorData::TQxPayloadProgenitorData;

    const std::uint32_t& GetBodyId() const { return GetPayload(); }
};
