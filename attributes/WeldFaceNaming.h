#pragma once

// How the pieces of a weld bead are named: a cap face by a weld attribute with the face
// bit, both end-cap bits and the front (cap 0) or back (cap 1) bit; a lateral face and
// the lump by their markers. The markers' owner events use it, so it lives beside them;
// the application reaches it as KRVTQxWeldFaceUtil. Nothing is named twice; null
// entities answer false and change nothing.

#include <vector>

#include "name/FeatureId.h"

class ENTITY;
class FACE;
class LUMP;

class TQxWeldFaceNaming {
public:
    // A face with a weld attribute (the first found) is a named cap; `index` becomes 0 for
    // the front bit, else 1 for the back bit, else 0. Untouched without one.
    static bool IsWeldCapFaceNamed(const FACE* face, int& index);
    static bool IsWeldLateralFaceNamed(const FACE* face);
    static bool IsWeldLumpNamed(const LUMP* lump);
    // Whether the face's weld attribute lists `tag` and names a front (index 0) or back
    // (index 1) face; `index` is -1 when it lists the tag but names neither.
    static bool GetWeldCapFaceName(const FACE* face, const KRVTQxFeatureTag& tag, int& index);

    // The integer arguments of the lateral and lump forms are not used.
    static void NameWeldCapFace(FACE* face, int index, const KRVTQxFeatureIdentifier& id);
    static void NameWeldLateralFace(FACE* face, const KRVTQxFeatureIdentifier& id, int unused = 0);
    static void NameWeldLump(LUMP* lump, const KRVTQxFeatureIdentifier& id, int unused = 0);

    // Appends the faces of the entity that are neither lateral nor named caps; `index` is
    // the cap index when exactly one cap is named, else -1.
    static void FindUnnamedWeldFaces(ENTITY* entity, std::vector<FACE*>& faces, int& index);
};
