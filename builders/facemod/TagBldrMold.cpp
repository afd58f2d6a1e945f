/*
 * Tags the faces of a mold's core and cavity bodies with the feature that split them. The tags
 * come from the static s_TagCoreCavity, which needs no builder object and is called per body,
 * since one core flag applies to all faces it is given.
 */
#include "builders/facemod/TagBldrMold.h"

#include "attributes/FaceEditTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

ATTRIB_TAG* TQxProgenitorBldrMold::make_progenitor_tag(ENTITY* entity) {
    return TQxMakeEmbeddedNameCarrier(entity, NameBuilder(), eCarrierAllButCoedges);
}

TQxTagBldrMold::TQxTagBldrMold(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature,
                               KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

void TQxTagBldrMold::ProcessAnnotatedEntities(const void* context) {
    std::vector<ENTITY*> entities;
    TagUtil::GetAnnotatedEntities(context, eAnnoEntityFace, entities);
}

TQxProgenitorBldrMold* TQxTagBldrMold::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrMold(nameBuilder);
}

void TQxTagBldrMold::s_TagCoreCavity(bool core, BODY* body, const KRVTQxFeatureIdentifier& feature) {
    if (body == nullptr) return;
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    if (faces.empty()) return;
    const std::uint32_t moldType = core ? 1u : 2u;
    // One switch serves the whole loop, as the faces all belong to this body.
    KRVTQxSetActivePartition partition(body);
    for (FACE* face : faces) {
        // The mold tag is combined with an existing name, so a face that has none is passed by.
        if (TQxNameTagAttrib::FindOn(face) == nullptr) continue;
        TQxRunChange<TQxOnError::eAnswerFalse>([&] {
            TQxMarkAndCombine(face, feature, [&] { return new TQxMoldTagAttrib(face, feature, moldType, {}, {}); });
        });
    }
}
