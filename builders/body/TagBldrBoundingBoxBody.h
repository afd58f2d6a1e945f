#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"
#include "name/FeatureId.h"

class BODY;
class ENTITY;

// Names the faces of a bounding-box body: rays from the centre of the body's box along +X,
// +Y, +Z, -X, -Y, -Z; the first face each meets gets the next bounding-box number unless it
// has a generated name already. The numbers are never cut to 16 bits.
class TQxTagBldrBoundingBoxBody : public KRVTQxTagBuilder {
public:
    TQxTagBldrBoundingBoxBody(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                              std::uint32_t startNumber);
    TQxTagBldrBoundingBoxBody(const TQxTagBldrBoundingBoxBody&) = default;
    TQxTagBldrBoundingBoxBody& operator=(const TQxTagBldrBoundingBoxBody&) = default;

    // The counter after the body (0 for a null body).
    std::uint32_t Tag(BODY* body);
    // `kept` tells whether the bracket kept the names; the counter is 0 when it did not.
    static std::uint32_t s_Tag(TQxTagBldrBoundingBoxBody* builder, BODY* body, bool& kept);

private:
    std::uint32_t m_startNumber;
};

// Marks what a combine feature touched: a dependency on the feature's node and a feature
// tag; from version 1 on, a reversed face also gets (or flips) the feature's reversed mark.
class TQxTagBldrCombine : public KRVTQxTagBuilder {
public:
    TQxTagBldrCombine(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature);
    TQxTagBldrCombine(const TQxTagBldrCombine&) = default;
    TQxTagBldrCombine& operator=(const TQxTagBldrCombine&) = default;

    static bool s_CreateAttribsForVersionZero(ENTITY* entity, const std::uint32_t& nodeId,
                                              const KRVTQxFeatureIdentifier& feature);
    // A reversed entity without a name tag answers false; the dependency and feature tag made
    // before stay.
    static bool s_CreateAttribsForVersionAboveZero(ENTITY* entity, const std::uint32_t& nodeId,
                                                   const KRVTQxFeatureIdentifier& feature, const bool& reversed);
};
