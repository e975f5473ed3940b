// The game's analytics events. Each event carries exactly one integer
// parameter. The counted ones follow one pattern: read a plain integer
// preference (default 0), store it + 1, and log the event with the new
// value. Events go to the installed client (by default the local JSON-lines
// writer, which main() points at the data directory).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/AnalyticsClient.h"

class Analytics {
public:
    Analytics() = delete;

    // Counter keys (plain integer preferences).
    static constexpr const char* kSettingCounter = "Setting";
    static constexpr const char* kShopCounter = "Shop";
    static constexpr const char* kRewardAdsCounter = "Reward Ads";

    // A level button of the level map was pressed, before the game scene
    // loads: "GameLevel" with the stored current level + 1.
    static void LogGameLevel();
    // The level-complete screen is shown: "Current_Level" with the stored
    // current level (0-based).
    static void LogCurrentLevel();
    // A rewarded ad was watched to its end and pays: "Reward_Ads".
    static void LogRewardAds();
    // A how-to-play dialog was opened by type (also when the dialog
    // controller then discards it): "Game_Setting".
    static void LogGameSetting();
    // A shop dialog was opened by type (likewise): "Game_Shop".
    static void LogGameShop();

    static void LogEvent(std::string_view event, std::string_view parameter, int32_t value);
    // Raises the counter and logs the event with its new value, which it returns.
    static int32_t LogCountedEvent(std::string_view counterKey, std::string_view event, std::string_view parameter);
    static void EnableCollection();

    // The client events go to; Install(nullptr) restores the local writer.
    // What is installed lasts as long as the run (GameRun).
    static platform::AnalyticsClient& Client();
    static void Install(platform::AnalyticsClient* client);
    static platform::JsonlAnalytics& LocalWriter();
};
