#pragma once

// The attribute-format version: written once per attribute record by the master level of
// the library's attributes and read back before the fields.
//
// GetVersion answers, during a save, the current version, and otherwise the version most
// recently restored by any controller in the process, so every level of one record sees
// what its master level read.
class KRV_HV_VersionController {
public:
    static constexpr int c_currentVersion = 38;

    KRV_HV_VersionController() = default;
    virtual ~KRV_HV_VersionController() = default;

    // Writes the current version to the current save stream (one integer).
    void SaveVersion();
    // Reads the stored version from the current restore stream; a negative one is refused.
    void RestoreVersion();
    int GetVersion() const;
};
