/*
 * Keeps the one installed service pointer and passes operations on to it. Each forwarder reads the
 * pointer afresh, so an operation called before set_tag_callbacks or after delete_tag_callbacks
 * gets the no-service result. Some operations go straight to the service, others run inside the
 * kernel's API bracket.
 */
#include "name/TagUtil.h"

#include "name/ChangePolicy.h"
#include "platform/geometry/PdGeCircArc3d.h"
#include "platform/geometry/PdGePlane.h"

namespace {

TagCallbacksBase* g_service = nullptr;

// The installed service, unless none is or one of the guarded arguments is null.
template <class... T>
TagCallbacksBase* ServiceUnlessNull(const T*... guarded) {
    // With no guarded arguments the fold over an empty pack is false, so the installed service
    // alone decides.
    return ((guarded == nullptr) || ...) ? nullptr : g_service;
}

// Runs the call as one kernel API call; an error inside is raised again after it.
template <class Call>
auto InApiBracket(Call call) {
    // Declared outside the lambda so that the value outlives the bracket; this needs a result type
    // that is not void and can be value-initialised.
    decltype(call()) result{};
    TQxRunChange<TQxOnError::eRaiseAgain>([&] { result = call(); });
    return result;
}

} // namespace

bool TagUtil::set_tag_callbacks(TagCallbacksBase* service) {
    g_service = service;
    return true;
}

TagCallbacksBase* TagUtil::get_tag_callbacks() {
    return g_service;
}

void TagUtil::delete_tag_callbacks() {
    // Uninstalled first, so that a destructor that reaches TagUtil finds no service.
    TagCallbacksBase* const service = g_service;
    g_service = nullptr;
    delete service;
}

#define TQX_FORWARD(Result, Name, Params, Args, Guards)                                       \
    Result TagUtil::Name Params {                                                             \
        TagCallbacksBase* const service = ServiceUnlessNull Guards;                           \
        return service != nullptr ? service->Name Args : TQxNoServiceResult<Result>();        \
    }
// The guards are tested before the bracket opens, so a call without a service or with a null
// guarded argument starts no kernel API call.
#define TQX_FORWARD_BRACKETED(Result, Name, Params, Args, Guards)                             \
    Result TagUtil::Name Params {                                                             \
        TagCallbacksBase* const service = ServiceUnlessNull Guards;                           \
        return service != nullptr ? InApiBracket([&] { return service->Name Args; })          \
                                  : TQxNoServiceResult<Result>();                             \
    }
// Only the service is tested here; a null attrib is handed on to it.
#define TQX_FORWARD_KEYED(Result, Name, Attrib, attrib)                                       \
    Result TagUtil::Name(KRVTQxQuickLookupIndex key, Attrib* attrib) {                        \
        return g_service != nullptr ? g_service->Name(key, attrib) : TQxNoServiceResult<Result>(); \
    }
// Swallows the groups that have no forwarder. The groups chosen here must match those in the class
// declaration, or declarations and definitions part ways.
#define TQX_NO_FORWARDER(...)
TQX_TAG_SERVICE_OPERATIONS(TQX_FORWARD, TQX_FORWARD_BRACKETED, TQX_FORWARD_KEYED, TQX_NO_FORWARDER, TQX_NO_FORWARDER,
                           TQX_NO_FORWARDER)
#undef TQX_FORWARD
#undef TQX_FORWARD_BRACKETED
#undef TQX_FORWARD_KEYED
#undef TQX_NO_FORWARDER

bool TagUtil::get_ATTRIB_HVX_WrapperEntityProgenitor_data(ENTITY* entity, ENTITY*& wrapper, double& value) {
    // Only wrapper is reset: value keeps the caller's number when the service is not called.
    wrapper = nullptr;
    TagCallbacksBase* const service = ServiceUnlessNull(entity);
    return service != nullptr && service->get_ATTRIB_HVX_WrapperEntityProgenitor_data(entity, wrapper, value);
}
