// The game configuration of the run (GameRun). The component on the
// persistent root loads data/config.json when it is created; Config() is
// valid from then on (and falls back to the built-in defaults before).
#pragma once
#include <string>

#include "engine/Object.h"
#include "game/flow/GameConfig.h"

class ConfigController : public engine::Component {
public:
    std::string resourceName = "config.json";

    static const GameConfig& Config();
    // False when the last load failed; the reason is in loadError().
    static bool loaded();
    static const std::string& loadError();

    // Loads and installs a configuration from the resource store. Returns
    // false (keeping the defaults) on failure.
    static bool Load(const std::string& resourceName);
    static void Install(const GameConfig& config);

protected:
    void Awake() override;
};
