/*
 * Stores the main camera's id instead of a pointer and looks it up on each request, so a camera
 * destroyed with its scene gives nullptr, not a dangling pointer.
 */
#include "presentation/DDOLCameraUI.h"

#include "engine/Engine.h"

void DDOLCameraUI::Awake() {
    sceneLoaded_ = engine::Engine::Current().sceneLoaded.Connect([this](int) {
        if (isActiveAndEnabled()) SetCamera();
    });
}

void DDOLCameraUI::SetCamera() {
    const engine::Camera* main = engine::Camera::main();
    cameraId_ = main ? main->id() : 0;
}

engine::Camera* DDOLCameraUI::camera() const {
    if (!cameraId_) return nullptr;
    auto* c = dynamic_cast<engine::Camera*>(engine::Engine::Current().ComponentById(cameraId_));
    return c && !c->destroyed() ? c : nullptr;
}
