// A change of scene under the screen's fade cover, which the game's code
// asks for and the screen fader (in the screens above the game) provides.
#pragma once
#include "game/flow/Provided.h"

class SceneFader : public Provided<SceneFader> {
public:
    virtual void GotoScene(int sceneIndex) = 0;

protected:
    virtual ~SceneFader() = default;
};
