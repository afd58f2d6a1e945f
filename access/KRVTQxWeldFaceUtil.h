#pragma once

#include "attributes/WeldFaceNaming.h"

// The application's door to the naming of a weld bead's caps, lateral faces and lump
// (the markers' owner events use the same operations).
class KRVTQxWeldFaceUtil : public TQxWeldFaceNaming {};
