// The first scene's frame-rate setting and back key: with no dialog open,
// the back key asks whether to quit (or quits where no question can be
// shown).
#pragma once
#include "engine/Object.h"

class FirstSceneController : public engine::Component, public engine::SceneInstance<FirstSceneController> {
protected:
    void Awake() override;
    void Update() override;
};
