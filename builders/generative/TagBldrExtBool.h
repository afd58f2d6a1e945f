#pragma once

#include <cstddef>
#include <cstdint>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/FeatureId.h"
#include "name/GenTag.h"
#include "name/ProgenitorGenerative.h"

class ATTRIB_TAG;
class ENTITY;

// The carriers of an extrusion or revolution that is added to or cut from a body. Tool
// entities named by this feature carry their generated tag (TQxAttribTagEmbeddedGenTag);
// every other input carries the id of the entity it is (TQxAttribTagExtBoolProgenitor),
// whose tag payload holds the id's three words: entity type, name cookie, plane node id.
//
// No carrier at all without an embedded-name builder. The kernel's copy request is
// always answered with null: the boolean reads only the carriers of consumed inputs.
class TQxProgenitorBldrExtBool : public TQxProgenitorBldr {
public:
    TQxProgenitorBldrExtBool(KRVTQxEmbeddedNameBuilder* nameBuilder, const KRVTQxFeatureIdentifier& feature);

    // The callback allocator's pair, named together: the feature identifier's copy may
    // throw, and the memory then goes back the way every progenitor builder's does.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Null here; each variant gives its own.
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) final;

    void SetComputeStage(KRVTQxComputeStageId stage) { m_stage = stage; }
    KRVTQxComputeStageId GetComputeStage() const { return m_stage; }
    const KRVTQxFeatureIdentifier& GetFeatureIdentifier() const { return m_feature; }
    KRVTQxEmbeddedNameBuilder* GetEmbeddedNameBuilder() const { return m_nameBuilder; }

    // A work-plane face: (4, no name, its plane number); else the kind (face 3, edge 2,
    // vertex 1, other 0) with the name-builder's name and plane node 0.
    KRVTQxExtBoolProgenitorId ProgenitorId(ENTITY* entity) const;
    // The entity's generated tag (else its sweep tag) when it is this feature's exactly
    // and names no face on the start or end plane.
    bool SameFeatureTag(ENTITY* entity, KRVTQxGenTag& tag) const;

    // The id as the carrier's payload holds it, and back.
    static KRVTQxGenTag IdWords(const KRVTQxExtBoolProgenitorId& id);
    static KRVTQxExtBoolProgenitorId IdFromWords(const KRVTQxGenTag& words);

protected:
    // What an extrusion gives the entity: its same-feature tag, else its own id.
    ATTRIB_TAG* ExtrudeCarrier(ENTITY* entity) const;
    // What a revolution gives the entity; an edge or vertex is named by its one lateral
    // face or edge when `throughLateral`, and a carrier the source already has is copied.
    ATTRIB_TAG* RevolveCarrier(ENTITY* entity, bool throughLateral) const;
    static ATTRIB_TAG* GenTagCarrier(ENTITY* owner, const KRVTQxGenTag& tag);
    // An id carrier on `owner` holding the id of `source`.
    ATTRIB_TAG* IdCarrier(ENTITY* owner, ENTITY* source) const;

private:
    KRVTQxFeatureIdentifier m_feature;
    KRVTQxComputeStageId m_stage = 1;
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

class TQxProgenitorBldrExtBoolForExtrude : public TQxProgenitorBldrExtBool {
public:
    using TQxProgenitorBldrExtBool::TQxProgenitorBldrExtBool;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
};

class TQxProgenitorBldrExtBoolForRevolve_00 : public TQxProgenitorBldrExtBool {
public:
    using TQxProgenitorBldrExtBool::TQxProgenitorBldrExtBool;
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
};

// Stage 0 carries the generated tags of the profile's edges and vertices (unless told to
// skip); stage 1 is the revolution's carrier, looking through to a lateral face or edge
// only for an entity that has no name yet; any other stage carries nothing.
class TQxProgenitorBldrExtBoolForRevolve_01 : public TQxProgenitorBldrExtBool {
public:
    TQxProgenitorBldrExtBoolForRevolve_01(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                          const KRVTQxFeatureIdentifier& feature, bool skipStage0)
        : TQxProgenitorBldrExtBool(nameBuilder, feature), m_skipStage0(skipStage0) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;

private:
    bool m_skipStage0;
};

// Names an extruded or revolved boolean in two passes, each after a kernel step:
//  - stage 0: the tool's edges and vertices that have no name yet get the generated tags
//    their profile entities carried (unless the skip-copy switch is set);
//  - stage 1: every edge and vertex the boolean made gets an ext-bool tag joining its
//    tool-side generated tag with the id of its blank-side entity.
// Any other stage does nothing; the scope is never tested. Constructed at stage 1: the
// application sets stage 0 for the first pass.
class TQxTagBldrExtBool : public KRVTQxTagBuilder {
public:
    void ProcessAnnotatedEntities(const void* context) override;
    virtual void ProcessAnnotatedEntities_CopyTagFromProfileWire(const void* context);
    virtual void ProcessAnnotatedEntities_BothToolAndBlank(const void* context);

    bool SkipsCopy() const { return m_skipCopy; }

    // Null when the kernel's callback allocator has no memory.
    static TQxProgenitorBldrExtBool* CreateProgenitorBldrForExtrude(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                    const KRVTQxFeatureIdentifier& feature);
    static TQxProgenitorBldrExtBool* CreateProgenitorBldrForRevolve_00(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                       const KRVTQxFeatureIdentifier& feature);
    static TQxProgenitorBldrExtBool* CreateProgenitorBldrForRevolve_01(KRVTQxEmbeddedNameBuilder* nameBuilder,
                                                                       const KRVTQxFeatureIdentifier& feature,
                                                                       bool skipStage0);
    // Nothing for a null builder.
    static void SetComputeStageForPrognitorBldr(TQxProgenitorBldrExtBool* progenitorBuilder,
                                                KRVTQxComputeStageId stage);

protected:
    TQxTagBldrExtBool(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                      KRVTQxEmbeddedNameBuilder* nameBuilder, bool skipCopy);

private:
    bool m_skipCopy;
};

// Never copies tags from the profile wire.
class TQxTagBldrExtBool_00 : public TQxTagBldrExtBool {
public:
    TQxTagBldrExtBool_00(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         KRVTQxEmbeddedNameBuilder* nameBuilder, bool skipCopy)
        : TQxTagBldrExtBool(scope, feature, nameBuilder, skipCopy) {}
    void ProcessAnnotatedEntities_CopyTagFromProfileWire(const void* context) override;
};

class TQxTagBldrExtBool_01 : public TQxTagBldrExtBool {
public:
    TQxTagBldrExtBool_01(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                         KRVTQxEmbeddedNameBuilder* nameBuilder, bool skipCopy)
        : TQxTagBldrExtBool(scope, feature, nameBuilder, skipCopy) {}
};
