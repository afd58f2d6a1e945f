#pragma once

#include "builders/framework/TagBuilder.h"

// The progenitor-path step of a run-off surface: it reads the records of the annotated
// faces and names nothing.
class TQxTagBldrRunOffSurface : public KRVTQxTagBuilder {
public:
    TQxTagBldrRunOffSurface(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
        : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}
    void ProcessAnnotatedEntities(const void* context) override;
};
