/*
 * Pairs one connection with the id of the camera it was made on, which lets Follow tell a current
 * subscription from one left on a replaced camera.
 */
#include "presentation/ScreenFitHooks.h"

#include "engine/Engine.h"
#include "presentation/CCamera.h"

void ScreenSizeSubscription::Follow(std::function<void()> callback) {
    UICamera* current = UICamera::instance;
    if (current && active() && current->id() == cameraId_) return;
    Cancel();
    if (!current) return;
    cameraId_ = current->id();
    connection_ = current->onScreenSizeChanged.Connect(std::move(callback));
}

void ScreenSizeSubscription::Cancel() {
    connection_.Disconnect();
    cameraId_ = 0;
}
