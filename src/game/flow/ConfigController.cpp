/*
 * Reads and replaces the configuration held by the current GameRun; the component itself keeps
 * only the resource name. Load installs a configuration only after both reading and parsing
 * succeed.
 */
#include "game/flow/ConfigController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/GameRun.h"

const GameConfig& ConfigController::Config() { return GameRun::Current().config; }
bool ConfigController::loaded() { return GameRun::Current().configLoaded; }
const std::string& ConfigController::loadError() { return GameRun::Current().configError; }

void ConfigController::Install(const GameConfig& config) {
    GameRun& run = GameRun::Current();
    run.config = config;
    run.configLoaded = true;
    run.configError.clear();
}

bool ConfigController::Load(const std::string& name) {
    std::string error;
    const auto text = engine::Engine::Current().resources().LoadText(name, &error);
    if (text) {
        if (auto config = GameConfig::Parse(*text, error)) {
            Install(*config);
            return true;
        }
    }
    // `error` comes from whichever step failed, reading or parsing. The configuration in place is
    // left alone, so after an earlier good load its values stay in use.
    GameRun& run = GameRun::Current();
    run.configLoaded = false;
    run.configError = name + ": " + error;
    engine::Log::Error("Cannot load the game configuration " + run.configError);
    return false;
}

void ConfigController::Awake() { Load(resourceName); }
