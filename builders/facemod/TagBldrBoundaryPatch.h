#pragma once

#include <cstdint>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"

class FACE;

// What a boundary patch consumes carries where it came from: its sketch's generated
// tag (with the sketch's path number) when it is sketch-marked, else the application's
// name; an edge also its curve.
class TQxProgenitorBldrBoundaryPatch : public TQxProgenitorBldrWithNames {
public:
    using TQxProgenitorBldrWithNames::TQxProgenitorBldrWithNames;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;
};

// The root: the application tags the patch face directly; it only gets a generated tag.
class TQxTagBldrBoundaryPatch : public KRVTQxTagBuilder {
public:
    TQxTagBldrBoundaryPatch(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                            KRVTQxEmbeddedNameBuilder* nameBuilder)
        : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

    // A face without a generated tag gets the profile-face tag; `number` is not used.
    virtual void TagBoundaryPatchFace(KRVTQxFeatureIdentifier& feature, ENTITY* entity, std::uint32_t number);
    static bool s_TagBoundaryPatchFace(TQxTagBldrBoundaryPatch* builder, KRVTQxFeatureIdentifier& feature,
                                       ENTITY* entity, std::uint32_t number) {
        return TQxRunSlot<&TQxTagBldrBoundaryPatch::TagBoundaryPatchFace>(builder, feature, entity, number);
    }

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrBoundaryPatch* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);
};

// The progenitor path (scope 1) names what the kernel reports from the carriers; the
// direct call re-tags a patch face, its edges and vertices from their generated tags;
// s_TagIntersectVertices names the vertices where the patch meets other faces.
class TQxTagBldrBoundaryPatch_01 : public TQxTagBldrBoundaryPatch {
public:
    TQxTagBldrBoundaryPatch_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                               KRVTQxEmbeddedNameBuilder* nameBuilder, std::uint32_t pathNumber)
        : TQxTagBldrBoundaryPatch(scope, feature, nameBuilder), m_pathNumber(pathNumber) {}

    void ProcessAnnotatedEntities(const void* context) override;
    // `nodeId` is the sketch's node id.
    void TagBoundaryPatchFace(KRVTQxFeatureIdentifier& feature, ENTITY* entity, std::uint32_t nodeId) override;

    // Each patch vertex (but a closed edge's and one with a generated tag of its own) gets
    // one record per other face around it, sorted by tag; vertices whose tags are equal
    // are ordered by their u on each record's face. True unless a kernel error.
    static bool s_TagIntersectVertices(const KRVTQxFeatureIdentifier& feature, FACE* patchFace,
                                       std::uint32_t pathNumber);

private:
    std::uint32_t m_pathNumber;
};
