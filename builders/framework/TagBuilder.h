#pragma once

#include <cstdint>
#include <vector>

#include "builders/framework/SlotRunner.h"
#include "name/EmbeddedName.h"
#include "name/FeatureId.h"

class ENTITY;
class FACE;
class TQxNameTagAttrib;
class TQxProgenitorBldrGeneric;
class attrib_tag_callbacks;

namespace KRVTQ {
// The context a builder runs in (a feature kind or sub-feature); each step tests it.
using KRVHVxTaggingScope = std::uint32_t;
} // namespace KRVTQ
// The pass of a multi-pass feature.
using KRVTQxComputeStageId = std::uint32_t;

// The application's name service: the embedded names of input entities (0: no name).
class KRVTQxEmbeddedNameBuilder {
public:
    KRVTQxEmbeddedNameBuilder() = default;
    KRVTQxEmbeddedNameBuilder(const KRVTQxEmbeddedNameBuilder&) = default;
    KRVTQxEmbeddedNameBuilder& operator=(const KRVTQxEmbeddedNameBuilder&) = default;
    virtual ~KRVTQxEmbeddedNameBuilder() = default;

    virtual void GetEmbeddedNameInContext(KRVTQxEmbeddedName& out, ENTITY* entity, void* context) = 0;
    virtual KRVTQxEmbeddedName GetEmbeddedName(ENTITY* entity) = 0;
    virtual void GetEmbeddedNames(std::vector<KRVTQxEmbeddedName>& out) = 0;
};

// The base of every tag builder: one object per naming pass of one feature computation.
// The application sets the naming version before it calls any static; until then it is 0.
//
// Every static entry point runs its step as one kernel call (the change policy's bracket):
// a kernel error gives false, an interruption and the base module's message 33 are raised
// again, any other exception passes through, and a null builder gives false at once.
// Families reach their own slots through TQxRunSlot (SlotRunner.h); since the statics below are
// inherited, TQxTagBldrBlend::s_ProcessAnnotations and the like are these same bodies.
class KRVTQxTagBuilder {
public:
    KRVTQxTagBuilder(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                     const KRVTQxFeatureIdentifier& feature, KRVTQxEmbeddedNameBuilder* nameBuilder);
    KRVTQxTagBuilder(const KRVTQxTagBuilder&) = default;
    KRVTQxTagBuilder& operator=(const KRVTQxTagBuilder&) = default;
    virtual ~KRVTQxTagBuilder();

    virtual void ProcessAnnotations(const std::vector<ENTITY*>& annotations);
    // `context` is the application's handle of the finished operation: only handed back
    // to the host's annotated-entity and progenitor services.
    virtual void ProcessAnnotatedEntities(const void* context);
    // Whether the tag's feature is this builder's: equal pairs over the common length (a
    // longer identifier extending the other counts as the same; an empty one matches all).
    virtual bool CreatedByTheFeature(TQxNameTagAttrib* tag);

    KRVTQ::KRVHVxTaggingScope Scheme() const { return m_scope; }
    void SetComputeStage(KRVTQxComputeStageId stage) { m_stage = stage; }
    KRVTQxComputeStageId GetComputeStage() const { return m_stage; }
    void SetNamingVersion(std::uint32_t version) { m_namingVersion = version; }
    std::uint32_t GetNamingVersion() const { return m_namingVersion; }
    const KRVTQxFeatureIdentifier& get_featureIdentifier() const { return m_feature; }
    KRVTQxEmbeddedNameBuilder* GetEmbeddedNameBuilder() const { return m_nameBuilder; }

    static bool s_ProcessAnnotations(KRVTQxTagBuilder* builder, const std::vector<ENTITY*>& annotations);
    static bool s_ProcessAnnotatedEntities(KRVTQxTagBuilder* builder, const void* context);

    // The default progenitor builder; null when the kernel's callback allocator has no memory.
    static TQxProgenitorBldrGeneric* CreateProgenitorBldr();
    // Registers a family's progenitor builder with the kernel (null: nothing); the kernel's
    // list owns it until ClearAndDeleteAttribTagCallbacks takes it out and deletes it.
    static void SetAttribTagCallbacks(attrib_tag_callbacks* progenitorBuilder);
    static void ClearAndDeleteAttribTagCallbacks(attrib_tag_callbacks* progenitorBuilder);

protected:
    // Appends the face's attributes whose identity at `level` is `type`, in chain order.
    static void GetSpecifiedAttribs(FACE* face, int level, int type, std::vector<ENTITY*>& out);
    // Loses the entity's naming attributes, except (unless `filter` is 0xFFFFFFFF)
    // feature-orientation marks without bit 0x4 and thread marks without bit 0x2. Other
    // attributes always stay.
    static void RemoveNamingAttributes(ENTITY* entity, std::uint32_t filter);
    // The same on the faces (kind bit 0x2), edges (0x4) and vertices (0x8) of a body.
    static void RemoveAllNamingAttributes(ENTITY* body, std::uint32_t entityKinds, std::uint32_t filter);
    // For a family whose step runs an inner pass in another context (and restores it).
    void SetScheme(KRVTQ::KRVHVxTaggingScope scope) { m_scope = scope; }

private:
    KRVTQ::KRVHVxTaggingScope m_scope;
    KRVTQxComputeStageId m_stage;
    std::uint32_t m_namingVersion = 0;
    KRVTQxFeatureIdentifier m_feature;
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};
