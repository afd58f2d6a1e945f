#pragma once

#include "name/TagUtil.h"

// The application's service with every operation answering what TagUtil answers when no
// service is installed (TQxNoServiceResult: false, null, zero, the origin, empty
// containers and names, the unbounded interval), output arguments left untouched. An
// application derives from it and overrides only the operations it serves.
class TagCallbacksDefault : public TagCallbacksBase {
public:
    ~TagCallbacksDefault() override;

#define TQX_DEFAULT_DECL(Result, Name, Params, ...) Result Name Params override;
#define TQX_DEFAULT_DECL_KEYED(Result, Name, Attrib, attrib) \
    Result Name(const KRVTQxQuickLookupIndex& key, Attrib* attrib) override;
#define TQX_DEFAULT_DECL_RESERVED(Name) void Name() override;
    TQX_TAG_SERVICE_OPERATIONS(TQX_DEFAULT_DECL, TQX_DEFAULT_DECL, TQX_DEFAULT_DECL_KEYED, TQX_DEFAULT_DECL,
                               TQX_DEFAULT_DECL, TQX_DEFAULT_DECL_RESERVED)
#undef TQX_DEFAULT_DECL
#undef TQX_DEFAULT_DECL_KEYED
#undef TQX_DEFAULT_DECL_RESERVED
};
