// The level-complete screen of the game scene (not a dialog): titled with
// the level just solved and showing its background, it unlocks the next
// level when it first shows; Next moves on, to the map after the last level.
// While it is up the letter wheel takes no drags. A dialog over it (the
// reward of every fifth level) brings its own shade and ribbon, so the
// screen's card and shade step aside until it closes.
#pragma once
#include "engine/UI.h"

class NewWinScreen : public engine::Component, public engine::SceneInstance<NewWinScreen> {
public:
    engine::Text* title = nullptr;
    engine::Image* BackgroundImg = nullptr;
    std::string Img;
    // Shown only when the configuration names a store page to rate on.
    engine::GameObject* rateButton = nullptr;
    engine::GameObject* card = nullptr;
    engine::GameObject* shade = nullptr;

    void Next();
    void RateClick();

    // Whether a level-complete screen is up in this scene.
    static bool IsUp() { return instance && instance->gameObject().activeInHierarchy(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool shown_ = false;
};
