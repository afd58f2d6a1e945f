/*
 * Adds split names to grill faces or replaces their first names with offset names. Each operation
 * handles its whole list in one bracket, with the partition scope taken from the first face.
 */
#include "access/krvtq_GrillUtil.h"

#include <cstdint>

#include "access/ViewPattern.h"
#include "attributes/GrillTagAttrib.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

void KRVTQxGrillUtil::AddSplitAttribute(KRVTQxGrillSplitProgenitorId::ESplitType splitType,
                                        const std::vector<FACE*>& faces, const KRVTQxFeatureIdentifier& identifier) {
    if (faces.empty() || splitType == KRVTQxGrillSplitProgenitorId::eNoSplit) return;
    TQxView::ChangeInPartition(faces.front(), [&] {
        for (FACE* face : faces)
            if (TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(face))
                new TQxGrillSplitTagAttrib(name, identifier, KRVTQxGrillSplitProgenitorId(splitType));
    });
}

void KRVTQxGrillUtil::OverrideAttribWithGrillOffset(KRVTQxGrillOffsetProgenitorId::EOffsetType offsetType,
                                                    const std::vector<FACE*>& faces,
                                                    const KRVTQxFeatureIdentifier& identifier) {
    if (faces.empty() || offsetType == KRVTQxGrillOffsetProgenitorId::eNoOffset) return;
    TQxView::ChangeInPartition(faces.front(), [&] {
        // Losing the old names in a pass of its own keeps a face listed twice from losing the
        // offset name it was just given.
        for (FACE* face : faces)
            if (TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(face)) {
                for (TQxNameTagAttrib* nested : name->NestedNames()) TagUtil::LoseEntity(nested);
                TagUtil::LoseEntity(name);
            }
        std::int32_t surface = 0;
        for (FACE* face : faces) {
            if (face != nullptr) new TQxGrillOffsetTagAttrib(face, identifier, KRVTQxGrillOffsetProgenitorId(offsetType, surface));
            // Counted for null faces too, so the number stays the place in the list: in {A, null,
            // B}, A gets 0 and B gets 2.
            ++surface;
        }
    });
}
