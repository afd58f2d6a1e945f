/*
 * Passes the records of annotated faces to an empty callback, so the walk leaves the tags as they
 * were.
 */
#include "builders/facemod/TagBldrRunOff.h"

#include "builders/framework/BuilderLoop.h"
#include "platform/kernel/Queries.h"

void TQxTagBldrRunOffSurface::ProcessAnnotatedEntities(const void* context) {
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, [](ENTITY* e) { return is_face(e); },
                              [](ENTITY*, const std::vector<void*>&) {});
}
