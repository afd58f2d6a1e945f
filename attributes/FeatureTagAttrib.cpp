/*
 * Keeps two kinds of nameless mark on entities as the modeller splits, copies and merges them. For
 * both classes a split or copy goes through FollowOnto, which makes a fresh tag with the same
 * identifier and leaves the old one alone. A merge is where they part: the feature tag passes to
 * the survivor, the stitch tag is lost.
 */
#include "attributes/FeatureTagAttrib.h"

#include <vector>

#include "attributes/AttribVisitor.h"
#include "name/ChangePolicy.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

namespace {

// A new tag of the class with the identifier on the new entity, in its partition.
template <class Tag = TQxFeatureTagAttrib>
void FollowOnto(ENTITY* entity, const KRVTQxFeatureIdentifier& id) {
    KRVTQxSetActivePartition partition(entity);
    new Tag(entity, id);
}

} // namespace

void TQxFeatureTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxTagAttrib::Accept(visitor);
    visitor->Visit(this);
}

void TQxFeatureTagAttrib::split_owner(ENTITY* piece) { FollowOnto(piece, GetFeatureIdentifier()); }

void TQxFeatureTagAttrib::copy_owner(ENTITY* copy) { FollowOnto(copy, GetFeatureIdentifier()); }

void TQxFeatureTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    // While the owner survives nothing moves. When it goes, the other entity gets a new tag unless
    // it already has one with an equal identifier, so repeated merges pile up no duplicates.
    if (!ownerDeleted || other == nullptr) return;
    for (TQxFeatureTagAttrib* a = FindOn(other); a != nullptr; a = FindNextOn(a))
        if (a->GetFeatureIdentifier() == GetFeatureIdentifier()) return;
    new TQxFeatureTagAttrib(other, GetFeatureIdentifier());
}

void TQxFeatureTagAttrib::Strip(BODY* body) {
    if (body == nullptr) {
        KRVTQxSetActivePartition partition(body);
        return;
    }
    TQxRunChangeIn<TQxOnError::eRaiseAgain>(body, [body] {
        // Gathered in full before the first lose(), so the listing never runs over attributes
        // already removed.
        std::vector<ENTITY*> entities;
        TagUtil::get_all_entities(body, entities);
        for (ENTITY* e : entities)
            if (is_this(e)) e->lose();
    });
}

void TQxStitchTagAttrib::split_owner(ENTITY* piece) { FollowOnto<TQxStitchTagAttrib>(piece, GetFeatureIdentifier()); }

void TQxStitchTagAttrib::copy_owner(ENTITY* copy) { FollowOnto<TQxStitchTagAttrib>(copy, GetFeatureIdentifier()); }

void TQxStitchTagAttrib::merge_owner(ENTITY*, bool) { TagUtil::LoseEntity(this); }
