#pragma once

#include <cstdint>
#include <vector>

#include "name/GenTag.h"

class ENTITY;
class EDGE;

// The flags of a vertex that closes a one-edge ring, named after its edge.
inline constexpr std::uint32_t c_loftClosedProfileVertex = 0x2000001;

// What names an edge: a zero-length one (a point section's) is named by its start vertex;
// null for a null edge.
ENTITY* TQxLoftNameSourceOf(EDGE* edge);

// Renames the edges and vertices under `root` as profile `profile` of a loft, in one kernel
// call: each named edge and vertex gets its loft profile tag (through the change door, which
// moves the quick-lookup entry), and an unnamed vertex closing a one-edge ring is named after
// its edge. The edges' new tags are appended to `edgeTags` only when the call is kept; false
// for a null root or a failed call.
bool TQxRenameLoftProfileTags(ENTITY* root, std::uint32_t profile, std::uint32_t namingVersion,
                              std::vector<KRVTQxGenTag>& edgeTags);
