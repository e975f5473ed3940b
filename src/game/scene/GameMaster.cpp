/*
 * Keeps the registered root across scene loads and destroys the object of another copy.
 */
#include "game/scene/GameMaster.h"

#include "engine/Engine.h"

void GameMaster::Awake() {
    if (!IsRegisteredInstance()) {
        engine::Engine::Current().Destroy(gameObject());
        return;
    }
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}
