/*
 * Walks a face's weld name carriers from the first match until the search returns null.
 */
#include "access/KRVTQxWeldFaceUtil.h"

#include "attributes/WeldNameCarriers.h"

void KRVTQxWeldFaceUtil::findTQxAttribTagWeldNameAttrs(FACE* face) {
    for (const TQxAttribTagWeldName* c = TQxAttribTagWeldName::FindOn(face); c != nullptr;
         c = TQxAttribTagWeldName::FindNextOn(c)) {
    }
}
