#include "presentation/ScreenFitHooks.h"

#include "engine/Engine.h"
#include "presentation/CCamera.h"

CCamera* ScreenSizeSubscription::Camera() const {
    if (!cameraId_ || !engine::Engine::Exists()) return nullptr;
    auto* c = dynamic_cast<CCamera*>(engine::Engine::Current().ComponentById(cameraId_));
    return c && !c->destroyed() ? c : nullptr;
}

void ScreenSizeSubscription::Follow(std::function<void()> callback) {
    UICamera* current = UICamera::instance;
    if (current && handle_ && current->id() == cameraId_) return;
    Cancel();
    if (!current) return;
    cameraId_ = current->id();
    handle_ = current->onScreenSizeChanged.Add(std::move(callback));
}

void ScreenSizeSubscription::Cancel() {
    if (CCamera* c = Camera()) c->onScreenSizeChanged.Remove(handle_);
    cameraId_ = 0;
    handle_ = 0;
}

void SceneLoadedHook::Set(std::function<void()> callback) {
    Cancel();
    handle_ = engine::Engine::Current().AddSceneLoadedListener([callback = std::move(callback)](int) { callback(); });
}

void SceneLoadedHook::Cancel() {
    if (handle_ && engine::Engine::Exists()) engine::Engine::Current().RemoveSceneLoadedListener(handle_);
    handle_ = 0;
}
