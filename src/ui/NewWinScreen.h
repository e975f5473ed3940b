// The level-complete screen of the game scene (not a dialog): titled with
// the level just solved and showing its background, it unlocks the next
// level when it first shows; Next moves on, to the map after the last level.
// While it is up the letter wheel takes no drags.
#pragma once
#include "engine/UI.h"

class NewWinScreen : public engine::Component, public engine::SceneInstance<NewWinScreen> {
public:
    engine::Text* title = nullptr;
    engine::Image* BackgroundImg = nullptr;
    std::string Img;
    // Shown only when the configuration names a store page to rate on.
    engine::GameObject* rateButton = nullptr;

    void Next();
    void RateClick();

    // Whether a level-complete screen is up in this scene.
    static bool IsUp() { return instance && instance->gameObject().activeInHierarchy(); }

protected:
    void OnEnable() override;

private:
    bool shown_ = false;
};
