/*
 * Names the result of a surface extension from the kernel's annotations. The progenitor builder
 * first hangs name carriers on the consumed edges and vertices; ProcessAnnotatedEntities later
 * reads the result entities of a context. A named face has its local modifier migrated and gains a
 * feature tag, while an edge or vertex gets a new tag filled with the names found in its records'
 * carriers. Those names collect in one TQxUsedNames, which is reported after the last entity.
 */
#include "builders/facemod/TagBldrExtendSurf.h"

#include <vector>

#include "attributes/AttribTagCarriers.h"
#include "attributes/FaceEditTagAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "name/TagUtil.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Topology.h"

namespace {
// Making and copying share this mask, so the same kinds of entity are asked for in both cases.
constexpr std::uint32_t c_extendKinds = eCarrierEdges | eCarrierVertices;
}

ATTRIB_TAG* TQxProgenitorBldrExtendSurf::make_progenitor_tag(ENTITY* entity) {
    return TQxMakeEmbeddedNameCarrier(entity, NameBuilder(), c_extendKinds);
}

ATTRIB_TAG* TQxProgenitorBldrExtendSurf::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity, c_extendKinds);
}

TQxProgenitorBldrExtendSurf* TQxTagBldrExtendSurf::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrExtendSurf(nameBuilder);
}

void TQxTagBldrExtendSurf::ProcessAnnotatedEntities(const void* context) {
    TQxUsedNames used;
    const auto kinds = static_cast<KRVEAnnoEntityType>(eAnnoEntityFace | eAnnoEntityEdge | eAnnoEntityVertex);
    std::vector<ENTITY*> entities;
    TagUtil::GetAnnotatedEntities(context, kinds, entities);
    for (ENTITY* entity : entities) {
        if (is_face(entity)) ProcessFace(context, entity);
        else if (is_edge(entity) || is_vertex(entity)) ProcessEdgesAndVertices(context, entity, used);
    }
    used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrExtendSurf::ProcessFace(const void*, ENTITY* face) {
    TQxNameTagAttrib* name = TQxNameTagAttrib::FindOn(face);
    // A face without a name tag is left as it is: no migration and no feature tag.
    if (name == nullptr) return;
    // The modifier is reached through the tag the face had on entry, and its migration is done
    // before the new feature tag is put on the face.
    TQxNameInPartition(face, [&] {
        if (TQxLocalFaceModifierTagAttrib* modifier = TagUtil::GetLocalFaceModifier(name)) modifier->MigrateOnTheFly();
    });
    TagUtil::AddFeatureDependencyInfo(face, get_featureIdentifier(), false);
    TQxNameInPartition(face, [&] { new TQxFeatureTagAttrib(face, get_featureIdentifier()); });
}

void TQxTagBldrExtendSurf::ProcessEdgesAndVertices(const void* context, ENTITY* entity, TQxUsedNames& used) {
    std::vector<void*> records;
    TagUtil::GetProgenitors(context, entity, records);
    TQxNameInPartition(entity, [&] {
        // Old tags are lost inside the callback, so an entity with no record of this type keeps
        // the names it has.
        TQxForEachRecordOf<AExtendSheetProgenitor>(records, [&](AExtendSheetProgenitor* record) {
            // An earlier record's tag goes too: the entity ends with the last record's.
            while (TQxNameTagAttrib* old = TQxNameTagAttrib::FindOn(entity)) old->lose();
            auto* tag = new TQxExtendSurfTagAttrib(entity, get_featureIdentifier());
            const ENTITY_LIST& carriers = record->get_progenitors();
            for (int i = 0; i < carriers.count(); ++i) {
                ENTITY* c = carriers[i];
                // The list holds plain entities, so the type is tested before the downcast;
                // anything else is passed over, as is a carrier with a null name.
                if (!TQxAttribTagEmbeddedName::is_this(c)) continue;
                const auto& carrier = static_cast<TQxAttribTagEmbeddedName*>(c)->fields();
                if (carrier.m_name.IsNull()) continue;
                // The kind of the carrier's owner picks the list: a carrier of kind 2 with name N
                // goes to AddEdgeProgen(N), and N is then counted as used. For another kind,
                // `continue` moves on to the next carrier, so its name is not reported as used.
                switch (carrier.m_ownerKind) {
                case 1: tag->AddFaceProgen(carrier.m_name); break;
                case 2: tag->AddEdgeProgen(carrier.m_name); break;
                case 3: tag->AddVertexProgen(carrier.m_name); break;
                default: continue;
                }
                used.Add(carrier.m_name);
            }
        });
    });
}
