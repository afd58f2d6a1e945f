/*
 * Numbers the faces of a box-shaped body by casting rays from its centre, and marks the entities a
 * combine feature touched. For a body, s_Tag runs Tag through the slot runner and hands back the
 * counter with whether the names were kept. The combine functions are static and need no builder:
 * each opens its own change on the entity and attaches the marks through MarkTouched. The two
 * halves share no state.
 */
#include "builders/body/TagBldrBoundingBoxBody.h"

#include <vector>

#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"
#include "platform/geometry/PdGeVector3d.h"

TQxTagBldrBoundingBoxBody::TQxTagBldrBoundingBoxBody(const KRVTQ::KRVHVxTaggingScope& scope,
                                                     const KRVTQxFeatureIdentifier& feature,
                                                     std::uint32_t startNumber)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr), m_startNumber(startNumber) {}

// The counter is raised before use: from a start of 10, six unnamed faces get 11 to 16 and the
// answer is 16. The start number itself does not move, so a second call on the same builder begins
// at 10 again.
std::uint32_t TQxTagBldrBoundingBoxBody::Tag(BODY* body) {
    if (body == nullptr) return 0;
    std::uint32_t counter = m_startNumber;
    const PdGePoint3d centre = TagUtil::get_centroid_box(body);
    const double tolerance = 2 * TagUtil::get_resabs();
    const PdGeVector3d directions[] = {PdGeVector3d::kXAxis,  PdGeVector3d::kYAxis,  PdGeVector3d::kZAxis,
                                       -PdGeVector3d::kXAxis, -PdGeVector3d::kYAxis, -PdGeVector3d::kZAxis};
    for (const PdGeVector3d& direction : directions) {
        std::vector<ENTITY*> hits;
        std::vector<double> parameters;
        TagUtil::ray_test_entity(centre, direction, tolerance, 1, body, hits, parameters);
        // A ray that meets nothing, or whose first hit is no face, is skipped without using up a
        // number.
        if (hits.empty() || !TagUtil::entity_is_face(hits.front())) continue;
        ENTITY* face = hits.front();
        // Also covers a face met by two rays: the name from the first is already on it, so it
        // keeps that number.
        if (TQxGenTagAttrib::FindOn(face) != nullptr) continue;
        KRVTQxGenTag tag;
        tag.SetBoundingBoxFaceTag(++counter);
        TQxNameInPartition(face, [&] { new TQxGenTagAttrib(face, get_featureIdentifier(), tag); });
    }
    return counter;
}

std::uint32_t TQxTagBldrBoundingBoxBody::s_Tag(TQxTagBldrBoundingBoxBody* builder, BODY* body, bool& kept) {
    // Cleared first, so the caller reads false even if the slot leaves by an exception.
    kept = false;
    const TQxStepResult<std::uint32_t> result = TQxRunSlot<&TQxTagBldrBoundingBoxBody::Tag>(builder, body);
    kept = result.kept;
    return result.answer;
}

TQxTagBldrCombine::TQxTagBldrCombine(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}

namespace {

// Neither checks for null nor opens a bracket; both callers do so first. Each attribute attaches
// itself to the entity as it is made, so no pointer is kept.
void MarkTouched(ENTITY* entity, std::uint32_t nodeId, const KRVTQxFeatureIdentifier& feature) {
    new TQxFeatureDependencyAttrib(entity, nodeId);
    new TQxFeatureTagAttrib(entity, feature);
}

} // namespace

bool TQxTagBldrCombine::s_CreateAttribsForVersionZero(ENTITY* entity, const std::uint32_t& nodeId,
                                                      const KRVTQxFeatureIdentifier& feature) {
    if (entity == nullptr) return false;
    return TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, [&] { MarkTouched(entity, nodeId, feature); });
}

bool TQxTagBldrCombine::s_CreateAttribsForVersionAboveZero(ENTITY* entity, const std::uint32_t& nodeId,
                                                           const KRVTQxFeatureIdentifier& feature,
                                                           const bool& reversed) {
    if (entity == nullptr) return false;
    // Stays true when the entity is not reversed, so a missing name tag then does not matter.
    bool named = true;
    // Without a name tag the bracket still closes the normal way (its changes kept, an
    // interruption raised again) before the false goes out.
    const bool kept = TQxRunChangeIn<TQxOnError::eAnswerFalse>(entity, [&] {
        MarkTouched(entity, nodeId, feature);
        if (!reversed) return;
        TQxNameTagAttrib* name = TagUtil::GetNameTagAttrib(entity);
        named = name != nullptr;
        if (!named) return;
        // The mark is looked up on the name tag, not on the entity. One of the same feature is
        // flipped in place, so a second reversal turns true back to false and the mark remains.
        TQxReversedFaceTagAttrib* mark = TQxReversedFaceTagAttrib::FindOn(name);
        if (mark != nullptr && mark->GetFeatureIdentifier() == feature) {
            mark->SetReversed(!mark->IsReversed());
            return;
        }
        // Comes after the flip, so an existing mark is flipped on an entity of whatever kind, but
        // a new one is made for faces only. Another kind of entity still answers true.
        if (!TagUtil::entity_is_face(entity)) return;
        auto* made = new TQxReversedFaceTagAttrib(entity, feature, true);
        TagUtil::AttributeCombinerProcessAttributes(name, made);
    });
    return kept && named;
}
