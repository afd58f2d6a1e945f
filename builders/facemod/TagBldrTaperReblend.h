#pragma once

#include <cstdint>

#include "builders/framework/ProgenitorBuilder.h"
#include "builders/framework/TagBuilder.h"
#include "name/HostTypes.h"
#include "platform/kernel/AttribTagCallbacks.h"

class FACE;
class TQxProgenitorBldrBlend;
class TQxProgenitorBldrTaper_02;
class TQxTagBldrBlend_06;
class TQxTagBldrTaper_01;

// ---- what both reblend builders share

// A face the reblend moved (or turned over): a tracked face gets the reblend mark `Tag`
// (combined with its earlier name, with a feature tag), an untracked named face this
// feature's dependency; a turned-over named face toggles the builder's reversed mark on
// the face (a new one on a tracked face with a feature tag). A tracked face loses its
// matched-entity marks either way. Tag: TQxTaperReblendTagAttrib or TQxTweakReblendTagAttrib.
template <class Tag>
void TQxReblendProcessFace(KRVTQxTagBuilder& builder, bool reversed, FACE* face);

// ---- the taper reblend

// The only progenitor builder of a taper reblend the kernel knows: it hands the carrier
// request to the taper's or the blend's progenitor builder by the stage the application
// set (taper stage: the taper's; blend stage: the blend's; otherwise none), and answers
// the copy request as the blend's does. The sub progenitor builders are not its own.
class TQxProgenitorBldrTaperReblend : public TQxProgenitorBldr {
public:
    explicit TQxProgenitorBldrTaperReblend(KRVTQxEmbeddedNameBuilder* nameBuilder) : m_nameBuilder(nameBuilder) {}
    ATTRIB_TAG* make_progenitor_tag(ENTITY* entity) override;
    ATTRIB_TAG* copy_progenitor_tag(ENTITY* entity) override;

    void SetSubProgenitorBuilders(TQxProgenitorBldrTaper_02* taper, TQxProgenitorBldrBlend* blend);
    void SetStage(TaperReblendComputeStage stage) { m_stage = stage; }
    TaperReblendComputeStage Stage() const { return m_stage; }
    TQxProgenitorBldrTaper_02* TaperProgenitorBuilder() const { return m_taper; }
    TQxProgenitorBldrBlend* BlendProgenitorBuilder() const { return m_blend; }
    KRVTQxEmbeddedNameBuilder* NameBuilder() const { return m_nameBuilder; }

private:
    TQxProgenitorBldrTaper_02* m_taper = nullptr;
    TQxProgenitorBldrBlend* m_blend = nullptr;
    TaperReblendComputeStage m_stage = eTaperReblendNoStage;
    KRVTQxEmbeddedNameBuilder* m_nameBuilder;
};

// The kernel's stage callback for one taper reblend: the kernel's stages 0, 1 and 2 set the
// application's stage 1, 2 and 3 when they start; every end resets it to 0, and the end of
// stages 0 to 2 has the application name that stage's sub-feature. Without a context,
// nothing.
class TQxTaperReblendComputeStage : public ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB {
public:
    explicit TQxTaperReblendComputeStage(void* context) : m_context(context) {}
    void start_stage(std::int32_t stage) override;
    void end_stage(std::int32_t stage) override;
    void* Context() const { return m_context; }

private:
    void* m_context;
};

// A taper on a blended body: a blend builder 06 and a taper builder 01, each with its own
// progenitor builder and name builder, then the moved faces marked with the taper-reblend
// tag. Call order: construct with CreateProgenitorBldr's builder; InitializeSubFeatureUtilities;
// register only that progenitor builder; hand the kernel CreateTQxTaperReblendComputeStage's
// callback and set the stage as the stages pass; s_ProcessAnnotatedEntities; then clear the
// progenitor builder, delete the callback and the builder.
class TQxTagBldrTaperReblend : public KRVTQxTagBuilder {
public:
    TQxTagBldrTaperReblend(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                           KRVTQxEmbeddedNameBuilder* nameBuilder, TQxProgenitorBldrTaperReblend* progenitorBuilder);
    // The sub-builders go, and the sub progenitor builders: through the kernel's list when
    // they are in it, else here; each once.
    ~TQxTagBldrTaperReblend() override;
    TQxTagBldrTaperReblend(const TQxTagBldrTaperReblend&) = delete;
    TQxTagBldrTaperReblend& operator=(const TQxTagBldrTaperReblend&) = delete;

    // Null when the callback allocator has no memory.
    static TQxProgenitorBldrTaperReblend* CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder);
    // Makes the blend and taper sub-builders and their progenitor builders (those of an
    // earlier call go first) and hands the progenitor builders to the reblend's. The
    // second argument is not used.
    void InitializeSubFeatureUtilities(const KRVTQ::KRVHVxTaggingScope& scope, std::uint32_t unused,
                                       const KRVTQxFeatureIdentifier& feature, KRVTQxEmbeddedNameBuilder* blendNames,
                                       KRVTQxEmbeddedNameBuilder* taperNames, const std::uint32_t& planeNumber,
                                       FACE* planeFace);
    static void s_SetComputeStage(TQxProgenitorBldrTaperReblend* progenitorBuilder, TaperReblendComputeStage stage);
    // Null when the callback allocator has no memory.
    static ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB* CreateTQxTaperReblendComputeStage(void* context);
    // Deletes only a callback of this builder's class.
    static void DeleteTQxTaperReblendComputeStage(ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB* callback);

    // Slot 2 (in any scope): the blend pass and its names, the taper pass and its names,
    // then one mark per reblend record of each face.
    void ProcessAnnotatedEntities(const void* context) override;
    void ProcessFace(bool reversed, FACE*& face);

    TQxTagBldrBlend_06* BlendSubBuilder() const { return m_blend; }
    TQxTagBldrTaper_01* TaperSubBuilder() const { return m_taper; }
    TQxProgenitorBldrBlend* BlendProgenitorBuilder() const { return m_blendProgenitors; }
    TQxProgenitorBldrTaper_02* TaperProgenitorBuilder() const { return m_taperProgenitors; }

private:
    void ReleaseSubFeatureUtilities();
    // Runs a sub-builder's slot 2 with this builder's naming version, then reports the
    // names its name builder lists under this builder's name builder.
    void RunSubPass(KRVTQxTagBuilder* sub, KRVTQxEmbeddedNameBuilder* subNames, const void* context);

    KRVTQxEmbeddedNameBuilder* m_blendNames = nullptr;
    TQxProgenitorBldrBlend* m_blendProgenitors = nullptr;
    TQxTagBldrBlend_06* m_blend = nullptr;
    KRVTQxEmbeddedNameBuilder* m_taperNames = nullptr;
    TQxProgenitorBldrTaper_02* m_taperProgenitors = nullptr;
    TQxTagBldrTaper_01* m_taper = nullptr;
    TQxProgenitorBldrTaperReblend* m_reblendProgenitors;
};
