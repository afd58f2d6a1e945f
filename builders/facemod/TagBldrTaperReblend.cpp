/*
 * Names the result of a taper on a blended body in three steps: a blend sub-builder's pass, a
 * taper sub-builder's pass, then a reblend mark on the moved faces. While the kernel computes, its
 * stage callback passes the current stage to the application, and the one registered progenitor
 * builder uses the stage set on it to choose which sub progenitor builder makes a carrier. The
 * sub-builders and their progenitor builders belong to the reblend builder and are replaced or
 * released together; the name builders are only borrowed. The sub-feature utilities have to be set
 * up before carriers are requested, since without them each request for a new carrier yields null.
 */
#include "builders/facemod/TagBldrTaperReblend.h"

#include <cstdint>
#include <vector>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "builders/facemod/TagBldrBlend.h"
#include "builders/facemod/TagBldrTaper.h"
#include "builders/framework/BuilderLoop.h"
#include "name/TagUtil.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"

// ---- the shared face step

template <class Tag>
void TQxReblendProcessFace(KRVTQxTagBuilder& builder, bool reversed, FACE* face) {
    if (face == nullptr) return;
    const KRVTQxFeatureIdentifier& feature = builder.get_featureIdentifier();
    // Both states are read before any tag is added or lost below, so the branches and the last
    // step judge the face as it arrived.
    const bool tracked = TagUtil::FindFaceTaperTrackingAttrib(face, nullptr);
    const bool named = TagUtil::GetNameTagAttrib(face) != nullptr;
    if (reversed) {
        if (!named) return;
        // The toggle comes first in the condition, so it runs for an untracked face too; the
        // feature tag follows only when the toggle returns true and the face is tracked.
        if (TQxToggleReversedMark(builder, face, TQxReversedMarkPlace::eOnFace, TQxOwnReversedMark::eLose) && tracked)
            TQxNameInPartition(face, [&] { new TQxFeatureTagAttrib(face, feature); });
    } else if (tracked) {
        // The tag is made inside the callback, so the helper decides when it is attached relative
        // to the face's earlier name.
        TQxMarkAndCombine(face, feature, [&] { return new Tag(face, feature); });
    } else if (named) {
        TagUtil::AddFeatureDependencyInfo(face, feature, false);
    }
    if (tracked)
        for (ATTRIB* mark : TQxLeavesOf(face, TQxMatchedAttrib::s_typeNumber)) TagUtil::LoseEntity(mark);
}

// The template's body is in this source file, so other sources can link only to the instantiations
// listed here; a further mark type needs its own line.
template void TQxReblendProcessFace<TQxTaperReblendTagAttrib>(KRVTQxTagBuilder&, bool, FACE*);
template void TQxReblendProcessFace<TQxTweakReblendTagAttrib>(KRVTQxTagBuilder&, bool, FACE*);

// ---- the progenitor builder

void TQxProgenitorBldrTaperReblend::SetSubProgenitorBuilders(TQxProgenitorBldrTaper_02* taper,
                                                             TQxProgenitorBldrBlend* blend) {
    // The pointers are stored without taking ownership; a pair of nulls detaches the sub-builders,
    // after which make_progenitor_tag answers null.
    m_taper = taper;
    m_blend = blend;
}

ATTRIB_TAG* TQxProgenitorBldrTaperReblend::make_progenitor_tag(ENTITY* entity) {
    // Stays null in any stage other than the taper and blend stages, so no carrier is made then.
    attrib_tag_callbacks* sub = nullptr;
    if (m_stage == eTaperReblendTaperStage) sub = m_taper;
    else if (m_stage == eTaperReblendBlendStage) sub = m_blend;
    return sub && entity ? sub->make_progenitor_tag(entity) : nullptr;
}

// Depends on neither the stage nor the sub-builders, so copying works even while they are
// detached.
ATTRIB_TAG* TQxProgenitorBldrTaperReblend::copy_progenitor_tag(ENTITY* entity) {
    return TQxProgenitorBldrBlend::CopyNameCarrier(entity);
}

// ---- the stage callback

namespace {
// The kernel's stages 0, 1 and 2 as the application's; none for any other.
bool ApplicationStage(std::int32_t kernelStage, TaperReblendComputeStage& stage) {
    // Kernel stage 0 becomes 1 and stage 2 becomes 3; for 3 or -1 the result is false and the
    // caller's value is left as it was.
    if (kernelStage < 0 || kernelStage > 2) return false;
    stage = static_cast<TaperReblendComputeStage>(kernelStage + 1);
    return true;
}
} // namespace

// An unknown kernel stage leaves the application's current stage unchanged.
void TQxTaperReblendComputeStage::start_stage(std::int32_t stage) {
    TaperReblendComputeStage own = eTaperReblendNoStage;
    if (m_context != nullptr && ApplicationStage(stage, own)) TagUtil::SetComputeStage(m_context, own);
}

void TQxTaperReblendComputeStage::end_stage(std::int32_t stage) {
    if (m_context == nullptr) return;
    // The reset comes before the sub-feature is processed and also happens for an unknown stage.
    // When kernel stage 1 ends, the stage is first set to none, then sub-feature stage 2 is
    // processed.
    TagUtil::SetComputeStage(m_context, eTaperReblendNoStage);
    TaperReblendComputeStage own = eTaperReblendNoStage;
    if (ApplicationStage(stage, own)) TagUtil::ProcessSubFeatures(m_context, own);
}

// ---- the builder

TQxTagBldrTaperReblend::TQxTagBldrTaperReblend(const KRVTQ::KRVHVxTaggingScope& scope,
                                               const KRVTQxFeatureIdentifier& feature,
                                               KRVTQxEmbeddedNameBuilder* nameBuilder,
                                               TQxProgenitorBldrTaperReblend* progenitorBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder), m_reblendProgenitors(progenitorBuilder) {}

