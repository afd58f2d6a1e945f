#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/TagBuilder.h"
#include "name/FeatureId.h"

class BODY;

// Names a primitive body a feature creates outright: every face, free edge with its vertices,
// vertex on fewer than three faces and seam edge without a generated name gets the next
// number of a running counter (the freeform body's passes); a generated name already there
// has its path number brought in line with the source's node id (unless path numbers are
// kept) and an empty identifier filled in with the builder's.
class TQxTagBldrPrimitiveBody : public KRVTQxTagBuilder {
public:
    TQxTagBldrPrimitiveBody(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                            std::uint32_t startNumber, const std::vector<std::uint32_t>& nodeIds, bool skipFreeEdges,
                            bool keepPathNumbers);
    TQxTagBldrPrimitiveBody(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                            std::uint32_t startNumber, bool skipFreeEdges, bool keepPathNumbers);
    TQxTagBldrPrimitiveBody(const TQxTagBldrPrimitiveBody&) = default;
    TQxTagBldrPrimitiveBody& operator=(const TQxTagBldrPrimitiveBody&) = default;

    // The counter after the body (0 for a null body); it starts at the start number.
    std::uint32_t Tag(BODY* body);
    // Bodies and node ids in step, up to the shorter list, each body's counter from the start
    // number; the largest counter (0 without bodies or node ids).
    std::uint32_t Tag(const std::vector<BODY*>& bodies);

    // The counter goes out only when the bracket kept the names.
    static bool s_Tag(TQxTagBldrPrimitiveBody* builder, BODY* body, std::uint32_t& counter);
    static bool s_Tag(TQxTagBldrPrimitiveBody* builder, const std::vector<BODY*>& bodies, std::uint32_t& counter);
    // In one kernel call: bodies and node ids in step; for each body the identifier with its
    // first step's array element set to the node id replaces a composite-feature tag's
    // identifier and goes in front of every other name tag's.
    static bool s_ChangeFeatIds(const std::vector<BODY*>& bodies, const KRVTQxFeatureIdentifier& feature,
                                std::vector<std::uint32_t>& nodeIds);

    std::uint32_t GetCurrentNodeId() const { return m_currentNodeId; }

private:
    bool m_skipFreeEdges;
    std::uint32_t m_startNumber;
    std::vector<std::uint32_t> m_nodeIds;
    std::uint32_t m_currentNodeId = 0;
    bool m_keepPathNumbers;
};
