#pragma once

// Every built attribute class: what a loop over the type table needs complete.

#include "attributes/BaseTagAttrib.h"
#include "attributes/DupAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/MasterVornAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "attributes/TagAttrib.h"

// Operation-time carriers, never-saved name carriers, wire tags, thread and edge-curve attributes.
#include "attributes/AttribTagCarriers.h"
#include "attributes/EdgeCurveAttrib.h"
#include "attributes/MasterNameCarriers.h"
#include "attributes/ThreadAttrib.h"
#include "attributes/WireTagAttrib.h"

// Boolean, hole, emboss, body-split, imported-face, foreign and composite-feature names.
#include "attributes/BodySplitTagAttrib.h"
#include "attributes/BoolHoleTagAttrib.h"
#include "attributes/CompositeTagAttrib.h"
#include "attributes/EmbossTagAttrib.h"
#include "attributes/ImportForeignTagAttrib.h"

// Feature dependency, orientation, contour match and colour.
#include "attributes/FeatureDependencyAttrib.h"
#include "attributes/FeatureOrientationAttrib.h"
#include "attributes/ContourMatchAttrib.h"
#include "attributes/FFColorAttrib.h"

// Weld names: the weld attribute, the bead markers, the weld name tags and carriers.
#include "attributes/WeldAttrib.h"
#include "attributes/WeldNameCarriers.h"
#include "attributes/WeldTagAttrib.h"
