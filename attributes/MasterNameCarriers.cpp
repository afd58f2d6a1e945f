#include "attributes/MasterNameCarriers.h"

#include "attributes/AttribTagCarriers.h"
#include "name/Scopes.h"

template <class Self, bool FollowsCopies>
TQxMasterNameCarrier<Self, FollowsCopies>::TQxMasterNameCarrier(ENTITY* owner, const KRVTQxEmbeddedName& name)
    : Level(owner) {
    this->InitFields().m_name = name;
    this->InitFields().m_ownerKind = TQxCarrierOwnerKind(owner);
}

template <class Self, bool FollowsCopies>
void TQxMasterNameCarrier<Self, FollowsCopies>::copy_owner(ENTITY* copy) {
    if constexpr (FollowsCopies) {
        if (TQxCarrierOwnerKind(copy) == 0) return;
        KRVTQxSetActivePartition partition(copy);
        if (this->fields().m_name.IsNotNull()) new TQxAttribTagEmbeddedName(copy, this->fields().m_name);
    }
}

template class TQxMasterNameCarrier<TQxAttribTagMidSurfaceName, true>;
template class TQxMasterNameCarrier<TQxAttribTagOffsetName, false>;
template class TQxMasterNameCarrier<TQxAttribTagThickenName, true>;
template class TQxMasterNameCarrier<KRVTQxEmbeddedNameMidSurfaceAttrib, true>;
