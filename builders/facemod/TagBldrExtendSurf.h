#pragma once

#include <set>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/EmbeddedName.h"

class TQxUsedNames;

// The edges and vertices an extension consumes carry the application's name.
class TQxProgenitorBldrExtendSurf : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// A surface extended past its boundary (progenitor path only): the grown faces are marked
// as changed by the feature, each new edge and vertex is named by the names of the
// entities it came from.
class TQxTagBldrExtendSurf : public KRVTQxTagBuilder {
public:
    TQxTagBldrExtendSurf(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

    void ProcessAnnotatedEntities(const void* context) override;

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrExtendSurf* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

private:
    void ProcessFace(const void* context, ENTITY* face);
    void ProcessEdgesAndVertices(const void* context, ENTITY* entity, TQxUsedNames& used);
};
