// The first scene's controller: sets the frame rate and quits on the back key.
#pragma once
#include "game/flow/BaseController.h"

class FirstSceneController : public BaseController, public engine::SceneInstance<FirstSceneController> {
protected:
    void Awake() override;
    void Update() override;
};
