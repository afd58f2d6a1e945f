/*
 * Gives tag builders their common base: entry points that run a builder's virtual handlers inside
 * the kernel bracket, registration of progenitor callbacks, and removal of naming attributes. The
 * handlers do nothing unless a family overrides them. Removal from a body goes entity by entity
 * through RemoveNamingAttributes, where the filter decides which attributes are lost.
 */
#include "builders/framework/TagBuilder.h"

#include <algorithm>
#include <cstring>

#include "attributes/MasterVornAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/framework/ProgenitorBuilder.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/AttribTagCallbacks.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/Topology.h"

KRVTQxTagBuilder::KRVTQxTagBuilder(KRVTQ::KRVHVxTaggingScope scope, KRVTQxComputeStageId stage,
                                   const KRVTQxFeatureIdentifier& feature, KRVTQxEmbeddedNameBuilder* nameBuilder)
    : m_scope(scope), m_stage(stage), m_feature(feature), m_nameBuilder(nameBuilder) {}

KRVTQxTagBuilder::~KRVTQxTagBuilder() = default;

void KRVTQxTagBuilder::ProcessAnnotations(const std::vector<ENTITY*>&) {}
void KRVTQxTagBuilder::ProcessAnnotatedEntities(const void*) {}

// Only the common length is compared, so an identifier matches any longer one that begins with it:
// (5, 2) matches (5, 2, 7) but not (5, 3).
bool KRVTQxTagBuilder::CreatedByTheFeature(TQxNameTagAttrib* tag) {
    if (tag == nullptr) return false;
    const KRVTQxFeatureIdentifier& theirs = tag->GetFeatureIdentifier();
    const std::size_t common = std::min(m_feature.size(), theirs.size());
    for (std::size_t i = 0; i < common; ++i)
        if (!(m_feature[i] == theirs[i])) return false;
    return true;
}

bool KRVTQxTagBuilder::s_ProcessAnnotations(KRVTQxTagBuilder* builder, const std::vector<ENTITY*>& annotations) {
    // The member pointer still dispatches virtually, so the family's override runs. False means a
    // null builder or an error caught by the bracket.
    return TQxRunSlot<&KRVTQxTagBuilder::ProcessAnnotations>(builder, annotations);
}

bool KRVTQxTagBuilder::s_ProcessAnnotatedEntities(KRVTQxTagBuilder* builder, const void* context) {
    return TQxRunSlot<&KRVTQxTagBuilder::ProcessAnnotatedEntities>(builder, context);
}

TQxProgenitorBldrGeneric* KRVTQxTagBuilder::CreateProgenitorBldr() { return new TQxProgenitorBldrGeneric; }

void KRVTQxTagBuilder::SetAttribTagCallbacks(attrib_tag_callbacks* progenitorBuilder) {
    if (progenitorBuilder != nullptr) get_attrib_tag_callbacks_list().add(progenitorBuilder);
}

void KRVTQxTagBuilder::ClearAndDeleteAttribTagCallbacks(attrib_tag_callbacks* progenitorBuilder) {
    if (progenitorBuilder != nullptr) get_attrib_tag_callbacks_list().remove(progenitorBuilder);
}

// Matches are appended; what out already holds is kept.
void KRVTQxTagBuilder::GetSpecifiedAttribs(FACE* face, int level, int type, std::vector<ENTITY*>& out) {
    if (face == nullptr) return;
    for (ATTRIB* a = face->attrib(); a != nullptr; a = a->next())
        if (a->identity(level) == type) out.push_back(a);
}

namespace {

// Whether the attribute's class at level 3 is the registered type of that name (none
// registered: no attribute is of it).
bool IsLevel3Type(const ATTRIB* a, const char* typeName) {
    const restore_def* registered = restore_def::find(typeName);
    return registered != nullptr && a->identity(3) == registered->type_number();
}

// The filter bits only protect two types: feature orientations survive unless 0x4 is set, thread
// entities unless 0x2 is set. Other attributes of this library are lost whatever the filter, even
// 0; foreign ones never are. With 0x4, an orientation goes and a thread entity stays.
bool IsLostByFilter(const ATTRIB* a, std::uint32_t filter) {
    if (!ATTRIB_TQx::is_this(a)) return false;
    if (filter == 0xFFFFFFFFu) return true;
    if (IsLevel3Type(a, "TQx_Feature_Orientation")) return (filter & 0x4u) != 0;
    if (IsLevel3Type(a, "TQx_Thread_Entity")) return (filter & 0x2u) != 0;
    return true;
}

} // namespace

void KRVTQxTagBuilder::RemoveNamingAttributes(ENTITY* entity, std::uint32_t filter) {
    if (entity == nullptr) return;
    KRVTQxSetActivePartition partition(entity);
    // Losing one attribute may take others with it: walk a snapshot and pass by what has
    // left the chain meanwhile.
    std::vector<ATTRIB*> chain;
    for (ATTRIB* a = entity->attrib(); a != nullptr; a = a->next()) chain.push_back(a);
    for (ATTRIB* a : chain)
        if (!a->is_lost() && a->owner() == entity && IsLostByFilter(a, filter)) a->lose();
}

// The kind bits are not those of TQxCarrierKinds: here 0x2 means faces, 0x4 edges and 0x8
// vertices, so 0x6 clears faces and edges. Attributes on the body itself are not touched.
void KRVTQxTagBuilder::RemoveAllNamingAttributes(ENTITY* body, std::uint32_t entityKinds, std::uint32_t filter) {
    if (body == nullptr) return;
    KRVTQxSetActivePartition partition(body);
    auto removeAll = [filter](const auto& entities) {
        for (ENTITY* e : entities) RemoveNamingAttributes(e, filter);
    };
    if ((entityKinds & 0x2u) != 0) {
        std::vector<FACE*> faces;
        TagUtil::get_all_faces(body, faces);
        removeAll(faces);
    }
    if ((entityKinds & 0x4u) != 0) {
        std::vector<EDGE*> edges;
        TagUtil::get_all_edges(body, edges);
        removeAll(edges);
    }
    if ((entityKinds & 0x8u) != 0) {
        std::vector<VERTEX*> vertices;
        TagUtil::get_all_vertices(body, vertices);
        removeAll(vertices);
    }
}
