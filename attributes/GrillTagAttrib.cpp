#include "attributes/GrillTagAttrib.h"
