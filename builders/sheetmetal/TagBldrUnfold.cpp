/*
 * Carries face names through an unfold and combines them into the names of the resulting faces.
 * PreTag comes first: it puts the feature id before the face names and removes naming attributes
 * from edges and vertices. The progenitor builder then sends a detached copy of each face name
 * along, and ProcessAnnotatedEntities merges these copies into names the faces already have.
 * Version 01 also records which faces share a name, spares split edges and vertices, and combines
 * names only on faces tracked as not unique.
 */
#include "builders/sheetmetal/TagBldrUnfold.h"

#include <algorithm>

#include "access/SplitTagViews.h"
#include "attributes/AttribTagCarriers.h"
#include "attributes/FlangeTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/History.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {

// PreTag of both versions acts in this scheme alone; in another one it leaves the body as it is.
constexpr KRVTQ::KRVHVxTaggingScope c_preTagScope = 2;
// Edges (4) and vertices (8).
constexpr std::uint32_t c_edgesAndVertices = 0xC;
constexpr std::uint32_t c_everyAttribute = 0xFFFFFFFFu;

// The carried name of the record, when its carrier is a copy holder.
void CombineFromRecord(ENTITY* entity, UnfoldProgenitor* record) {
    // dynamic_cast gives null both for a missing carrier and for one of another kind, and either
    // way the entity keeps its name unchanged.
    if (auto* holder = dynamic_cast<TQxAttribTag_NameTagAttribCopyHolder*>(record->get_base_progenitor()))
        TQxCombineCarriedName(entity, holder->GetHeldNameTag());
}

std::vector<FACE*> FacesOf(ENTITY* entity) {
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(entity, faces);
    return faces;
}

} // namespace

// ---- shared steps

void TQxFreeDetachedCopy(TQxNameTagAttrib* copy, bool inHistory) {
    if (copy == nullptr) return;
    // A copy without history is deleted outright, while one with history has to go through lose().
    // The is_lost test keeps it from being lost twice.
    if (!inHistory) TQxNameTagAttrib::DeleteDetachedCopy(copy);
    else if (!copy->is_lost()) copy->lose();
}

void TQxCombineCarriedName(ENTITY* entity, TQxNameTagAttrib* held) {
    if (held == nullptr) return;
    TQxNameTagAttrib* current = TagUtil::GetNameTagAttrib(entity);
    // A carried name is only merged into an existing one; an entity without a name does not get
    // one here.
    if (current == nullptr) return;
    TQxNameInPartition(entity, [&] {
        // Works on a fresh copy with no owner, so the held name stays whole and can be combined
        // again for another record.
        TQxNameTagAttrib* duplicate = TQxNameCopyOrFree(held->CopyNameToEntity(nullptr));
        if (duplicate == nullptr) return;
        // Asked before the fold tags are lost and the combiner runs, because both work on the
        // duplicate itself.
        const bool inHistory = TQxNameTagAttrib::HasHistory(duplicate);
        // The fold that made those tags is undone by the unfold.
        while (TQxFoldTagAttrib* fold = TQxFoldTagAttrib::FindOn(duplicate)) fold->lose();
        // On true the duplicate is the combiner's; on false it is still ours and must be freed
        // here.
        if (!TagUtil::AttributeCombinerProcessAttributes(current, duplicate)) TQxFreeDetachedCopy(duplicate, inHistory);
    });
}

// ---- version 00

TQxTagBldrUnfolder::TQxTagBldrUnfolder(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}

TQxTagBldrUnfolder::~TQxTagBldrUnfolder() = default;

TQxProgenitorBldrUnfolder* TQxTagBldrUnfolder::CreateProgenitorBldr() { return new TQxProgenitorBldrUnfolder; }

void TQxTagBldrUnfolder::PreTag(BODY* body) {
    if (Scheme() != c_preTagScope || body == nullptr) return;
    for (FACE* face : FacesOf(body)) TagUtil::PrependFeatureIdToNameTag(false, get_featureIdentifier(), face);
    // The mask 0xC is 4 + 8 and lacks the face bit 2, so the face names just given their feature
    // id survive.
    KRVTQxTagBuilder::RemoveAllNamingAttributes(body, c_edgesAndVertices, c_everyAttribute);
}

void TQxTagBldrUnfolder::ProcessAnnotatedEntities(const void* context) {
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, [](ENTITY* entity, const std::vector<void*>& records) {
        if (auto* unfold = TQxOnlyRecordOf<UnfoldProgenitor>(records)) CombineFromRecord(entity, unfold);
    });
}

// ---- version 01

TQxTagBldrUnfolder_01::TQxTagBldrUnfolder_01(const KRVTQ::KRVHVxTaggingScope& scope,
                                             const KRVTQxFeatureIdentifier& feature,
                                             KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder) {}

TQxTagBldrUnfolder_01::~TQxTagBldrUnfolder_01() = default;

void TQxTagBldrUnfolder_01::PreTag(BODY* body) {
    if (Scheme() != c_preTagScope || body == nullptr) return;
    // Must come before the ids are prepended, so that the names are compared as they came in.
    MarkFaceTrackingUniqueness(body);
    for (FACE* face : FacesOf(body)) TagUtil::PrependFeatureIdToNameTag(true, get_featureIdentifier(), face);
    RemoveAllNamingAttributes(body, c_edgesAndVertices, c_everyAttribute);
}

