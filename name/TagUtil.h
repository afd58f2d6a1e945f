#pragma once

#include <type_traits>

#include "name/TagCallbacksBase.h"

// What a forwarder of TagUtil returns when it does not call the service: false, null,
// zero, the origin, empty containers and names, and the unbounded interval of
// tolerance 1e-12.
template <class R>
R TQxNoServiceResult() {
    if constexpr (std::is_same_v<R, PdGeInterval>) {
        return PdGeInterval(1e-12);
    } else if constexpr (!std::is_void_v<R>) {
        return R();
    }
}

// The library's only way to the application's service. set_tag_callbacks installs the
// application's object (the library never deletes it except in delete_tag_callbacks);
// every other member forwards to it by the rule of TQX_TAG_SERVICE_OPERATIONS.
class TagUtil {
public:
    // Stores the pointer (null uninstalls) and returns true; the object installed before
    // is neither deleted nor told.
    static bool set_tag_callbacks(TagCallbacksBase* service);
    static TagCallbacksBase* get_tag_callbacks();
    // Deletes the installed object, if any, and uninstalls it.
    static void delete_tag_callbacks();

#define TQX_FORWARDER(Result, Name, Params, ...) static Result Name Params;
#define TQX_FORWARDER_KEYED(Result, Name, Attrib, attrib) \
    static Result Name(KRVTQxQuickLookupIndex key, Attrib* attrib);
#define TQX_NO_FORWARDER(...)
    TQX_TAG_SERVICE_OPERATIONS(TQX_FORWARDER, TQX_FORWARDER, TQX_FORWARDER_KEYED, TQX_NO_FORWARDER, TQX_NO_FORWARDER,
                               TQX_NO_FORWARDER)
#undef TQX_FORWARDER
#undef TQX_FORWARDER_KEYED
#undef TQX_NO_FORWARDER
};
