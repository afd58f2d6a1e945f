/*
 * Names what a refold changes and keeps faces beside unfolded bends from being merged away. One
 * builder reads the kernel's bend and unfold records, the other its annotation data, and both walk
 * faces and edges and share ProtectBendNeighbours for the edges. The annotation-data builder also
 * tags entities with the names of their zero-radius inputs, through the helpers it shares with the
 * unfold builder. Two further entry points let a caller mark a single modified face directly.
 */
#include <algorithm>

#include "attributes/FeatureTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/sheetmetal/TagBldrUnfold.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"
#include "platform/kernel/ZovAnno.h"

namespace {

template <class Entities>
bool AnyUnfoldedBendFace(const Entities& faces) {
    return std::any_of(faces.begin(), faces.end(),
                       [](FACE* f) { return TagUtil::is_unfolded_bend_face_entity(f); });
}

// Looks one step out from the entity, at its neighbours only; whether the entity is an unfolded
// bend face itself is not asked.
bool NextToUnfoldedBendFace(ENTITY* entity) {
    std::vector<FACE*> neighbours;
    TagUtil::get_all_adjacent_faces(entity, neighbours);
    return AnyUnfoldedBendFace(neighbours);
}

void MarkNoCombine(ENTITY* entity) {
    std::vector<ENTITY*> one = {entity};
    TagUtil::set_no_combine_attrib(one, false);
}

} // namespace

TQxTagBldrUnfoldRefold::TQxTagBldrUnfoldRefold(const KRVTQ::KRVHVxTaggingScope& scope,
                                               const KRVTQxFeatureIdentifier& feature, bool flag,
                                               KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder), m_flag(flag) {}

TQxTagBldrUnfoldRefold::~TQxTagBldrUnfoldRefold() = default;
TQxTagBldrUnfoldRefold_SDK::~TQxTagBldrUnfoldRefold_SDK() = default;

// Marks the faces at an edge that are not bend faces but have one as a neighbour. Take an edge
// between flat faces A and B where only A touches an unfolded bend: A is marked and made dependent
// on this feature, and B stays free to merge.
void TQxTagBldrUnfoldRefold::ProtectBendNeighbours(ENTITY* edge) {
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(edge, faces);
    // An edge of an unfolded bend face is the bend's own: its faces merge as they will.
    if (AnyUnfoldedBendFace(faces)) return;
    for (FACE* face : faces) {
        // A face is often reached through several of its edges. The test for an existing mark
        // comes first, so a face marked earlier is passed over and gets no second dependency
        // entry.
        if (TagUtil::find_no_combine_attrib(face) || !NextToUnfoldedBendFace(face)) continue;
        MarkNoCombine(face);
        TagUtil::AddFeatureDependencyInfo(face, get_featureIdentifier(), false);
    }
}

void TQxTagBldrUnfoldRefold::ProcessAnnotatedEntities(const void* context) {
    TQxForEachAnnotatedEntity(context, eAnnoEntityEdge, TagUtil::entity_is_edge,
                              [&](ENTITY* edge, const std::vector<void*>& records) {
                                  // Either kind of record is enough, and the edge is handled once
                                  // even if both tests would hold.
                                  if (TQxOnlyRecordOf<BendProgenitor>(records) != nullptr ||
                                      TQxOnlyRecordOf<UnfoldProgenitor>(records) != nullptr)
                                      ProtectBendNeighbours(edge);
                              });
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, TagUtil::entity_is_face,
                              [](ENTITY* face, const std::vector<void*>& records) {
                                  const BendProgenitor* bend = TQxOnlyRecordOf<BendProgenitor>(records);
                                  // A bend record alone does not make a refolded face: the kernel
                                  // must also report the entity as deformed.
                                  if (bend != nullptr && bend->is_a_deformed_entity() != 0)
                                      TagUtil::set_refoldedpunchface_attrib(static_cast<FACE*>(face));
                              });
}

// Has three outcomes. A face whose name already holds a modifier of this builder's feature is left
// alone; a face without a name gets the modifier only; a named face gets the modifier combined
// into its name and then a feature tag.
void TQxTagBldrUnfoldRefold::AddLocalModifierToFace(FACE* face, KRVTQxFeatureIdentifier identifier) {
    if (face == nullptr) return;
    auto inFace = [face](TQxTagBldrUnfoldRefold&) { return face; };
    TQxRunStepIn(this, inFace, [&](TQxTagBldrUnfoldRefold& b) {
        TQxNameTagAttrib* current = TagUtil::GetNameTagAttrib(face);
        if (current != nullptr)
            if (const TQxLocalFaceModifierTagAttrib* earlier = TQxLocalFaceModifierTagAttrib::FindOn(current))
                if (earlier->GetFeatureIdentifier() == b.get_featureIdentifier()) return;
        auto* modifier = new TQxLocalFaceModifierTagAttrib(face, b.get_featureIdentifier());
        if (current == nullptr) return;
        TagUtil::AttributeCombinerProcessAttributes(current, modifier);
        // Two features are in play: the modifier carries the builder's own, while this tag carries
        // the one the caller passed in.
        new TQxFeatureTagAttrib(face, identifier);
    });
}

// Unlike AddLocalModifierToFace, this makes no search for an earlier tag, so each call attaches
// another one.
void TQxTagBldrUnfoldRefold::AddFeatureTagAttribOnModifiedFace(FACE* face, KRVTQxFeatureIdentifier identifier) {
    if (face == nullptr) return;
    TQxRunStepIn(
        this, [face](TQxTagBldrUnfoldRefold&) { return face; },
        [&](TQxTagBldrUnfoldRefold&) { new TQxFeatureTagAttrib(face, identifier); });
}

// ---- the annotation-data version

void TQxTagBldrUnfoldRefold_SDK::ProcessAnnotatedEntities(const void* context) {
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, [&](ENTITY* entity, const std::vector<void*>& records) {
        TQxNameInPartition(entity, [&] {
            TQxUnfoldNameSet names;
            // Names come only from data of type 4 or 5, but the last type picks the table row.
            // Types 4 then 2 give the names of the first with the row for other types, flag 0, and
            // the refold table still makes a tag for it.
            const std::int32_t lastType = TQxForEachUnfoldData(records, [&](auto* data, std::int32_t type) {
                if (type == 4 || type == 5) ProcessZeroRadiusBendEntity(entity, data, names);
            });
            // With no names there is no tag, and the entity is then not marked against combining
            // either.
            if (!TQxMakeUnfoldTag(*this, entity, names, TQxUnfoldTagRowOf(TQxUnfoldTagRows::eRefold, lastType)))
                return;
            if (!TagUtil::find_no_combine_attrib(entity) && NextToUnfoldedBendFace(entity)) MarkNoCombine(entity);
        });
    });
    TQxForEachAnnotatedEntity(context, eAnnoEntityEdge, TagUtil::entity_is_edge,
                              [&](ENTITY* edge, const std::vector<void*>& records) {
                                  // The edge needs exactly one record and a non-null one; its type
                                  // is not looked at, unlike in the builder above.
                                  if (records.size() == 1 && records.front() != nullptr) ProtectBendNeighbours(edge);
                              });
}

void TQxTagBldrUnfoldRefold_SDK::ProcessZeroRadiusBendEntity(ENTITY*, const ZOV_ANNO::unfold_annotation_data* data,
                                                             TQxUnfoldNameSet& names) {
    TQxCollectZeroRadiusNames(data, names);
}
