/*
 * Queues a layout with the scene manager; _queued prevents a second entry and tells the destructor
 * whether there is one to withdraw.
 */
#include "engine/LayoutController.h"

#include "engine/SceneManager.h"

namespace flasko {

LayoutController::~LayoutController() {
    if (_queued) SceneManager::Instance().ForgetLayout(this);
}

void LayoutController::MarkLayoutDirty() {
    if (_queued) return;
    _queued = true;
    SceneManager::Instance().QueueLayout(this);
}

void LayoutController::Rebuild() {
    if (!IsActiveAndEnabled()) return;
    RebuildLayout();
    MarkChanged();
}

}  // namespace flasko
