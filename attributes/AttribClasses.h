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

// Sheet-metal names: bends, flanges and folds, corners, cut-across-bend, unfold, grill, boundary patch.
#include "attributes/BPatchTagAttrib.h"
#include "attributes/BendTagAttrib.h"
#include "attributes/CornerTagAttrib.h"
#include "attributes/CutXBendTagAttrib.h"
#include "attributes/FlangeTagAttrib.h"
#include "attributes/GrillTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"

// Split, slice and trim names, tool-body and topology markers, volume tracking.
#include "attributes/SplitTagAttrib.h"
#include "attributes/SliceTagAttrib.h"
#include "attributes/TrimTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "attributes/VolumeTrackAttrib.h"

// Face-modification names: blend, taper and tweak, thicken and shell, face edits, local modifiers.
#include "attributes/BlendTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "attributes/ThickenTagAttrib.h"
#include "attributes/FaceEditTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"

// Weld names: the weld attribute, the bead markers, the weld name tags and carriers.
#include "attributes/WeldAttrib.h"
#include "attributes/WeldNameCarriers.h"
#include "attributes/WeldTagAttrib.h"
