#include "attributes/AttribRegistration.h"

// Empty until the attribute classes exist: each will add its restore registration here.
// The registrations must stand in any static-initialisation order (restore_def allows
// a child to register before its parent).
void TQxRegisterAttributeTypes() {}
