/*
 * Defines each listed service operation with the answer given when no service is installed, by
 * expanding the operation list with one macro per shape of operation. Reserved entries get empty
 * bodies.
 */
#include "name/TagCallbacksDefault.h"

namespace {
// The defaults read no argument.
template <class... T>
void Unused(const T&...) {}
} // namespace

TagCallbacksDefault::~TagCallbacksDefault() = default;

// Args carries its own parentheses, so "Unused Args" becomes a call that mentions the parameters.
#define TQX_DEFAULT_DEF(Result, Name, Params, Args, ...) \
    Result TagCallbacksDefault::Name Params {            \
        Unused Args;                                     \
        return TQxNoServiceResult<Result>();             \
    }
#define TQX_DEFAULT_DEF_KEYED(Result, Name, Attrib, attrib) \
    Result TagCallbacksDefault::Name(const KRVTQxQuickLookupIndex&, Attrib*) { return TQxNoServiceResult<Result>(); }
#define TQX_DEFAULT_DEF_RESERVED(Name) \
    void TagCallbacksDefault::Name() {}
TQX_TAG_SERVICE_OPERATIONS(TQX_DEFAULT_DEF, TQX_DEFAULT_DEF, TQX_DEFAULT_DEF_KEYED, TQX_DEFAULT_DEF, TQX_DEFAULT_DEF,
                           TQX_DEFAULT_DEF_RESERVED)
#undef TQX_DEFAULT_DEF
#undef TQX_DEFAULT_DEF_KEYED
#undef TQX_DEFAULT_DEF_RESERVED
