// The game's settings, read from data/config.json: prices, reward amounts
// and periods, the extra-words target and award, the right-to-left switch and
// identifiers. The store's scrambling and encryption keys are not settings:
// a changed key would make every stored balance unreadable.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct Admob {
    std::string androidBanner, iosBanner;
    std::string androidInterstitial, iosInterstitial;
    std::string androidRewarded, iosRewarded;
    std::string appID;
    // Sample identifiers of the ad network in place of the ones above.
    bool isTestAdsEnabled = false;
    // The local house-ad network: milliseconds from a request to its ad,
    // the percent of requests that get one, and how long its cards run.
    int32_t loadDelayMs = 1500;
    int32_t fillRate = 100;
    int32_t interstitialSeconds = 5;
    int32_t rewardedSeconds = 10;
};

struct GameConfig {
    Admob admob;
    int32_t adPeriod = 120;
    int32_t rewardedVideoPeriod = 300;
    int32_t rewardedVideoAmount = 20;
    std::string androidPackageID;
    std::string iosAppID;
    std::string macAppID;
    std::string facebookPageID;
    // Addresses the game opens (http or https only; empty: none). The store
    // page is storeAddress followed by the package identifier; the community
    // page is communityPageLink followed by the page identifier.
    std::string storeAddress;
    std::string moreGamesAddress;
    std::string communityPageLink;
    int32_t hintCost = 3;
    int32_t pickBoxCost = 5;
    int32_t extraWordTarget = 5;
    int32_t extraWordAward = 2;
    // Coins for solving the daily level, once per day; every seventh day of
    // a streak pays dailyStreakReward instead.
    int32_t dailyReward = 15;
    int32_t dailyStreakReward = 50;
    bool isRightToLeftLanguage = false;
    // The remote configuration document (https; empty: not fetched) and the
    // most seconds its fetch may take (1 to 300).
    std::string remoteConfigUrl;
    int32_t remoteConfigTimeout = 20;

    // Parses the JSON text; on failure returns nothing and says why (by
    // field and place, never quoting the text). Missing fields keep their
    // defaults; fields of the wrong type, and numbers that are not whole or
    // lie outside their field's range, fail with a message naming the field;
    // unknown fields are ignored.
    static std::optional<GameConfig> Parse(const std::string& json, std::string& error);
};
