/*
 * Makes and copies the carriers that entities take into a kernel operation, and hands annotation
 * records over to the kernel's data. Makers check the entity's kind first and open its partition
 * only once a carrier is sure to be made.
 */
#include "builders/framework/ProgenitorBuilder.h"

#include "attributes/AttribTagCarriers.h"
#include "builders/framework/TagBuilder.h"
#include "name/Scopes.h"
#include "platform/kernel/Queries.h"

TQxProgenitorBldr::~TQxProgenitorBldr() = default;

// Derived builders inherit this operator, so deleting one through its virtual destructor returns
// the block to the kernel's allocator and not to the global heap.
void TQxProgenitorBldr::operator delete(void* block) noexcept { vorn_discard(block, 13, 0); }

ATTRIB_TAG* TQxProgenitorBldrGeneric::make_progenitor_tag(ENTITY* entity) {
    if (!is_face(entity)) return nullptr;
    KRVTQxSetActivePartition partition(entity);
    return new TQxAttribTagGeneric(entity);
}

ATTRIB_TAG* TQxProgenitorBldrGeneric::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagGeneric>(entity, eCarrierFaces);
}

// An entity matches by its own bit alone: a coedge tested against eCarrierTopology (0x7) fails,
// since its bit is 0x8. Null fails even for eCarrierAny.
bool TQxIsCarrierKind(const ENTITY* entity, std::uint32_t kinds) {
    if (entity == nullptr) return false;
    if (is_coedge(entity)) return (kinds & eCarrierCoedges) != 0;
    if (is_face(entity)) return (kinds & eCarrierFaces) != 0;
    if (is_edge(entity)) return (kinds & eCarrierEdges) != 0;
    if (is_vertex(entity)) return (kinds & eCarrierVertices) != 0;
    return (kinds & eCarrierOthers) != 0;
}

ATTRIB_TAG* TQxMakeEmbeddedNameCarrier(ENTITY* entity, KRVTQxEmbeddedNameBuilder* nameBuilder, std::uint32_t kinds) {
    if (nameBuilder == nullptr || !TQxIsCarrierKind(entity, kinds)) return nullptr;
    const KRVTQxEmbeddedName name = nameBuilder->GetEmbeddedName(entity);
    if (name.IsNull()) return nullptr;
    KRVTQxSetActivePartition partition(entity);
    return new TQxAttribTagEmbeddedName(entity, name);
}

bool TQxProgenitorDataCreator::create_progenitor_data(ENTITY* entity, ZOV_ANNO::progenitor_data* data) {
    if (entity == nullptr || data == nullptr) return false;
    ZOV_ANNO::anno_info_base* record = build_anno_info_data(entity);
    if (record == nullptr) return false;
    data->set_anno_info_base(record);
    return true;
}
