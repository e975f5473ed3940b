#include "game/flow/ConfigController.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
GameConfig gConfig;
bool gLoaded = false;
std::string gError;
}  // namespace

const GameConfig& ConfigController::Config() { return gConfig; }
bool ConfigController::loaded() { return gLoaded; }
const std::string& ConfigController::loadError() { return gError; }

void ConfigController::Install(const GameConfig& config) {
    gConfig = config;
    gLoaded = true;
    gError.clear();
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
    gLoaded = false;
    gError = name + ": " + error;
    engine::Log::Error("Cannot load the game configuration " + gError);
    return false;
}

void ConfigController::Awake() { Load(resourceName); }
