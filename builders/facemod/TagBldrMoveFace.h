#pragma once

#include "builders/framework/TagBuilder.h"

class FACE;

// Faces a move-face operation moved (progenitor path, scope 2): a move tag on a tracked
// face, the migration of its modifier tags and a dependency on an untracked named one, a
// reversed mark (on the face) when the move turned it over.
class TQxTagBldrMoveFace : public KRVTQxTagBuilder {
public:
    TQxTagBldrMoveFace(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
        : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}
    void ProcessAnnotatedEntities(const void* context) override;

private:
    void Moved(FACE* face, bool tracked);
};
