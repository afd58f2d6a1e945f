#include "name/TagCallbacksBase.h"

// Out of line, so that the class's virtual table lives in the library.
TagCallbacksBase::~TagCallbacksBase() = default;
