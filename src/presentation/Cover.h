// Sizes and shows the bars that hide what lies outside the design area:
// left and right when the screen is wider than the design, above and below
// when it is taller.
#pragma once
#include "engine/Object.h"
#include "presentation/ScreenFitHooks.h"

class Cover : public engine::Component {
public:
    // The bars: rectangles, shown or hidden here.
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    engine::GameObject* above = nullptr;
    engine::GameObject* below = nullptr;

    void UpdateCover();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateAndFollow();
    ScreenSizeSubscription subscription_;
    engine::Connection sceneLoaded_;
};