TQxTagBldrTaperReblend::~TQxTagBldrTaperReblend() { ReleaseSubFeatureUtilities(); }

namespace {
// The kernel's list owns what it holds; one never handed to it is ours to delete.
void ReleaseProgenitorBuilder(attrib_tag_callbacks* progenitorBuilder) {
    if (progenitorBuilder == nullptr) return;
    if (get_attrib_tag_callbacks_list().contains(progenitorBuilder))
        KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(progenitorBuilder);
    else
        delete progenitorBuilder;
}
} // namespace

// Serves both the destructor and a repeated initialization; each pointer is nulled after release,
// so a second call finds nothing to delete.
void TQxTagBldrTaperReblend::ReleaseSubFeatureUtilities() {
    // A reblend progenitor builder still with the kernel must not reach what goes here;
    // one that is not may be gone already, so it is left untouched.
    if (m_reblendProgenitors != nullptr && get_attrib_tag_callbacks_list().contains(m_reblendProgenitors))
        m_reblendProgenitors->SetSubProgenitorBuilders(nullptr, nullptr);
    delete m_blend;
    delete m_taper;
    m_blend = nullptr;
    m_taper = nullptr;
    ReleaseProgenitorBuilder(m_blendProgenitors);
    ReleaseProgenitorBuilder(m_taperProgenitors);
    m_blendProgenitors = nullptr;
    m_taperProgenitors = nullptr;
    // The name builders belong to the caller, so they are forgotten rather than deleted.
    m_blendNames = m_taperNames = nullptr;
}

TQxProgenitorBldrTaperReblend* TQxTagBldrTaperReblend::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrTaperReblend(nameBuilder);
}

void TQxTagBldrTaperReblend::InitializeSubFeatureUtilities(const KRVTQ::KRVHVxTaggingScope& scope, std::uint32_t,
                                                           const KRVTQxFeatureIdentifier& feature,
                                                           KRVTQxEmbeddedNameBuilder* blendNames,
                                                           KRVTQxEmbeddedNameBuilder* taperNames,
                                                           const std::uint32_t& planeNumber, FACE* planeFace) {
    // Detaches and frees the earlier set before its pointers are overwritten, which would
    // otherwise leak it.
    ReleaseSubFeatureUtilities();
    m_blendNames = blendNames;
    m_blendProgenitors = TQxTagBldrBlend::CreateProgenitorBldr(blendNames);
    m_blend = new TQxTagBldrBlend_06(scope, feature, blendNames, nullptr);
    m_blend->SetNamingVersion(GetNamingVersion());
    m_taperNames = taperNames;
    m_taperProgenitors = TQxTagBldrTaper_01::CreateProgenitorBldr(taperNames);
    m_taper = new TQxTagBldrTaper_01(scope, feature, taperNames, planeNumber, planeFace);
    m_taper->SetNamingVersion(GetNamingVersion());
    // The pointer is used here without the list check made on release, so the reblend progenitor
    // builder must still be alive at this call.
    if (m_reblendProgenitors != nullptr)
        m_reblendProgenitors->SetSubProgenitorBuilders(m_taperProgenitors, m_blendProgenitors);
}

void TQxTagBldrTaperReblend::s_SetComputeStage(TQxProgenitorBldrTaperReblend* progenitorBuilder,
                                               TaperReblendComputeStage stage) {
    if (progenitorBuilder != nullptr) progenitorBuilder->SetStage(stage);
}

ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB* TQxTagBldrTaperReblend::CreateTQxTaperReblendComputeStage(void* context) {
    return new TQxTaperReblendComputeStage(context);
}

void TQxTagBldrTaperReblend::DeleteTQxTaperReblendComputeStage(ZOV_TWEAK_REBLEND_COMPUTE_STAGE_CB* callback) {
    // The cast gives null for a null pointer or a callback of another class, and neither is
    // deleted.
    if (dynamic_cast<TQxTaperReblendComputeStage*>(callback) != nullptr) delete callback;
}

void TQxTagBldrTaperReblend::RunSubPass(KRVTQxTagBuilder* sub, KRVTQxEmbeddedNameBuilder* subNames,
                                        const void* context) {
    if (sub == nullptr) return;
    // Set again here because this builder's version may have changed since the sub-builder was
    // made.
    sub->SetNamingVersion(GetNamingVersion());
    sub->ProcessAnnotatedEntities(context);
    if (subNames == nullptr) return;
    std::vector<KRVTQxEmbeddedName> names;
    // Read after the pass, so names the pass adds to the sub name builder are passed on as well.
    subNames->GetEmbeddedNames(names);
    for (const KRVTQxEmbeddedName& name : names) TagUtil::AddUsedName(GetEmbeddedNameBuilder(), name);
}

void TQxTagBldrTaperReblend::ProcessAnnotatedEntities(const void* context) {
    RunSubPass(m_blend, m_blendNames, context);
    RunSubPass(m_taper, m_taperNames, context);
    // Runs last because the reblend mark is combined with the name a face already has, which the
    // two passes may have just given it. A face with two reblend records is processed twice.
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, TagUtil::entity_is_face,
                              [&](ENTITY* entity, const std::vector<void*>& records) {
                                  auto* face = static_cast<FACE*>(entity);
                                  TQxForEachRecordOf<ReblendProgenitor>(records,
                                                                        [&](ReblendProgenitor*) { ProcessFace(false, face); });
                              });
}

void TQxTagBldrTaperReblend::ProcessFace(bool reversed, FACE*& face) {
    TQxReblendProcessFace<TQxTaperReblendTagAttrib>(*this, reversed, face);
}
