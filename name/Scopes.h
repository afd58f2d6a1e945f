#pragma once

#include <cstdint>
#include <deque>
#include <memory>

class ENTITY;
class KRV_HV_VersionController;

// The process-wide stack of naming versions: which naming rules apply. The application
// pushes the version of the feature it computes and pops it afterwards.
class KRVTQxNamingVersionSingleton {
public:
    static constexpr std::uint32_t c_defaultVersion = 180;

    // Made on the first call, destroyed at process exit.
    static KRVTQxNamingVersionSingleton& GetInstance();

    KRVTQxNamingVersionSingleton(const KRVTQxNamingVersionSingleton&) = default;
    KRVTQxNamingVersionSingleton& operator=(const KRVTQxNamingVersionSingleton&) = default;

    void Push(std::uint32_t version) { m_versions.push_back(version); }
    // Does nothing on an empty stack.
    void Pop() {
        if (!m_versions.empty()) {
            m_versions.pop_back();
        }
    }
    // The top, or 180 when the stack is empty.
    std::uint32_t GetNamingVersion() const {
        return m_versions.empty() ? c_defaultVersion : m_versions.back();
    }

private:
    KRVTQxNamingVersionSingleton() = default;

    std::deque<std::uint32_t> m_versions;
};

// One per save or restore of an attribute record: the attribute-format version, through
// the sibling module's controller. Every level of a record sees the version its master
// level restored.
class KRVTQxAttribVersionController {
public:
    KRVTQxAttribVersionController();
    virtual ~KRVTQxAttribVersionController();
    KRVTQxAttribVersionController(const KRVTQxAttribVersionController&) = delete;
    KRVTQxAttribVersionController& operator=(const KRVTQxAttribVersionController&) = delete;

    // Writes the current version to the save stream.
    void SaveVersion();
    // Reads the stored version from the restore stream.
    void RestoreVersion();
    // The version last restored (the current one while saving); 0 without a controller.
    int GetVersion() const;

private:
    std::unique_ptr<KRV_HV_VersionController> m_controller;
};

// Makes the partition of the entity's model the active one for the scope's lifetime,
// through the installed service. Does nothing at either end when no service was
// installed at its start.
class KRVTQxSetActivePartition {
public:
    explicit KRVTQxSetActivePartition(ENTITY* entity);
    virtual ~KRVTQxSetActivePartition();
    KRVTQxSetActivePartition(const KRVTQxSetActivePartition&) = delete;
    KRVTQxSetActivePartition& operator=(const KRVTQxSetActivePartition&) = delete;

private:
    void* m_token = nullptr;
};

// Marks that the application computes a preview. Scopes do not nest: the end of any
// scope clears the mark.
class KRVTQxPreviewCompute {
public:
    KRVTQxPreviewCompute();
    ~KRVTQxPreviewCompute();
    KRVTQxPreviewCompute(const KRVTQxPreviewCompute&) = delete;
    KRVTQxPreviewCompute& operator=(const KRVTQxPreviewCompute&) = delete;

    static bool PreviewCompute();
};
