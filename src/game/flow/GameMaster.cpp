/*
 * The first copy to wake claims the static instance; a later copy's destructor leaves that claim
 * alone.
 */
#include "game/flow/GameMaster.h"

#include "engine/Engine.h"

GameMaster::~GameMaster() {
    if (instance == this) instance = nullptr;
}

void GameMaster::Awake() {
    if (instance && instance != this) {
        engine::Engine::Current().Destroy(gameObject());
        return;
    }
    instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}
