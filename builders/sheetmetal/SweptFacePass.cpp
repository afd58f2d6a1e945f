/*
 * Turns the host's annotated face list into calls of the caller's steps, one for each sweep record
 * of a known type, and ends each face with the after-face step.
 */
#include "builders/sheetmetal/SweptFacePass.h"

#include <vector>

#include "builders/framework/BuilderLoop.h"
#include "platform/kernel/Topology.h"

void TQxRunSweptFacePass(const void* context, const TQxSweptFaceSteps& steps) {
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, [&](ENTITY* entity, const std::vector<void*>& records) {
        if (!TagUtil::entity_is_face(entity)) return;
        auto* face = static_cast<FACE*>(entity);
        TQxForEachRecordOf<SweepProgenitor>(records, [&](SweepProgenitor* record) {
            const int type = record->get_type();
            // A lateral record (type 8) with no lateral step set is skipped here.
            const auto* step = type == 6 || type == 7 ? &steps.cap : type == 8 ? &steps.lateral : nullptr;
            if (step != nullptr && *step) TQxNameInPartition(face, [&] { (*step)(face, *record); });
        });
        if (steps.afterFace) TQxNameInPartition(face, [&] { steps.afterFace(face); });
    });
}
