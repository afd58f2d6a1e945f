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
// Face-modification names: blend, taper and tweak, thicken and shell, face edits, local modifiers.
#include "attributes/BlendTagAttrib.h"
#include "attributes/TweakTagAttrib.h"
#include "attributes/ThickenTagAttrib.h"
#include "attributes/FaceEditTagAttrib.h"
#include "attributes/LocalFaceModifierTagAttrib.h"
