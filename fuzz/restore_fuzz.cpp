// Restores arbitrary bytes as a model. A failed restore must free everything it made; a
// successful one must give a model whose top-level entities free everything when lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "platform/kernel/EntityList.h"
#include "platform/kernel/Restore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::int64_t live = KRV::KRV_heap::live_blocks();
    ENTITY_LIST list;
    const outcome o = api_restore_entity_list(data, size, list);
    if (o.ok()) {
        // Decide the roots first: losing one may free others that the list also names.
        std::vector<ENTITY*> roots;
        for (int i = 0; i < list.count(); ++i) {
            ENTITY* e = list[i];
            if (e->owner() == nullptr && !(e->is_use_counted() && e->use_count() > 0)) roots.push_back(e);
        }
        std::vector<unsigned char> again;
        (void)api_save_entity_list(list, again);
        for (ENTITY* e : roots) e->lose();
    }
    if (KRV::KRV_heap::live_blocks() != live) {
        std::fprintf(stderr, "kernel blocks leaked: %lld\n", static_cast<long long>(KRV::KRV_heap::live_blocks() - live));
        std::abort();
    }
    return 0;
}
