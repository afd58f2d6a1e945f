#include "attributes/AttribRegistration.h"

#include "attributes/MasterVornAttrib.h"
#include "attributes/TagAttrib.h"

void TQxRegisterAttributeTypes() {
    // Parent ATTRIB.
    ATTRIB_TQx::register_type();
    // Parent NamingMatching.
    TQxTagAttrib::register_type();
}

namespace {
// Registration at load. The registrations live in function-local statics, so the
// order in which the library's static objects are made does not matter.
const bool g_registered = (TQxRegisterAttributeTypes(), true);
} // namespace
