/*
 * Gives annotations and the attributes that tie them to entities their identity, copying and state
 * assignment, and finds an entity's annotation by walking its attributes.
 */
#include "platform/kernel/Annotations.h"

KRV_IDENTITY_DEF(ANNOTATION, ENTITY, 1, ANNOTATION_TYPE, "ANNOTATION")

ENTITY* ANNOTATION::make_copy() const {
    auto* copy = new ANNOTATION(*this);
    fixup_copy(copy);
    return copy;
}

// Never part of a model copy (copyable() is false); a copy asked for anyway has no roles.
ENTITY* ANNOTATION::copy_data(ENTITY_LIST&, pointer_map*, unsigned, SCAN_TYPE) const { return new ANNOTATION; }

ENTITY* ANNOTATION::entity(int i) const {
    // With three roles, entity(3) and entity(-1) both give null instead of reading outside the
    // vector.
    return i >= 0 && i < role_count() ? m_roles[static_cast<std::size_t>(i)] : nullptr;
}

void ANNOTATION::roll_assign(const ENTITY& from) {
    ENTITY::roll_assign(from);
    // The cast requires `from` to be an ANNOTATION; the role pointers are copied, not the entities
    // they point to.
    m_roles = static_cast<const ANNOTATION&>(from).m_roles;
}

KRV_IDENTITY_DEF(ATTRIB_ANNOTATION, ATTRIB_SYS, 3, ATTRIB_ANNOTATION_TYPE, "ATTRIB_ANNOTATION")
KRV_COPY_DEF(ATTRIB_ANNOTATION)

void ATTRIB_ANNOTATION::roll_assign(const ENTITY& from) {
    ATTRIB_SYS::roll_assign(from);
    m_annotation = static_cast<const ATTRIB_ANNOTATION&>(from).m_annotation;
}

ANNOTATION* find_annotation(const ENTITY* entity, int type, int level) {
    for (ATTRIB* a = find_attrib(entity, ATTRIB_SYS_TYPE, ATTRIB_ANNOTATION_TYPE); a != nullptr;
         a = find_next_attrib(a, ATTRIB_SYS_TYPE, ATTRIB_ANNOTATION_TYPE)) {
        ANNOTATION* annotation = static_cast<ATTRIB_ANNOTATION*>(a)->annotation();
        // Attributes without an annotation are passed over. `type` must belong to `level`:
        // SWEEP_ANNOTATION_TYPE goes with 2, SWEEP_ANNO_EDGE_TOP_TYPE with 3.
        if (annotation != nullptr && annotation->identity(level) == type) return annotation;
    }
    return nullptr;
}
