/*
 * Orders patch ids key by key, reading a later key only when the earlier ones tie, and holds the
 * vertex record to a fixed size at compile time.
 */
#include "name/ProgenitorBPatch.h"

bool KRVTQxBPatchProgenitorId::operator<(const KRVTQxBPatchProgenitorId& o) const {
    if (GetEntityType() != o.GetEntityType()) return GetEntityType() < o.GetEntityType();
    const KRVTQxGenTag tag = GetGenTag(), otherTag = o.GetGenTag();
    if (tag < otherTag) return true;
    if (!(tag == otherTag)) return false;
    return GetProgenitorName() < o.GetProgenitorName();
}

// The layout the boundary-patch builder packs its vertex records in.
static_assert(sizeof(KRVTQxBPatchVertexProgenitorId) == 40, "a boundary vertex record is 40 bytes");
