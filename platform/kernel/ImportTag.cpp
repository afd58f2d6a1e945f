/*
 * Implements an attribute that carries an id text and a point, passing both on when the tag is
 * rolled or copied.
 */
#include "platform/kernel/ImportTag.h"

IMPORT_ATTRIB_TAG::IMPORT_ATTRIB_TAG(ENTITY* owner, const char* idText, const KRV::position& point)
    : ATTRIB_TAG(owner, nullptr, 0), m_idText(idText != nullptr ? idText : ""), m_point(point) {}

KRV_IDENTITY_DEF(IMPORT_ATTRIB_TAG, ATTRIB_TAG, 4, IMPORT_ATTRIB_TAG_TYPE, "IMPORT_ATTRIB_TAG")

void IMPORT_ATTRIB_TAG::roll_assign(const ENTITY& from) {
    // The base class part goes first. The cast below needs `from` to be an IMPORT_ATTRIB_TAG as
    // well.
    ATTRIB_TAG::roll_assign(from);
    const auto& f = static_cast<const IMPORT_ATTRIB_TAG&>(from);
    m_idText = f.m_idText;
    m_point = f.m_point;
}

KRV_COPY_DEF(IMPORT_ATTRIB_TAG)

void IMPORT_ATTRIB_TAG::copy_common(ENTITY_LIST& list, const IMPORT_ATTRIB_TAG* from, pointer_map* pm,
                                    unsigned flags, SCAN_TYPE reason) {
    ATTRIB_TAG::copy_common(list, from, pm, flags, reason);
    // A copy gets its own string, independent of the source tag's lifetime.
    m_idText = from->m_idText;
    m_point = from->m_point;
}

// Not in the restore registry: like every ATTRIB_TAG it is never saved.
