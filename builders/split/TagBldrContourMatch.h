#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/GenTag.h"
#include "name/KeyVecPairs.h"

class ATTRIB_TAG;
class BODY;
class ENTITY;
class IMPRINT_ANNOTATION;
class PdGePlane;
class PdGePoint3d;

// Carries the contour-match marks of what an imprint consumes.
class TQxProgenitorBldrContourMatchImprint : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;
    // Null for anything but a face, edge or vertex with a mark, and without a name builder.
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// Gives the new vertices and edges of an imprint the mark its tool input carried (scope 16).
class TQxTagBldrContourMatchImprint : public KRVTQxTagBuilder {
public:
    TQxTagBldrContourMatchImprint(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                  KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

    void ProcessAnnotations(const std::vector<ENTITY*>& annotations) override;
    static TQxProgenitorBldrContourMatchImprint* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);

private:
    void ProcessIMPRINT_ANNOTATION(IMPRINT_ANNOTATION* annotation);
};

// Turns the marks on a wire body's edges and vertices into generated names (scope 17).
class TQxTagBldrContourMatchWireBodies : public KRVTQxTagBuilder {
public:
    using Groups = KRVTQxKeyVecPairs<std::uint32_t, ENTITY*>;

    TQxTagBldrContourMatchWireBodies(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                                     KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

    // False for a null builder, a failed outer call, or when Tag's own kernel call failed.
    static bool s_Tag(TQxTagBldrContourMatchWireBodies* builder, const std::vector<ENTITY*>& entities, BODY* body,
                      const PdGePoint3d& first, const PdGePoint3d& second, const PdGePlane* plane) {
        return TQxRunSlot<&TQxTagBldrContourMatchWireBodies::Tag>(builder, entities, body, first, second, plane);
    }

    // Each call starts from empty groups. False when its own kernel call failed (the
    // remaining steps were skipped and rolled back).
    bool Tag(const std::vector<ENTITY*>& entities, BODY* body, const PdGePoint3d& first, const PdGePoint3d& second,
             const PdGePlane* plane);

    const Groups& EdgeGroups() const { return m_edgeGroups; }
    const Groups& VertexGroups() const { return m_vertexGroups; }

private:
    void TagEntitiesFromSlice(Groups groups, const PdGePlane* plane);

    Groups m_edgeGroups;
    Groups m_vertexGroups;
};
