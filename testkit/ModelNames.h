#pragma once

#include <vector>

#include "platform/kernel/EntityList.h"
#include "platform/kernel/KernelError.h"
#include "testkit/RecordingHost.h"

// What a topology query (api_get_faces, api_get_edges ...) lists for the entity, as T.
template <class T = ENTITY>
std::vector<T*> TQxListed(ENTITY* root, outcome (*get)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST list;
    get(root, list);
    std::vector<T*> out;
    list.init();
    while (ENTITY* e = list.next()) out.push_back(static_cast<T*>(e));
    return out;
}

// The names a model should have in the quick-lookup table: every attached feature name
// tag that the live roots reach (on topology, geometry or other attributes; on a detached
// attribute root too), under each of its current keys (none for an empty identifier),
// and every matched mark under its identifier.
std::vector<TQxRecordingHost::Entry> TQxRegisteredNames(const std::vector<ENTITY*>& roots);

// Empty when the host's table holds exactly the registered names of the live roots.
std::string TQxTableMismatch(const TQxRecordingHost& host, const std::vector<ENTITY*>& roots);
