#pragma once

// The geometry-library values that the thread classes hold: a point, a vector and
// the global tolerance under which they compare.

#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeTol.h"
#include "platform/geometry/PdGeVector3d.h"
