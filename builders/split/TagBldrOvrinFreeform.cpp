/*
 * Supplies two callbacks to the shared counter passes, one that tells whether an entity already
 * has a name and one that numbers it; the passes walk the body and advance the counter.
 */
#include "builders/split/TagBldrOvrinFreeform.h"

#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/framework/BuilderLoop.h"

TQxTagBldrOvrinFreeform::TQxTagBldrOvrinFreeform(const KRVTQ::KRVHVxTaggingScope& scope,
                                                 const KRVTQxFeatureIdentifier& feature, std::uint32_t startNumber,
                                                 bool skipFreeEdges)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr), m_startNumber(startNumber), m_skipFreeEdges(skipFreeEdges) {}

std::uint32_t TQxTagBldrOvrinFreeform::Tag(BODY* body) {
    auto named = [&](ENTITY* e) {
        TQxNameTagAttrib* existing = TQxNameTagAttrib::FindOn(e);
        if (existing != nullptr && existing->GetFeatureIdentifier().IsNull())
            TQxNameInPartition(e, [&] { existing->SetFeatureIdentifier(get_featureIdentifier()); });
        // True also for a name that has just received its feature identifier, so an existing name
        // is completed but not replaced by a numbered one.
        return existing != nullptr;
    };
    auto name = [&](ENTITY* e, std::uint32_t counter) {
        TQxNameByCounter(e, get_featureIdentifier(), counter, 0);
    };
    return TQxRunCounterPasses(body, TQxFreeformBodyPasses(), m_startNumber, m_skipFreeEdges, named, name);
}

std::uint32_t TQxTagBldrOvrinFreeform::s_Tag(TQxTagBldrOvrinFreeform* builder, BODY* body, bool& success) {
    success = false;
    const TQxStepResult<std::uint32_t> result = TQxRunSlot<&TQxTagBldrOvrinFreeform::Tag>(builder, body);
    // Reported apart from the answer because 0 is ambiguous: Tag gives it for a null body as well.
    success = result.kept;
    return result.answer;
}
