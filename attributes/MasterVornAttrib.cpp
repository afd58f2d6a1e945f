#include "attributes/MasterVornAttrib.h"

#include "platform/sibling/VersionController.h"

int TQxCurrentAttribVersion() { return KRV_HV_VersionController().GetVersion(); }

void TQxMasterFields::save_fields() const { KRV_HV_VersionController().SaveVersion(); }

void TQxMasterFields::restore_fields(int /*version*/) { KRV_HV_VersionController().RestoreVersion(); }
