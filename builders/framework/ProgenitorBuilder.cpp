#include "builders/framework/ProgenitorBuilder.h"

#include "attributes/AttribTagCarriers.h"
#include "name/Scopes.h"
#include "platform/kernel/Queries.h"

TQxProgenitorBldr::~TQxProgenitorBldr() = default;

void TQxProgenitorBldr::operator delete(void* block) noexcept { vorn_discard(block, 13, 0); }

ATTRIB_TAG* TQxProgenitorBldrGeneric::make_progenitor_tag(ENTITY* entity) {
    if (!is_face(entity)) return nullptr;
    KRVTQxSetActivePartition partition(entity);
    return new TQxAttribTagGeneric(entity);
}

ATTRIB_TAG* TQxProgenitorBldrGeneric::copy_progenitor_tag(ENTITY* entity) {
    if (!is_face(entity)) return nullptr;
    TQxAttribTagGeneric* own = TQxAttribTagGeneric::FindLeafOn(entity);
    if (own == nullptr) return nullptr;
    KRVTQxSetActivePartition partition(entity);
    return own->copy();
}

bool TQxProgenitorDataCreator::create_progenitor_data(ENTITY* entity, ZOV_ANNO::progenitor_data* data) {
    if (entity == nullptr || data == nullptr) return false;
    ZOV_ANNO::anno_info_base* record = build_anno_info_data(entity);
    if (record == nullptr) return false;
    data->set_anno_info_base(record);
    return true;
}
