/*
 * Compares weld name carriers and carries them over when the kernel copies, splits or merges their
 * owner; a split takes the copy path.
 */
#include "attributes/WeldNameCarriers.h"

#include <vector>

#include "name/Scopes.h"

bool TQxAttribTagWeldName::IsEqual(const ATTRIB* other) const {
    if (other == this) return true;
    if (other == nullptr || other->identity(3) != s_typeNumber) return false;
    const auto* o = static_cast<const TQxAttribTagWeldName*>(other);
    return o->GetName() == GetName() && o->GetOwnerKind() == GetOwnerKind() && o->GetFaceType() == GetFaceType();
}

void TQxAttribTagWeldName::copy_owner(ENTITY* copy) {
    if (TQxCarrierOwnerKind(copy) == 0) return;
    // Set before the new carrier is made, so that it is created with the copy's partition active.
    KRVTQxSetActivePartition partition(copy);
    if (GetName().IsNotNull()) new TQxAttribTagWeldName(copy, GetName(), GetFaceType());
}

void TQxAttribTagWeldName::merge_owner(ENTITY* other, bool ownerDeleted) {
    ENTITY* deleted = ownerDeleted ? owner() : other;
    // When the owner survives, it is the survivor itself and the move below never happens.
    ENTITY* survivor = ownerDeleted ? other : owner();
    if (deleted == nullptr || survivor == nullptr) return;
    auto carriers = [](ENTITY* e) {
        std::vector<TQxAttribTagWeldName*> all;
        for (TQxAttribTagWeldName* c = FindOn(e); c != nullptr; c = FindNextOn(c)) all.push_back(c);
        return all;
    };
    // Both lists are taken before any move, since a move changes the chains that FindNextOn walks.
    const std::vector<TQxAttribTagWeldName*> fromDeleted = carriers(deleted), onSurvivor = carriers(survivor);
    for (TQxAttribTagWeldName* a : fromDeleted) {
        for (TQxAttribTagWeldName* b : onSurvivor)
            if (b->IsEqual(a)) return;
        if (owner() != survivor) move(survivor);
    }
}
