/*
 * Passes the tag through int and back when saving and restoring, so values above 0x7FFFFFFF
 * survive, and gives split and copied owners their duplicate through one path.
 */
#include "attributes/WireTagAttrib.h"

#include "name/Scopes.h"

void TQxWireTagFields::save_fields() const { write_int(static_cast<int>(m_wireTag)); }

void TQxWireTagFields::restore_fields(int) { m_wireTag = static_cast<std::uint32_t>(read_int()); }

ATTRIB* TQxWireTagAttribute::DuplicateOnto(ENTITY* target) { return new TQxWireTagAttribute(target, GetWireTag()); }

void TQxWireTagAttribute::split_owner(ENTITY* piece) {
    KRVTQxSetActivePartition partition(piece);
    DuplicateOnto(piece);
}

void TQxWireTagAttribute::copy_owner(ENTITY* copy) { split_owner(copy); }
