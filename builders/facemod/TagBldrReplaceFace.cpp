/*
 * Edits name tags from kernel annotations, with the handler table picked by compute stage, so a
 * builder made for one stage passes over the annotations of the other. The extend handler copies
 * names from the faces recorded as carrier origins, while the incoming handlers change the id of a
 * tag where it sits. Two entry points work apart from the annotations: one puts numbered tags on
 * faces, the other counts those tags and writes the total into them, so the tagging has to come
 * first.
 */
#include "builders/facemod/TagBldrReplaceFace.h"

#include "attributes/FaceEditTagAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ChangePolicy.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

FACE* AsFace(ENTITY* e) { return is_face(e) ? static_cast<FACE*>(e) : nullptr; }
ATTRIB_TAG* AsKernelTag(ENTITY* e) { return e != nullptr && e->identity(3) == ATTRIB_TAG_TYPE ? static_cast<ATTRIB_TAG*>(e) : nullptr; }

} // namespace

void TQxTagBldrReplaceFace::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    using B = TQxTagBldrReplaceFace;
    if (Scheme() != 1) return;
    // The tables hold only member pointers, so one static copy serves all builders; the builder
    // itself is passed to the dispatch.
    static const std::vector<TQxAnnotationHandler<B>> stage1 = {
        TQxOn<REPLACE_FACE_EXTEND_ANNO>(&B::ProcessExtend),
        TQxOn<REPLACE_FACE_INCOMING_FACE_ANNO>(&B::ProcessIncomingFace),
        TQxOn<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>(&B::ProcessIncomingEdgeVertex),
    };
    static const std::vector<TQxAnnotationHandler<B>> stage3 = {TQxOn<INTR_ANNO_REVERSED_FACE>(&B::ProcessReversedFace)};
    if (GetComputeStage() == 1) TQxDispatchAnnotations(*this, annotations, stage1);
    else if (GetComputeStage() == 3) TQxDispatchAnnotations(*this, annotations, stage3);
}

void TQxTagBldrReplaceFace::ProcessExtend(REPLACE_FACE_EXTEND_ANNO* annotation) {
    ATTRIB_TAG* input = AsKernelTag(annotation->input());
    if (input == nullptr) return;
    for (FACE* face : TQxFacesOf(annotation->output())) {
        // The old name goes before the carrier is judged, so a face can end without a name when
        // the carrier or its origin yields none.
        if (TQxNameTagAttrib* old = TQxNameTagAttrib::FindOn(face)) old->lose();
        if ((input->state() & 0x3) != 0) continue;
        FACE* source = AsFace(input->origin());
        TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(source);
        if (name == nullptr) continue;
        TQxReversedFaceTagAttrib* reversed = TQxReversedFaceTagAttrib::FindOn(name);
        // The mark goes on the source's name before that name is copied to the face. A mark this
        // feature has already created stops a second one from being added.
        if (reversed == nullptr || !CreatedByTheFeature(reversed))
            TQxNameInPartition(source, [&] {
                TagUtil::AttributeCombinerProcessAttributes(
                    name, new TQxReversedFaceTagAttrib(source, get_featureIdentifier(), false));
            });
        TQxNameInPartition(face, [&] { name->CopyNameToEntity(face); });
    }
}

void TQxTagBldrReplaceFace::ProcessIncomingFace(REPLACE_FACE_INCOMING_FACE_ANNO* annotation) {
    FACE* face = AsFace(annotation->output());
    if (AsKernelTag(annotation->input()) == nullptr || face == nullptr) return;
    if (TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(face)) TQxNameInPartition(face, [&] { AppendFeatureId(name); });
    while (TQxMatchedAttrib* matched = TQxMatchedAttrib::FindOn(face)) matched->lose();
}

void TQxTagBldrReplaceFace::ProcessIncomingEdgeVertex(REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO* annotation) {
    ENTITY* entity = annotation->input();
    if (TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(entity)) TQxNameInPartition(entity, [&] { AppendFeatureId(name); });
}

void TQxTagBldrReplaceFace::ProcessReversedFace(INTR_ANNO_REVERSED_FACE* annotation) {
    for (FACE* face : TQxFacesOf(annotation->entity(0)))
        TQxToggleReversedMark(*this, face, TQxReversedMarkPlace::eUnderNameTag, TQxOwnReversedMark::eFlip);
}

void TQxTagBldrReplaceFace::AppendFeatureId(TQxNameTagAttrib* tag) {
    // Both conditions must hold to leave the tag alone: a replace-face tag of another feature, or
    // another kind of tag with this id, still gets the builder's ids.
    if (TQxReplaceFaceTagAttrib::is_this(tag) && tag->GetFeatureIdentifier() == get_featureIdentifier()) return;
    tag->SetFeatureIdentifier(KRVTQxFeatureIdentifier(tag->GetFeatureIdentifier(), get_featureIdentifier()));
}

void TQxTagBldrReplaceFace::TagReplacingFace(ENTITY* entity, const KRVTQxFeatureIdentifier& feature,
                                             const std::uint32_t& number) {
    if (FACE* face = AsFace(entity)) new TQxReplaceFaceTagAttrib(face, feature, number);
}

bool TQxTagBldrReplaceFace::SetFeatureFaceCount(const KRVTQxFeatureIdentifier& feature, std::vector<FACE*>& faces) {
    std::vector<TQxReplaceFaceTagAttrib*> tags;
    for (FACE* face : faces) {
        TQxReplaceFaceTagAttrib* tag = TQxReplaceFaceTagAttrib::FindOn(face);
        if (tag != nullptr && tag->GetFeatureIdentifier() == feature) tags.push_back(tag);
    }
    if (tags.empty()) return true;
    // With three faces of which two carry a matching tag, both tags get the count 2.
    const auto count = static_cast<std::uint32_t>(tags.size());
    return TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        for (TQxReplaceFaceTagAttrib* tag : tags) tag->SetFaceCount(count);
    });
}
