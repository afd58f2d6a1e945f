#pragma once

#include <vector>

#include "name/FeatureId.h"
#include "name/ProgenitorGrill.h"

class FACE;

// Names the faces of a grill after the kernel made them. No result: a failed bracket
// has rolled its changes back.
class KRVTQxGrillUtil {
public:
    // Each face's first name gets a nested grill-split name; unnamed faces get nothing.
    // Nothing for no faces or split type 0.
    static void AddSplitAttribute(KRVTQxGrillSplitProgenitorId::ESplitType splitType, const std::vector<FACE*>& faces,
                                  const KRVTQxFeatureIdentifier& identifier);
    // Each face loses its first name (with the names nested on it) and gets a grill-offset
    // name numbered by its place in the list from 0. The loss and the new names are one
    // bracket, so a failure keeps the old names. Nothing for no faces or offset type 0.
    static void OverrideAttribWithGrillOffset(KRVTQxGrillOffsetProgenitorId::EOffsetType offsetType,
                                              const std::vector<FACE*>& faces, const KRVTQxFeatureIdentifier& identifier);
};
