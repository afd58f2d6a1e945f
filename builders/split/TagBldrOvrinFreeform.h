#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"
#include "builders/split/CounterPasses.h"

class BODY;

// Names a body the application builds as a freeform body: an entity without a name gets a
// generated tag numbered by a running counter (TQxFreeformBodyPasses), one whose name has no
// feature identifier gets the builder's, any other is left alone.
class TQxTagBldrOvrinFreeform : public KRVTQxTagBuilder {
public:
    TQxTagBldrOvrinFreeform(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                            std::uint32_t startNumber, bool skipFreeEdges);
    TQxTagBldrOvrinFreeform(const TQxTagBldrOvrinFreeform&) = default;
    TQxTagBldrOvrinFreeform& operator=(const TQxTagBldrOvrinFreeform&) = default;

    // The counter after the body (0 for a null body); it starts at the start number each call.
    std::uint32_t Tag(BODY* body);
    // `success` is whether the bracket kept the names (false first, and for a null builder);
    // the answer is Tag's when kept, else 0.
    static std::uint32_t s_Tag(TQxTagBldrOvrinFreeform* builder, BODY* body, bool& success);

private:
    std::uint32_t m_startNumber;
    bool m_skipFreeEdges;
};
