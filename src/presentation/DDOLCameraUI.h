// Keeps a user-interface layer that survives scene changes bound to the
// current scene's main camera.
#pragma once
#include <cstdint>

#include "engine/Object.h"
#include "engine/Render.h"
#include "presentation/ScreenFitHooks.h"

class DDOLCameraUI : public engine::Component {
public:
    // The layer on this object now draws through the scene's main camera.
    void SetCamera();
    // The camera the layer draws through, or nullptr.
    engine::Camera* camera() const;

protected:
    void Awake() override;
    void Start() override { SetCamera(); }
    void OnDestroy() override { sceneLoaded_.Disconnect(); }

private:
    uint64_t cameraId_ = 0;
    engine::Connection sceneLoaded_;
};
