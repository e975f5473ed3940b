#include "game/scene/BaseController.h"

#include "engine/Math.h"

#include "game/flow/CPrefStore.h"
#include "game/scene/GameMaster.h"
#include "game/flow/JobWorker.h"
#include "game/rewards/UnlandedCoins.h"

void BaseController::Awake() {
    if (!GameMaster::instance && gameMaster) engine::Engine::Current().Instantiate(gameMaster, nullptr, "GameMaster");
    numofEnterScene = engine::SaturatingAdd(CPrefStore::GetInt(EnterSceneKey(sceneName)), 1);
    CPrefStore::SetInt(EnterSceneKey(sceneName), numofEnterScene);
}

void BaseController::Start() {
    // Coins of an extra-words claim that a stop kept from landing are paid
    // as the next scene opens, whichever it is, so every balance shown
    // counts them.
    UnlandedCoins::Pay();
    CPrefStore::Save();
    if (JobWorker::instance) JobWorker::instance->onEnterScene.Emit(sceneName);
}
