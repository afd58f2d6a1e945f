#pragma once

// The name-tag merge policy (TQxNameTagAttrib::merge_owner) finds the tags it consults by
// their kind code, so this level never includes a leaf class. What it must ask of a leaf
// class it cannot see is asked through these entries, which the class sets when it lands;
// an unset entry answers false.

#include "attributes/NameTagAttrib.h"

struct TQxNameTagMergeQueries {
    // The corner-sculpt tag tracks two entities of the same type.
    static inline bool (*s_tracksTwoEntitiesOfSameType)(const TQxNameTagAttrib* cornerSculpt) = nullptr;
    // The flange tag marks its face as the flange's far face.
    static inline bool (*s_isFlangeFarFace)(const TQxNameTagAttrib* flange) = nullptr;

    // Extend-surface tags (set when the class registers). Appends the vertex, edge and
    // face progenitor names of `from` to those of `into`, recording `into` for undo.
    static inline void (*s_appendExtendSurfProgenitors)(TQxNameTagAttrib* into, const TQxNameTagAttrib* from) = nullptr;
};

// The first name tag of the kind directly on the entity, or null.
TQxNameTagAttrib* TQxFindNameTagOfKind(const ENTITY* entity, KRVTQ::ENameTagAttribType kind);
