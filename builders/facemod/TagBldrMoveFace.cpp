/*
 * Records on faces what a move-face operation did to them. A face with a single taper record goes
 * one of two ways: a reversed record toggles the face's reversed mark, any other record leads to
 * Moved, which tags a tracked face and gives an untracked named one a feature dependency.
 */
#include "builders/facemod/TagBldrMoveFace.h"

#include "attributes/FaceEditTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "builders/framework/BuilderLoop.h"
#include "name/TagUtil.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

void TQxTagBldrMoveFace::ProcessAnnotatedEntities(const void* context) {
    if (Scheme() != 2) return;
    // Edges and vertices are requested too, but the filter in the next call lets only faces
    // through.
    const auto kinds = static_cast<KRVEAnnoEntityType>(eAnnoEntityFace | eAnnoEntityEdge | eAnnoEntityVertex);
    TQxForEachAnnotatedEntity(context, kinds, [](ENTITY* e) { return is_face(e); },
                              [&](ENTITY* entity, const std::vector<void*>& records) {
                                  // A face with no record or several is passed by.
                                  TaperProgenitor* record = TQxOnlyRecordOf<TaperProgenitor>(records);
                                  if (record == nullptr) return;
                                  auto* face = static_cast<FACE*>(entity);
                                  const bool tracked = TagUtil::FindFaceTaperTrackingAttrib(face, nullptr);
                                  if (!record->is_reversed()) return Moved(face, tracked);
                                  // The toggle stands first in the condition so that it also runs
                                  // for an untracked face; tracking decides only about the feature
                                  // tag.
                                  if (TQxToggleReversedMark(*this, face, TQxReversedMarkPlace::eOnFace,
                                                            TQxOwnReversedMark::eLose) && tracked)
                                      TQxNameInPartition(face, [&] { new TQxFeatureTagAttrib(face, get_featureIdentifier()); });
                              });
}

void TQxTagBldrMoveFace::Moved(FACE* face, bool tracked) {
    if (tracked) {
        TQxMarkAndCombine(face, get_featureIdentifier(),
                          [&] { return new TQxMoveFaceTagAttrib(face, get_featureIdentifier()); });
        return;
    }
    if (TQxNameTagAttrib::FindOn(face) == nullptr) return;
    // The modifiers are collected before the first one migrates, so a migration that changes the
    // face's attributes cannot disturb the search.
    std::vector<ENTITY*> modifiers;
    GetSpecifiedAttribs(face, 5, TQxLocalFaceModifierTagAttrib::s_typeNumber, modifiers);
    for (ENTITY* m : modifiers) static_cast<TQxLocalFaceModifierTagAttrib*>(m)->MigrateOnTheFly();
    TagUtil::AddFeatureDependencyInfo(face, get_featureIdentifier(), false);
}
