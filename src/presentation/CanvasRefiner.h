// Sizes its own rectangle to the UI camera's visible area (full screen) or
// to its fitted design area, and keeps it so after every change of screen
// size and every scene load.
#pragma once
#include "engine/Object.h"
#include "presentation/ScreenFitHooks.h"

class CanvasRefiner : public engine::Component {
public:
    bool isFullScreen = false;
    // Layout units at the bottom of the fitted design area left to
    // something else (a banner): the rectangle ends above them.
    float bottomInset = 0;
    engine::Transform* tr = nullptr;

    void OnScreenSizeChanged();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RefreshAndFollow();
    ScreenSizeSubscription subscription_;
    engine::Connection sceneLoaded_;
};
