/*
 * Names emboss faces after a sweep and after a replacement onto a curved face. The sweep builder
 * takes its lateral annotation classes from the sweep family's table, computes one generated tag
 * per annotation and puts it on the faces as rim tags, while the start cap gets the bottom tag.
 * The replacement builder works by compute stage: stage 1 carries names over to extended faces,
 * turns incoming faces into bottom faces and drops names from incoming edges and vertices, and
 * stage 3 handles reversed faces. Both builders pass no name builder to their base class.
 */
#include "builders/generative/TagBldrEmboss.h"

#include "attributes/EmbossTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "builders/facemod/FaceModMarks.h"
#include "builders/framework/ScopeRules.h"
#include "builders/generative/TagBldrSweep.h"
#include "name/ProgenitorCutXBend.h"
#include "name/TagUtil.h"
#include "platform/kernel/Annotations.h"
#include "platform/kernel/Attrib.h"
#include "platform/kernel/EeList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// Members that are not faces are left out, so the result can be empty and the callers' loops then
// do nothing.
std::vector<FACE*> FacesOf(ENTITY* entityOrList) {
    std::vector<FACE*> faces;
    for (ENTITY* e : ee_list_members(entityOrList))
        if (is_face(e)) faces.push_back(static_cast<FACE*>(e));
    return faces;
}

// Null is ruled out before identity() is called, and both family and type must match before the
// cast.
ATTRIB_TAG* AsKernelTag(ENTITY* entity) {
    return entity != nullptr && entity->identity(2) == ATTRIB_SYS_TYPE && entity->identity(3) == ATTRIB_TAG_TYPE
               ? static_cast<ATTRIB_TAG*>(entity)
               : nullptr;
}

} // namespace

// ---- the sweep

TQxTagBldrEmbossSweep::TQxTagBldrEmbossSweep(const KRVTQ::KRVHVxTaggingScope& scope,
                                             const KRVTQxFeatureIdentifier& feature, std::uint32_t bottomNumber)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr), m_bottomNumber(bottomNumber) {}

TQxTagBldrEmbossSweep::~TQxTagBldrEmbossSweep() = default;

void TQxTagBldrEmbossSweep::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    using Handler = TQxAnnotationHandler<TQxTagBldrEmbossSweep>;
    // The table's type numbers are matched at the class level of SWEEP_ANNO_EDGE_LAT, so a class
    // added to the table with face rows must sit at that level too.
    constexpr int classLevel = SWEEP_ANNO_EDGE_LAT::c_level;
    // One handler per annotation class that has face rows in the sweep family's table.
    static const std::vector<Handler> handlers = [] {
        std::vector<Handler> out;
        for (const TQxSweepAnnotationRow& r : TQxSweepAnnotationRows()) {
            if (r.kind != TQxSweepKind::eFace) continue;
            // A class may have several face rows but gets one handler, since ProcessLateralFaces
            // goes through all rows of the class itself. With two rows and two handlers, each face
            // would be tagged twice.
            bool listed = false;
            for (const Handler& h : out) listed = listed || h.type == r.annotationType;
            if (!listed)
                out.push_back({classLevel, r.annotationType, [](TQxTagBldrEmbossSweep& b, ANNOTATION* a) {
                                   b.ProcessLateralFaces(static_cast<SWEEP_ANNOTATION*>(a));
                                   return TQxNext::eGoOn;
                               }});
        }
        out.push_back(TQxOn<SWEEP_ANNO_END_CAPS>(&TQxTagBldrEmbossSweep::ProcessSWEEP_ANNO_END_CAPS));
        return out;
    }();
    TQxDispatchAnnotations(*this, annotations, handlers);
}

void TQxTagBldrEmbossSweep::ProcessLateralFaces(SWEEP_ANNOTATION* annotation) {
    TQxEmbeddedGenTagData data(TQxEmbeddedGenTagData::ePreferEdgePath);
    // The tag is worked out once per annotation and shared by all its lateral faces; if none can
    // be made, no face is tagged.
    if (!TQxTagBldrSweep::GetNewGenTagFromAnno(annotation, data, TQxMergeSchemeOf(Scheme()))) return;
    for (const TQxSweepAnnotationRow& r : TQxSweepAnnotationRows()) {
        // A role index has meaning only for its own annotation class, so rows of other classes
        // must be skipped before entity() is asked for it.
        if (r.kind != TQxSweepKind::eFace || annotation->identity(3) != r.annotationType) continue;
        for (FACE* face : FacesOf(annotation->entity(r.roleIndex)))
            AddRimTagAttrib(face, get_featureIdentifier(), data.tag);
    }
}

void TQxTagBldrEmbossSweep::ProcessSWEEP_ANNO_END_CAPS(SWEEP_ANNO_END_CAPS* annotation) {
    // Only the start cap is read here; the end cap gets no tag from this builder.
    if (is_face(annotation->start_face())) AddBottomTagAttrib(annotation->start_face(), get_featureIdentifier(), m_bottomNumber);
}

void TQxTagBldrEmbossSweep::AddBottomTagAttrib(ENTITY* face, const KRVTQxFeatureIdentifier& feature,
                                               const std::uint32_t& bottomNumber) {
    TQxNameInPartition(face, [&] {
        // The name part stays null, so the bottom number alone tells one bottom face of a feature
        // from another.
        new TQxEmbossBottomFaceTagAttrib(face, feature, KRVTQxEmbossBottomFaceProgId(bottomNumber, KRVTQxEmbeddedName()));
    });
}

