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

// Sheet-metal names: bends, flanges and folds, corners, cut-across-bend, unfold, grill, boundary patch.
#include "attributes/BPatchTagAttrib.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/CornerTagAttrib.h"
#include "attributes/CutXBendTagAttrib.h"
#include "attributes/FlangeTagAttrib.h"
#include "attributes/GrillTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"
