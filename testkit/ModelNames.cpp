#include "testkit/ModelNames.h"

#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "platform/kernel/Queries.h"

namespace {

void CollectNames(const ENTITY* owner, std::vector<TQxRecordingHost::Entry>& names) {
    for (ATTRIB* a = owner->attrib(); a != nullptr; a = a->next()) {
        // Each feature name tag stands under each key it declares (its own, and more for
        // classes with several entries, such as the sweep tag's extra profiles); the
        // classes' own tests check those declarations.
        if (TQxNameTagAttrib::is_this(a) && a->identity(5) != -1) {
            auto* tag = static_cast<TQxNameTagAttrib*>(a);
            for (const KRVTQxQuickLookupIndex& key : tag->QuickLookupKeys()) names.emplace_back(key, tag);
        }
        // A matched mark stands under its identifier whether or not it is in a history.
        if (TQxMatchedAttrib::is_this(a)) {
            const KRVTQxFeatureIdentifier& id = static_cast<TQxMatchedAttrib*>(a)->GetFeatureIdentifier();
            if (!id.empty()) names.emplace_back(KRVTQxQuickLookupIndex(id, -1), a);
        }
        CollectNames(a, names);
    }
}

} // namespace

std::vector<TQxRecordingHost::Entry> TQxRegisteredNames(const std::vector<ENTITY*>& roots) {
    std::vector<TQxRecordingHost::Entry> names;
    for (ENTITY* root : roots) {
        if (root == nullptr || root->is_lost()) continue;
        ENTITY_LIST all;
        api_get_faces(root, all);
        api_get_edges(root, all);
        api_get_vertices(root, all);
        all.init();
        while (ENTITY* e = all.next()) CollectNames(e, names);
    }
    return names;
}

std::string TQxTableMismatch(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots) {
    return host.TableDifference(TQxRegisteredNames(roots));
}
