#include "platform/kernel/HistoryLink.h"

namespace KRV_history {

void note_created(ENTITY*) {}
void note_change(ENTITY*) {}
bool note_lost(ENTITY*) { return false; }
void note_restored(ENTITY*, HISTORY_STREAM*) {}
void note_discarded(ENTITY*) {}

} // namespace KRV_history
