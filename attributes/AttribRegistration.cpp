#include "attributes/AttribRegistration.h"

#include "attributes/BaseTagAttrib.h"
#include "attributes/MasterVornAttrib.h"
#include "attributes/DupAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "attributes/TagAttrib.h"

void TQxRegisterAttributeTypes() {
    // Parent ATTRIB.
    ATTRIB_TQx::register_type();
    // Parent NamingMatching.
    TQxDupAttrib::register_type();
    TQxGenTagDisambiguationAttrib::register_type();
    TQxImmediateMatchedAttrib::register_type();
    TQxMatchedAttrib::register_type();
    TQxOrderCountAttrib::register_type();
    TQxTagAttrib::register_type();
    // Parent TQx_Brep_tag.
    TQxStitchTagAttrib::register_type();
    TQxFeatureTagAttrib::register_type();
    TQxNameTagAttrib::register_type();
    // Parent TQx_Brep_Name_tag.
    TQxBaseTagAttrib::register_type();
    TQxGenTagAttrib::register_type();
    TQxLoftedFlangeOrderedGenTagAttrib::register_type();
    TQxOrderedGenTagAttrib::register_type();
    TQxSweepGenTagAttrib::register_type();
}

