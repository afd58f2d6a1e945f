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

// Split, slice and trim names, tool-body and topology markers, volume tracking.
#include "attributes/SplitTagAttrib.h"
#include "attributes/SliceTagAttrib.h"
#include "attributes/TrimTagAttrib.h"
#include "attributes/SplitMarkerAttrib.h"
#include "attributes/VolumeTrackAttrib.h"
