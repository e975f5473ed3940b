// The home screen's controller: its buttons call OnClick with an index.
#pragma once
#include "engine/UI.h"
#include "game/scene/BaseController.h"

class HomeController : public BaseController, public engine::SceneInstance<HomeController> {
public:
    static constexpr int PLAY = 0;
    static constexpr int FACEBOOK = 2;

    // Shown under the play button once every level is solved.
    engine::GameObject* allSolvedText = nullptr;
    engine::Text* levelText = nullptr;  // the level the play button leads to

    void OnClick(int index);

protected:
    void Start() override;
};
