/*
 * Carries a contour-matching mark over to the pieces and copies of its owner.
 */
#include "attributes/ContourMatchAttrib.h"

#include "name/Scopes.h"
#include "platform/kernel/Entity.h"

void TQxContourMatchAttrib::split_owner(ENTITY* piece) {
    KRVTQxSetActivePartition partition(piece);
    // copy_owner makes the null, type and kind tests, so a piece is marked under the same
    // conditions as a copy.
    copy_owner(piece);
}

void TQxContourMatchAttrib::copy_owner(ENTITY* target) {
    if (target == nullptr) return;
    const int type = target->identity(1);
    if (type != FACE_TYPE && type != EDGE_TYPE && type != VERTEX_TYPE) return;
    KRVTQxSetActivePartition partition(target);
    if (GetKind() != eNone) new TQxContourMatchAttrib(target, GetKind(), GetGenTag(), GetName());
}
