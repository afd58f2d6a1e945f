#pragma once

#include "attributes/WeldFaceNaming.h"

class FACE;

// The application's door to the naming of a weld bead's caps, lateral faces and lump
// (the markers' owner events use the same operations).
class KRVTQxWeldFaceUtil : public TQxWeldFaceNaming {
public:
    // Visits the face's weld name carriers one after the other; it changes nothing.
    static void findTQxAttribTagWeldNameAttrs(FACE* face);
};
