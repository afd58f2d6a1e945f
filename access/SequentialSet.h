#pragma once

// The hash containers live with the name model, which the attributes may use.
#include "name/SequentialSet.h"
