#pragma once

#include <cstdint>
#include <vector>

#include "builders/facemod/TagBldrBlend.h"
#include "builders/framework/TagBuilder.h"

class BODY;

// What a mold consumes is named by the application's embedded name, any kind but a
// coedge; the copy request is the blend's.
class TQxProgenitorBldrMold : public TQxProgenitorBldrBlend {
public:
    using TQxProgenitorBldrBlend::TQxProgenitorBldrBlend;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
};

// A mold splits a body into a core and a cavity body; their faces are named by
// s_TagCoreCavity, so the progenitor-path step names nothing.
class TQxTagBldrMold : public KRVTQxTagBuilder {
public:
    TQxTagBldrMold(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                   KRVTQxEmbeddedNameBuilder* nameBuilder);

    void ProcessAnnotatedEntities(const void* context) override;

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrMold* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

    // Each named face of the body gets a mold tag (core: type 1, cavity: 2) combined with
    // its name and a feature tag, each face in a bracket of its own: a kernel error on one
    // face leaves the others tagged.
    static void s_TagCoreCavity(bool core, BODY* body, const KRVTQxFeatureIdentifier& feature);
};
