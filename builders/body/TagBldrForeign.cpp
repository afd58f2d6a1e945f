/*
 * Gives each face of a body one new name, choosing between the application's key and a running
 * number. The key is looked up first, then the attribute is created inside the face's partition.
 */
#include "builders/body/TagBldrForeign.h"

#include <vector>

#include "attributes/GenTagAttrib.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ForeignTag.h"
#include "name/TagUtil.h"
#include "platform/kernel/Topology.h"

TQxTagBldrForeign::TQxTagBldrForeign(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature)
    : KRVTQxTagBuilder(scope, 0, feature, nullptr) {}

namespace {

// The application's key of the face, when it is one a foreign name can keep whole.
bool KeyOf(void* context, FACE* face, std::uint32_t& length, unsigned char*& bytes) {
    length = 0;
    bytes = nullptr;
    if (context == nullptr || !TagUtil::GetKeyFromEntity(context, face, &length, &bytes)) return false;
    // Null bytes with length 0 pass as an empty key; only a length without bytes is refused.
    if (bytes == nullptr && length != 0) return false;
    return length <= KRVTQxForeignTag::c_maxKeyLength;
}

} // namespace

void TQxTagBldrForeign::Tag(BODY* body, void* context) {
    if (body == nullptr) return;
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(body, faces);
    std::uint32_t number = 1;
    for (FACE* face : faces) {
        // The number advances for keyed faces too, so a face's number depends on its place alone:
        // with the second of three faces keyed, the others get 2 and 4.
        ++number;
        std::uint32_t length = 0;
        unsigned char* bytes = nullptr;
        const bool keyed = KeyOf(context, face, length, bytes);
        TQxNameInPartition(face, [&] {
            if (keyed) {
                new TQxForeignTagAttrib(face, get_featureIdentifier(), KRVTQxForeignTag(length, bytes));
                return;
            }
            KRVTQxGenTag tag;
            tag.SetPrimitiveFaceTag(number);
            new TQxGenTagAttrib(face, get_featureIdentifier(), tag);
        });
    }
}

bool TQxTagBldrForeign::s_Tag(TQxTagBldrForeign* builder, BODY* body, void* context) {
    // Stricter than Tag, which accepts a null context and numbers every face.
    if (body == nullptr || context == nullptr) return false;
    return TQxRunSlot<&TQxTagBldrForeign::Tag>(builder, body, context);
}
