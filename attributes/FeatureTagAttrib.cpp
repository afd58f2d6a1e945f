#include "attributes/FeatureTagAttrib.h"

#include <vector>

#include "attributes/AttribVisitor.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Topology.h"

namespace {

// A new feature tag with the identifier on the new entity, in its partition.
void FollowOnto(ENTITY* entity, const KRVTQxFeatureIdentifier& id) {
    KRVTQxSetActivePartition partition(entity);
    new TQxFeatureTagAttrib(entity, id);
}

} // namespace

void TQxFeatureTagAttrib::Accept(KRVTQxAttribVisitor* visitor) {
    TQxTagAttrib::Accept(visitor);
    visitor->Visit(this);
}

void TQxFeatureTagAttrib::split_owner(ENTITY* piece) { FollowOnto(piece, m_featureId); }

void TQxFeatureTagAttrib::copy_owner(ENTITY* copy) { FollowOnto(copy, m_featureId); }

void TQxFeatureTagAttrib::merge_owner(ENTITY* other, bool ownerDeleted) {
    if (!ownerDeleted || other == nullptr) return;
    for (ATTRIB* a = find_attrib(other, ATTRIB_TQx::s_typeNumber, TQxTagAttrib::s_typeNumber, s_typeNumber); a != nullptr;
         a = find_next_attrib(a, ATTRIB_TQx::s_typeNumber, TQxTagAttrib::s_typeNumber, s_typeNumber))
        if (static_cast<TQxFeatureTagAttrib*>(a)->GetFeatureIdentifier() == m_featureId) return;
    new TQxFeatureTagAttrib(other, m_featureId);
}

void TQxFeatureTagAttrib::Strip(BODY* body) {
    KRVTQxSetActivePartition partition(body);
    if (body == nullptr) return;
    const outcome result = KRV::api_bracket([body] {
        std::vector<ENTITY*> entities;
        TagUtil::get_all_entities(body, entities);
        for (ENTITY* e : entities)
            if (is_this(e)) e->lose();
    });
    if (!result.ok()) sys_error(result.error_number(), result.info());
}
