// The persistent root object's component: exactly one survives every scene
// change; a second copy destroys itself.
#pragma once
#include "engine/Object.h"

class GameMaster : public engine::Component {
public:
    ~GameMaster() override;
    static inline GameMaster* instance = nullptr;

protected:
    void Awake() override;
};
