// One run of the game: it owns the game's state that is not stored
// (GameState), the configuration in use and the stand-ins for outside
// services that the run talks to in place of the built-in ones. A new run
// starts afresh: an empty store in memory, the store wrapper's defaults, the
// built-in configuration and services. The program makes one for its whole
// run, and every test one of its own (tests/FreshRunPerTest.cpp), so no test
// sees what another left. Runs nest: the newest is current, and when it ends
// the one before it is current again. A run outlives the engine that plays
// in it (its components reach the run's state to the end).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Signal.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameState.h"
#include "game/flow/TutorialSteps.h"

namespace platform {
class AdNetwork;
class AnalyticsClient;
class HouseAdNetwork;
class PushClient;
}  // namespace platform

class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The run in progress. Outside any run (a tool that plays no game) a
    // run made on first use stands in.
    static GameRun& Current();

    GameState state;

    // The configuration (ConfigController): the built-in defaults until one
    // is loaded or installed.
    GameConfig config;
    bool configLoaded = false;
    std::string configError;

    // Stand-ins installed for outside services (by tests); none: the
    // built-in ones.
    platform::AnalyticsClient* analytics = nullptr;
    platform::AdNetwork* adNetwork = nullptr;
    platform::PushClient* pushClient = nullptr;
    // The built-in ad network of this run, made when first used.
    platform::HouseAdNetwork& HouseAds();

    // The steps the tutorial follows (TutorialSteps).
    engine::Signal<TutorialStep> tutorialSteps;

private:
    explicit GameRun(bool fresh);
    GameRun* previous_;
    std::optional<double> clockBefore_;  // the wall clock's override when the run began
    std::unique_ptr<platform::HouseAdNetwork> houseAds_;
};