void TQxTagBldrUnfolder_01::MarkFaceTrackingUniqueness(BODY* body) {
    TagUtil::ATTRIB_HVX_SMFaceTacking_Reset();
    // Holds the first tag of each distinct name. For faces named A, B, A, the first two become
    // leaders and are marked unique; the third finds the first as its leader, and both are then
    // marked not unique.
    std::vector<TQxNameTagAttrib*> leaders;
    for (FACE* face : FacesOf(body)) {
        TQxNameTagAttrib* tag = TagUtil::GetNameTagAttrib(face);
        if (tag == nullptr) continue;
        // Deep comparison is process-wide: on for one comparison at a time only.
        const auto leader = std::find_if(leaders.begin(), leaders.end(), [tag](TQxNameTagAttrib* l) {
            TQxNameTagAttribSetDeepCompare deep;
            return l->IsSameTag(tag);
        });
        if (leader == leaders.end()) {
            TagUtil::ATTRIB_HVX_SMFaceTacking_SetUniqueness(face, true, 0);
            leaders.push_back(tag);
            continue;
        }
        ENTITY* first = (*leader)->owner();
        TagUtil::ATTRIB_HVX_SMFaceTacking_SetUniqueness(first, false, 0);
        // Read after the leader has been marked again, so the later face takes the index the
        // leader has at that point, which ties the two together.
        const std::uint32_t index = TagUtil::ATTRIB_HVX_SMFaceTacking_GetIndex(first);
        TagUtil::ATTRIB_HVX_SMFaceTacking_SetUniqueness(face, false, index);
    }
}

void TQxTagBldrUnfolder_01::RemoveAllNamingAttributes(ENTITY* entity, std::uint32_t entityKinds,
                                                      std::uint32_t filter) {
    if (entity == nullptr) return;
    KRVTQxSetActivePartition partition(entity);
    // The bits are independent: 2 selects faces, 4 edges and 8 vertices.
    if ((entityKinds & 0x2u) != 0)
        for (FACE* face : FacesOf(entity)) RemoveNamingAttributes(face, filter);
    if ((entityKinds & 0x4u) != 0) {
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(entity, edges);
        // An edge with a split tag keeps all its naming attributes, whatever the filter says;
        // split vertices below are treated alike.
        for (EDGE* edge : edges)
            if (KRVTQxSplitEdgeTagAttrib_xs::FindSplitEdgeTagAttrib(edge) == nullptr) RemoveNamingAttributes(edge, filter);
    }
    if ((entityKinds & 0x8u) != 0) {
        std::vector<VERTEX*> vertices;
        TagUtil::get_all_vertices(entity, vertices);
        for (VERTEX* vertex : vertices)
            if (KRVTQxSplitVertexTagAttrib_xs::FindSplitVertexTagAttrib(vertex) == nullptr)
                RemoveNamingAttributes(vertex, filter);
    }
}

void TQxTagBldrUnfolder_01::RunTrackedPass(const void* context, const EntityStep& nonUnique, const EntityStep& others) {
    std::vector<ENTITY*> entities;
    TagUtil::GetAnnotatedEntities(context, eAnnoEntityFace, entities);
    std::vector<ENTITY*> tracked;
    TagUtil::ATTRIB_HVX_SMFaceTacking_GetNonUniqueFaces(entities, tracked);
    auto withRecords = [context](ENTITY* entity, const EntityStep& step) {
        std::vector<void*> records;
        TagUtil::GetProgenitors(context, entity, records);
        step(entity, records);
    };
    // Tracked faces are handled before the others. One that is tracked but reported unique gets
    // neither step, since the second loop leaves out everything in `tracked`.
    for (ENTITY* entity : tracked)
        if (entity != nullptr && !TagUtil::ATTRIB_HVX_SMFaceTacking_IsUnique(entity)) withRecords(entity, nonUnique);
    // An empty step turns this loop off, which is how version 01 leaves untracked faces alone.
    if (others)
        for (ENTITY* entity : entities)
            if (entity != nullptr && std::find(tracked.begin(), tracked.end(), entity) == tracked.end())
                withRecords(entity, others);
    // Owners are gathered for all annotated faces, handled or not, and stripped after both steps.
    // Faces with the same owner list it repeatedly.
    std::vector<ENTITY*> owners;
    owners.reserve(entities.size());
    for (ENTITY* entity : entities) {
        ENTITY* owner = nullptr;
        api_get_owner(entity, owner);
        owners.push_back(owner);
    }
    TagUtil::StripQTOnEntities(owners);
}

void TQxTagBldrUnfolder_01::ProcessAnnotatedEntities(const void* context) {
    RunTrackedPass(
        context,
        [](ENTITY* entity, const std::vector<void*>& records) {
            // Each unfold record is combined in turn, so a face with several records merges
            // several carried names, each into the result of the one before.
            TQxForEachRecordOf<UnfoldProgenitor>(
                records, [entity](UnfoldProgenitor* unfold) { CombineFromRecord(entity, unfold); });
        },
        nullptr);
}

// ---- the progenitor builder

ATTRIB_TAG* TQxProgenitorBldrUnfolder::make_progenitor_tag(ENTITY* entity) {
    if (!is_face(entity)) return nullptr;
    // The copy is detached, so the carried name does not depend on what happens to the face's own
    // attribute during the unfold. A face without a name gets no carrier.
    TQxNameTagAttrib* copy = TQxDetachedNameCopy(TagUtil::GetNameTagAttrib(entity));
    if (copy == nullptr) return nullptr;
    KRVTQxSetActivePartition partition(entity);
    return new TQxAttribTag_NameTagAttribCopyHolder(entity, KRVTQxEmbeddedName(), copy);
}

ATTRIB_TAG* TQxProgenitorBldrUnfolder::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTag_NameTagAttribCopyHolder>(entity, eCarrierFaces);
}
