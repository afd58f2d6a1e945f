#include "testkit/ModelNames.h"

#include "attributes/NameTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"
#include "platform/kernel/Queries.h"

namespace {

void CollectNames(const ENTITY* owner, std::vector<TQxRecordingHost::Entry>& names) {
    for (ATTRIB* a = owner->attrib(); a != nullptr; a = a->next()) {
        if (TQxNameTagAttrib::is_this(a) && a->identity(5) != -1) {
            auto* tag = static_cast<TQxNameTagAttrib*>(a);
            if (!tag->GetFeatureIdentifier().empty()) {
                KRVTQxQuickLookupIndex key;
                tag->GetQuickLookupIndex(key);
                names.emplace_back(key, tag);
                // A sweep name stands under each of its extra profile numbers too.
                if (TQxSweepGenTagAttrib::is_this(tag))
                    for (std::uint32_t n : static_cast<TQxSweepGenTagAttrib*>(tag)->GetExtraProfileNumbers())
                        names.emplace_back(static_cast<TQxSweepGenTagAttrib*>(tag)->ExtraKey(n), tag);
            }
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
