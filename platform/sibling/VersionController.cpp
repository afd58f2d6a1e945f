#include "platform/sibling/VersionController.h"

#include "platform/kernel/SaveStream.h"

namespace {
int g_restoredVersion = KRV_HV_VersionController::c_currentVersion;
} // namespace

void KRV_HV_VersionController::SaveVersion() { write_int(c_currentVersion); }

void KRV_HV_VersionController::RestoreVersion() { g_restoredVersion = read_int(); }

int KRV_HV_VersionController::GetVersion() const {
    return KRV::current_save_stream() != nullptr ? c_currentVersion : g_restoredVersion;
}
