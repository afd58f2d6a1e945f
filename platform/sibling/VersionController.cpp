/*
 * Keeps the attribute-format version in one process-wide value shared by all controllers.
 */
#include "platform/sibling/VersionController.h"

#include "platform/kernel/KernelError.h"
#include "platform/kernel/SaveStream.h"

namespace {
// Starts as the current version, which GetVersion answers until something is restored.
int g_restoredVersion = KRV_HV_VersionController::c_currentVersion;
} // namespace

void KRV_HV_VersionController::SaveVersion() { write_int(c_currentVersion); }

void KRV_HV_VersionController::RestoreVersion() {
    const int version = read_int();
    if (version < 0) sys_error(KRV_ERR_STREAM_BAD_VALUE, "negative attribute-format version");
    g_restoredVersion = version;
}

int KRV_HV_VersionController::GetVersion() const {
    // A save ignores the restored version, because it writes the current format.
    return KRV::current_save_stream() != nullptr ? c_currentVersion : g_restoredVersion;
}
