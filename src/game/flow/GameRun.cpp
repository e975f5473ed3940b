#include "game/flow/GameRun.h"

#include <optional>

#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "game/flow/CPrefStore.h"
#include "platform/HouseAdNetwork.h"

namespace {
GameRun* gCurrent = nullptr;
}

GameRun::GameRun() : GameRun(true) {}

GameRun::GameRun(bool fresh) : previous_(gCurrent), clockBefore_(engine::WallClock::Override()) {
    gCurrent = this;
    if (!fresh) return;
    engine::Preferences().ResetInMemory();
    CPrefStore::RestoreDefaults();
}

GameRun::~GameRun() {
    gCurrent = previous_;
    // A clock a test set during the run stops with it.
    engine::WallClock::SetOverride(clockBefore_);
}

GameRun& GameRun::Current() {
    if (gCurrent) return *gCurrent;
    // Made on first use, without touching the store a tool may have open.
    static GameRun outside(false);
    return outside;
}

platform::HouseAdNetwork& GameRun::HouseAds() {
    if (!houseAds_) houseAds_ = std::make_unique<platform::HouseAdNetwork>();
    return *houseAds_;
}
