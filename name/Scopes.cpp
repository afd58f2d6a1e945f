/*
 * Holds the process-wide naming state and the scope objects that set something up when built and
 * undo it when destroyed. The preview flag is one plain variable without a count or lock.
 */
#include "name/Scopes.h"

#include "name/TagUtil.h"
#include "platform/sibling/VersionController.h"

namespace {
bool g_preview = false;
} // namespace

KRVTQxNamingVersionSingleton& KRVTQxNamingVersionSingleton::GetInstance() {
    static KRVTQxNamingVersionSingleton instance;
    return instance;
}

KRVTQxAttribVersionController::KRVTQxAttribVersionController()
    : m_controller(std::make_unique<KRV_HV_VersionController>()) {}

// Defined here because the header only declares the controller's class, and unique_ptr needs the
// complete type to delete it.
KRVTQxAttribVersionController::~KRVTQxAttribVersionController() = default;

void KRVTQxAttribVersionController::SaveVersion() {
    if (m_controller) {
        m_controller->SaveVersion();
    }
}

void KRVTQxAttribVersionController::RestoreVersion() {
    if (m_controller) {
        m_controller->RestoreVersion();
    }
}

int KRVTQxAttribVersionController::GetVersion() const {
    return m_controller ? m_controller->GetVersion() : 0;
}

KRVTQxSetActivePartition::KRVTQxSetActivePartition(ENTITY* entity) {
    // Without a service the token stays null, which tells the destructor there is nothing to
    // restore.
    if (TagCallbacksBase* const service = TagUtil::get_tag_callbacks()) {
        m_token = service->ActivateEntityPartition(entity);
    }
}

KRVTQxSetActivePartition::~KRVTQxSetActivePartition() {
    // Looks the service up again, so the token goes to whichever one is installed when the scope
    // ends.
    TagCallbacksBase* const service = TagUtil::get_tag_callbacks();
    if (m_token != nullptr && service != nullptr) {
        service->RestoreActivePartition(m_token);
        m_token = nullptr;
    }
}

KRVTQxPreviewCompute::KRVTQxPreviewCompute() {
    g_preview = true;
}

KRVTQxPreviewCompute::~KRVTQxPreviewCompute() {
    g_preview = false;
}

bool KRVTQxPreviewCompute::PreviewCompute() {
    return g_preview;
}
