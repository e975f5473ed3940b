// The persistent root object's component: the registered one survives every
// scene change; a second copy is a setup error and takes its object (a
// second root of process-wide services) away again.
#pragma once
#include "engine/Object.h"

class GameMaster : public engine::Component, public engine::SceneInstance<GameMaster> {
protected:
    void Awake() override;
};
