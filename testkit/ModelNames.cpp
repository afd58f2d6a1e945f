#include "testkit/ModelNames.h"

#include "attributes/MatchedAttrib.h"
#include "attributes/NameTagAttrib.h"
#include "platform/kernel/Entity.h"

std::vector<TQxRecordingHost::Entry> TQxRegisteredNames(const std::vector<ENTITY*>& roots) {
    // Everything the roots reach (topology, geometry, attributes, nested attributes), each
    // once, as a save or copy would collect it.
    ENTITY_LIST all;
    for (ENTITY* root : roots)
        if (root != nullptr && !root->is_lost()) scan_add(all, root, SCAN_UNSPECIFIED);
    for (int i = 0; i < all.count(); ++i)
        if (all[i] != nullptr) all[i]->copy_scan(all, SCAN_UNSPECIFIED);

    std::vector<TQxRecordingHost::Entry> names;
    for (int i = 0; i < all.count(); ++i) {
        ENTITY* a = all[i];
        if (a == nullptr) continue;
        // Each attached feature name tag stands under each key it declares (its own, and
        // more for classes with several entries, such as the sweep tag's extra profiles);
        // the classes' own tests check those declarations.
        if (TQxNameTagAttrib::is_this(a) && a->identity(5) != -1 && a->owner() != nullptr) {
            auto* tag = static_cast<TQxNameTagAttrib*>(a);
            for (const KRVTQxQuickLookupIndex& key : tag->QuickLookupKeys()) names.emplace_back(key, tag);
        }
        // A matched mark stands under its identifier, attached or not, in a history or not.
        if (TQxMatchedAttrib::is_this(a)) {
            const KRVTQxFeatureIdentifier& id = static_cast<TQxMatchedAttrib*>(a)->GetFeatureIdentifier();
            if (!id.empty()) names.emplace_back(KRVTQxQuickLookupIndex(id, -1), a);
        }
    }
    return names;
}

std::string TQxTableMismatch(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots) {
    return host.TableDifference(TQxRegisteredNames(roots));
}
