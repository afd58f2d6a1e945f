/*
 * Removes attributes by their type identity, answers simple type questions and registers the
 * module's two attribute classes for restore. Both strip calls build a predicate and hand it to
 * one shared template, which walks the entities and their attribute chains. Saving an attribute
 * writes its class levels from the most derived down to the base.
 */
#include "platform/sibling/HvServices.h"

#include <vector>

#include "platform/kernel/EntityList.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"

int ATTRIB_HVX_TYPE = 0;
int ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE = 0;

namespace {

restore_def* ATTRIB_HVX_subclasses = nullptr;
restore_def* ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_subclasses = nullptr;

// Objects in one file are constructed in the order written, so the base level is built before the
// level derived from it. The list pointers above are constant-initialised and already null by
// then.
restore_def s_hvx(ATTRIB_subclasses, "ATTRIB_HVX", &ATTRIB_HVX_TYPE, &restore_as<ATTRIB_HVX>,
                  ATTRIB_HVX_subclasses, 1);
restore_def s_rollExtent(ATTRIB_HVX_subclasses, "ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT",
                         &ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE, &restore_as<ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT>,
                         ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_subclasses, 1);

template <class Strip> outcome strip(ENTITY* entity, Strip strips) {
    if (entity == nullptr) return outcome(KRV_ERR_NULL_ARGUMENT);
    ENTITY_LIST owners;
    // A body stands for its whole topology; any other entity is handled alone, without the
    // entities below it.
    if (is_body(entity)) get_topology(entity, owners);
    else owners.add(entity);
    for (int i = 0; i < owners.count(); ++i) {
        // Losing one attribute never loses another on the same chain, but take the chain
        // first so the walk does not depend on it.
        std::vector<ATTRIB*> chain;
        for (ATTRIB* a = owners[i]->attrib(); a != nullptr; a = a->next()) chain.push_back(a);
        for (ATTRIB* a : chain)
            if (!a->is_lost() && a->owner() == owners[i] && strips(a)) a->lose();
    }
    return outcome();
}

bool kind(const ENTITY* e, int type) { return e != nullptr && e->identity(1) == type; }

} // namespace

outcome KRV_HV::api_hv_strip_attribs(ENTITY* entity, int level, int type) {
    return strip(entity, [=](const ATTRIB* a) { return a->identity(level) == type; });
}

// With ATTRIB_HVX_TYPE at level 2 and ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE at level 3, this
// loses the module's attributes but keeps the roll extent marks.
outcome KRV_HV::api_hv_strip_attribs_except(BODY* body, int level1, int type1, int level2, int type2) {
    return strip(body, [=](const ATTRIB* a) {
        return a->identity(level1) == type1 && a->identity(level2) != type2;
    });
}

bool KRV_HV::is_EDGE(const ENTITY* entity) { return kind(entity, EDGE_TYPE); }
bool KRV_HV::is_FACE(const ENTITY* entity) { return kind(entity, FACE_TYPE); }
bool KRV_HV::is_VERTEX(const ENTITY* entity) { return kind(entity, VERTEX_TYPE); }

KRV_IDENTITY_DEF(ATTRIB_HVX, ATTRIB, 2, ATTRIB_HVX_TYPE, "ATTRIB_HVX")

KRV_COPY_DEF(ATTRIB_HVX)

void ATTRIB_HVX::save_common(ENTITY_LIST& list) const {
    write_id_level("ATTRIB_HVX", 2);
    ATTRIB::save_common(list);
}

KRV_IDENTITY_DEF(ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT, ATTRIB_HVX, 3, ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT_TYPE,
                 "ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT")

void ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT::save_common(ENTITY_LIST& list) const {
    // The level number must match the one in the identity definition above.
    write_id_level("ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT", 3);
    ATTRIB_HVX::save_common(list);
}

KRV_COPY_DEF(ATTRIB_HVX_MB_CONTOUR_ROLL_EXTENT)
