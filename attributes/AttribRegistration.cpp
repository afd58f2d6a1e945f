#include "attributes/AttribRegistration.h"

#include "attributes/MasterVornAttrib.h"
#include "attributes/FeatureTagAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/TagAttrib.h"

void TQxRegisterAttributeTypes() {
    // Parent ATTRIB.
    ATTRIB_TQx::register_type();
    // Parent NamingMatching.
    TQxTagAttrib::register_type();
    // Parent TQx_Brep_tag.
    TQxStitchTagAttrib::register_type();
    TQxFeatureTagAttrib::register_type();
    TQxNameTagAttrib::register_type();
}

