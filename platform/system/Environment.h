#pragma once

// Stand-in for the runtime library's environment lookup.
namespace dwtq_sys {

// True when the variable exists, even with an empty value.
bool EnvironmentVariableExists(const char* name);

} // namespace dwtq_sys
