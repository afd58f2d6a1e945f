// Restores arbitrary bytes as a model, with the recording host installed: once into no
// history and once into a history of its own. A failed restore must free everything it
// made and leave the quick-lookup table as it was; a successful one into the history must
// give a model whose names are exactly what the table holds, and whose top-level entities
// free everything (and take every entry with them) when lost.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Restore.h"
#include "testkit/ModelNames.h"

namespace {

// Restores, checks the table, loses what came back, and checks the table is empty again.
void RestoreOnce(TQxRecordingHost& host, const std::uint8_t* data, std::size_t size, HISTORY_STREAM* into) {
    ENTITY_LIST list;
    const outcome o = api_restore_entity_list(data, size, list, into);
    if (!o.ok()) {
        if (!host.Table().empty()) TQxFuzzFail("a failed restore changed the quick-lookup table");
        return;
    }
    // Decide the roots first: losing one may free others that the list also names.
    std::vector<ENTITY*> roots;
    std::vector<ENTITY*> listed;
    for (int i = 0; i < list.count(); ++i) {
        ENTITY* e = list[i];
        listed.push_back(e);
        if (e->owner() == nullptr && !(e->is_use_counted() && e->use_count() > 0)) roots.push_back(e);
    }
    // Without a history only matched marks register, which the listing cannot tell
    // apart; into one, the table holds exactly the live names.
    if (into != nullptr) {
        const std::string mismatch = TQxTableMismatch(host, listed);
        if (!mismatch.empty()) TQxFuzzFail("the table differs from the restored names:", mismatch);
    }
    std::vector<unsigned char> again;
    (void)api_save_entity_list(list, again);
    for (ENTITY* e : roots) e->lose();
    if (!host.Table().empty()) TQxFuzzFail("losing the restored model left entries in the table");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TQxFuzzInstallHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TQxRecordingHost& host = TQxFuzzHost();
    const TQxFuzzHeap heap;
    RestoreOnce(host, data, size, nullptr);
    HISTORY_STREAM* stream = nullptr;
    if (!api_create_history(stream).ok()) TQxFuzzFail("no history stream");
    RestoreOnce(host, data, size, stream);
    // The history keeps what was lost for undo; deleting it frees that.
    api_delete_history(stream);
    host.ClearCalls();
    heap.ExpectBack();
    return 0;
}
