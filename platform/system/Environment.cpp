/*
 * Tests whether getenv finds a name; null counts as absent.
 */
#include "platform/system/Environment.h"

#include <cstdlib>

namespace dwtq_sys {

bool EnvironmentVariableExists(const char* name) {
    return name != nullptr && std::getenv(name) != nullptr;
}

} // namespace dwtq_sys
