#pragma once

#include <cstdint>

#include "builders/framework/TagBuilder.h"
#include "name/FeatureId.h"

class BODY;

// Names the faces of a foreign body: a face the application's key service gives a key gets
// a foreign name carrying it, any other face a generated name numbered by its place among
// the body's faces (the first face 2). Existing names are not looked at.
class TQxTagBldrForeign : public KRVTQxTagBuilder {
public:
    TQxTagBldrForeign(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature);
    TQxTagBldrForeign(const TQxTagBldrForeign&) = default;
    TQxTagBldrForeign& operator=(const TQxTagBldrForeign&) = default;

    // A null context gives every face a generated name. A key whose bytes are null with a
    // length, or longer than the longest key a foreign name keeps, is no key.
    void Tag(BODY* body, void* context);
    static bool s_Tag(TQxTagBldrForeign* builder, BODY* body, void* context);
};
