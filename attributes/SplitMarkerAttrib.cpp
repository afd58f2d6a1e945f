/*
 * Removes split markers, either class by class from all entities under a root through StripAll, or
 * a single tool-body marker from one face.
 */
#include "attributes/SplitMarkerAttrib.h"

#include "platform/kernel/Topology.h"

void TQxToolBodyEntityAttrib::Strip(BODY* body) { StripAll(body); }

void TQxToolBodyEntityAttrib::Strip(FACE* face) {
    if (face == nullptr) return;
    if (TQxToolBodyEntityAttrib* marker = FindLeafOn(face)) TagUtil::LoseEntity(marker);
}

void TQxEntitySketchIdAttrib::Strip(BODY* body) { StripAll(body); }
void TQxOriginalTopologyAttrib::Strip(ENTITY* entity) { StripAll(entity); }
void TQxSplitTopologyAttrib::Strip(BODY* body) { StripAll(body); }
