// The level-complete screen of the game scene: titled with the level just
// solved, it unlocks the next level when it first shows; Next moves on.
#pragma once
#include "engine/UI.h"

class NewWinScreen : public engine::Component {
public:
    engine::Text* title = nullptr;
    engine::Image* BackgroundImg = nullptr;
    std::string Img;

    void Next();

protected:
    void OnEnable() override;

private:
    bool shown_ = false;
};
