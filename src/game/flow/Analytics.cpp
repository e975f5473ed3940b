/*
 * Turns moments in the game into analytics events, which all pass through LogEvent to the client
 * of the current run or, when none is installed, to the local writer. Counted events keep their
 * running total in the preferences, so the number goes on from the stored one.
 */
#include "game/flow/Analytics.h"

#include <limits>

#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "game/flow/GameRun.h"
#include "game/flow/Prefs.h"


platform::JsonlAnalytics& Analytics::LocalWriter() {
    static platform::JsonlAnalytics writer;
    return writer;
}

platform::AnalyticsClient& Analytics::Client() {
    // Asked again for each event, so Install takes effect from the next one; the installed client
    // must stay alive while it is set.
    platform::AnalyticsClient* installed = GameRun::Current().analytics;
    return installed ? *installed : LocalWriter();
}
void Analytics::Install(platform::AnalyticsClient* client) { GameRun::Current().analytics = client; }

void Analytics::LogEvent(std::string_view event, std::string_view parameter, int32_t value) {
    Client().LogEvent(event, parameter, value);
}

int32_t Analytics::LogCountedEvent(std::string_view counterKey, std::string_view event,
                                   std::string_view parameter) {
    engine::PreferenceStore& store = engine::Preferences();
    // A counter at the top of its range stays there rather than wrap.
    const int32_t before = store.GetInt(counterKey, 0);
    store.SetInt(counterKey, before == std::numeric_limits<int32_t>::max() ? before : before + 1);
    // Read back so that the event reports what the store now holds: a missing counter gives 0, is
    // stored as 1 and logs 1.
    const int32_t value = store.GetInt(counterKey, 0);
    LogEvent(event, parameter, value);
    return value;
}

void Analytics::EnableCollection() { Client().SetAnalyticsCollectionEnabled(true); }

void Analytics::LogGameLevel() { LogEvent("GameLevel", "LevelNo", engine::SaturatingAdd(Prefs::CurrentLevel(), 1)); }

void Analytics::LogCurrentLevel() { LogEvent("Current_Level", "User_Current_Level", Prefs::CurrentLevel()); }

void Analytics::LogRewardAds() {
    LogCountedEvent(kRewardAdsCounter, "Reward_Ads", "How_Many_Time_Watch_Reward_Ads");
}

void Analytics::LogGameSetting() {
    LogCountedEvent(kSettingCounter, "Game_Setting", "How_Many_Time_Enter_In_Game_Setting");
}

void Analytics::LogGameShop() { LogCountedEvent(kShopCounter, "Game_Shop", "How_Many_Time_Enter_In_Shop"); }
