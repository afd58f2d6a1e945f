#pragma once

#include <vector>

#include "name/EmbeddedName.h"

// A sequence of embedded names, each with its place among look-alike siblings.
class KRVTQxOrderedEmbeddedNameVec : public std::vector<KRVTQxOrderedEmbeddedName> {
public:
    using std::vector<KRVTQxOrderedEmbeddedName>::vector;
};
