/*
 * Tags the faces of a tweak on a blended body in one walk over the annotated faces. Each face may
 * be marked from its tweak or reblend record and then passed to a blend builder that lives in
 * m_blend. The names gathered in one shared set go through the blend's closing step after the
 * walk, and only then are they reported to the name builder.
 */
#include "builders/facemod/TagBldrTweakReblend.h"

#include <vector>

#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/TagBldrTaperReblend.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "name/TagUtil.h"
#include "platform/kernel/ProgenitorRecords.h"

TQxTagBldrTweakReblend::TQxTagBldrTweakReblend(const KRVTQ::KRVHVxTaggingScope& scope,
                                               const KRVTQxFeatureIdentifier& feature,
                                               KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

TQxTagBldrTweakReblend::~TQxTagBldrTweakReblend() { delete m_blend; }

TQxProgenitorBldrTweakReblend* TQxTagBldrTweakReblend::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrTweakReblend(nameBuilder);
}

void TQxTagBldrTweakReblend::ProcessAnnotatedEntities(const void* context) {
    delete m_blend;
    // The pointer is cleared before the new builder is made, so that if construction throws, the
    // destructor does not delete the old one a second time.
    m_blend = nullptr;
    m_blend = new TQxTagBldrBlend_06(Scheme(), get_featureIdentifier(), GetEmbeddedNameBuilder(), nullptr);
    m_blend->SetNamingVersion(GetNamingVersion());
    TQxUsedNames used;
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, TagUtil::entity_is_face,
                              [&](ENTITY* entity, const std::vector<void*>& records) {
                                  auto* face = static_cast<FACE*>(entity);
                                  // One mark per face: its first tweak record wherever it
                                  // lies, else its first reblend record.
                                  TweakProgenitor* tweak = TQxFirstRecordOf<TweakProgenitor>(records);
                                  if (tweak != nullptr || TQxFirstRecordOf<ReblendProgenitor>(records) != nullptr)
                                      ProcessFace(tweak != nullptr && tweak->is_reversed(), face);
                                  // This test is independent of the one above: a face with both a
                                  // tweak and a blend record is marked first and then blended too.
                                  if (TQxFirstRecordOf<BlendProgenitor>(records) != nullptr)
                                      m_blend->ProcessFace(context, face, used);
                              });
    m_blend->BlendPostProcessForTweakReblend(used);
    used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrTweakReblend::ProcessFace(bool reversed, FACE*& face) {
    TQxReblendProcessFace<TQxTweakReblendTagAttrib>(*this, reversed, face);
}