void TQxTagBldrEmbossSweep::AddRimTagAttrib(ENTITY* face, const KRVTQxFeatureIdentifier& feature,
                                            const KRVTQxGenTag& tag) {
    TQxNameInPartition(face, [&] {
        // The flag and the wrapper data are fixed, so rim faces of one feature differ only by the
        // generated tag.
        new TQxEmbossRimFaceTagAttrib(face, feature, KRVTQxEmbossRimFaceProgId(tag, false, KRVTQxWrapperDataCutXBend()));
    });
}

// ---- the replacement onto a curved face

TQxTagBldrEmbossReplaceFace::TQxTagBldrEmbossReplaceFace(const KRVTQ::KRVHVxTaggingScope& scope,
                                                         const KRVTQxComputeStageId& stage,
                                                         const KRVTQxFeatureIdentifier& feature)
    : KRVTQxTagBuilder(scope, stage, feature, nullptr) {}

TQxTagBldrEmbossReplaceFace::~TQxTagBldrEmbossReplaceFace() = default;

void TQxTagBldrEmbossReplaceFace::ProcessAnnotations(const std::vector<ENTITY*>& annotations) {
    using Self = TQxTagBldrEmbossReplaceFace;
    // Outside scheme 12 nothing is done, whatever the stage.
    if (Scheme() != 12) return;
    static const std::vector<TQxAnnotationHandler<Self>> stage1 = {
        TQxOn<REPLACE_FACE_EXTEND_ANNO>(&Self::ProcessREPLACE_FACE_EXTEND_ANNO),
        TQxOn<REPLACE_FACE_INCOMING_FACE_ANNO>(&Self::ProcessREPLACE_FACE_INCOMING_FACE_ANNO),
        TQxOn<REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO>(&Self::ProcessREPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO),
    };
    static const std::vector<TQxAnnotationHandler<Self>> stage3 = {
        TQxOn<INTR_ANNO_REVERSED_FACE>(&Self::ProcessINTR_ANNO_REVERSED_FACE),
    };
    // Each stage has its own table, so a reversal annotation seen in stage 1 is ignored, as are
    // replacement annotations in stage 3; any other stage does nothing.
    if (GetComputeStage() == 1) TQxDispatchAnnotations(*this, annotations, stage1);
    if (GetComputeStage() == 3) TQxDispatchAnnotations(*this, annotations, stage3);
}

void TQxTagBldrEmbossReplaceFace::ProcessREPLACE_FACE_EXTEND_ANNO(REPLACE_FACE_EXTEND_ANNO* annotation) {
    // The annotation's input is a kernel tag and not the old face itself; the face is reached
    // through the tag's origin.
    const ATTRIB_TAG* source = AsKernelTag(annotation->input());
    if (source == nullptr) return;
    for (FACE* face : FacesOf(annotation->output())) {
        // A face that already has a name keeps it. Both low bits of the tag's state must be clear:
        // state 4 passes, while 5 and 6 are turned away.
        if (TQxNameTagAttrib::FindOn(face) != nullptr || (source->state() & 0x3) != 0 || !is_face(source->origin()))
            continue;
        ENTITY* origin = source->origin();
        TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(origin);
        if (name == nullptr) continue;
        // The reversed-face tag is combined with the origin's name before the copy, so the copy is
        // taken from the name as the combine left it. The combine must therefore leave this name
        // attribute alive.
        TQxNameInPartition(origin, [&] {
            TagUtil::AttributeCombinerProcessAttributes(name,
                                                        new TQxReversedFaceTagAttrib(origin, get_featureIdentifier(), false));
        });
        // The copy writes to the new face, so it runs in that face's partition and not in the
        // origin's.
        TQxNameInPartition(face, [&] { name->CopyNameToEntity(face); });
    }
}

void TQxTagBldrEmbossReplaceFace::ProcessREPLACE_FACE_INCOMING_FACE_ANNO(REPLACE_FACE_INCOMING_FACE_ANNO* annotation) {
    ENTITY* face = annotation->output();
    // The input only has to be a kernel tag; nothing else is read from it.
    if (AsKernelTag(annotation->input()) == nullptr || !is_face(face)) return;
    TQxNameInPartition(face, [&] {
        // The old name goes before the bottom tag is attached. That tag has a default id, without
        // the bottom number the sweep builder writes.
        TagUtil::LoseEntity(TQxNameTagAttrib::FindOn(face));
        new TQxEmbossBottomFaceTagAttrib(face, get_featureIdentifier(), KRVTQxEmbossBottomFaceProgId());
    });
}

void TQxTagBldrEmbossReplaceFace::ProcessREPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO(
    REPLACE_FACE_INCOMING_EDGE_VERTEX_ANNO* annotation) {
    TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(annotation->input());
    // The partition is entered through the name attribute itself, as that is the entity being
    // lost.
    if (name != nullptr) TQxNameInPartition(name, [&] { TagUtil::LoseEntity(name); });
}

void TQxTagBldrEmbossReplaceFace::ProcessINTR_ANNO_REVERSED_FACE(INTR_ANNO_REVERSED_FACE* annotation) {
    // The reversed faces are in the annotation's entity 0. The flip setting covers a face that
    // already has this feature's own mark, so handling the same annotation again is not a neutral
    // repeat.
    for (FACE* face : FacesOf(annotation->entity(0)))
        TQxToggleReversedMark(*this, face, TQxReversedMarkPlace::eUnderNameTag, TQxOwnReversedMark::eFlip);
}
