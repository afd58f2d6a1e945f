/*
 * Leaves the attribute-format version to KRVTQxAttribVersionController, so the master level stores
 * no version of its own.
 */
#include "attributes/MasterVornAttrib.h"

#include "name/Scopes.h"

int TQxCurrentAttribVersion() { return KRVTQxAttribVersionController().GetVersion(); }

void TQxMasterFields::save_fields() const { KRVTQxAttribVersionController().SaveVersion(); }

void TQxMasterFields::restore_fields(int /*version*/) { KRVTQxAttribVersionController().RestoreVersion(); }
