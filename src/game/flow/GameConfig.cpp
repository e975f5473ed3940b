#include "game/flow/GameConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

struct FieldError {
    std::string message;
};

// Reads an optional field; a value of the wrong type names the field.
template <class T>
void Read(const nlohmann::json& obj, const char* key, T& field) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw FieldError{std::string("field \"") + key + "\" has the wrong type (" + it->type_name() + ")"};
    }
}

// Reads an optional whole-number field that must lie within [min, max]. A
// fraction, a number beyond the range (1e20, 4294967299) or another type
// is refused with the field's name.
void ReadInt(const nlohmann::json& obj, const char* key, int32_t& field, int64_t min, int64_t max) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number())
        throw FieldError{std::string("field \"") + key + "\" has the wrong type (" + it->type_name() + ")"};
    bool ok = false;
    int64_t value = 0;
    if (it->is_number_unsigned()) {
        const uint64_t u = it->get<uint64_t>();
        ok = u <= static_cast<uint64_t>(max);
        value = ok ? static_cast<int64_t>(u) : 0;
    } else if (it->is_number_integer()) {
        value = it->get<int64_t>();
        ok = true;
    } else {
        // A float is accepted only when it is a whole number inside the range
        // (3.0 reads as 3); the comparison happens before any conversion.
        const double d = it->get<double>();
        ok = std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(min) && d <= static_cast<double>(max);
        value = ok ? static_cast<int64_t>(d) : 0;
    }
    if (!ok || value < min || value > max)
        throw FieldError{std::string("field \"") + key + "\" must be a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max) + " (found " + it->dump() + ")"};
    field = static_cast<int32_t>(value);
}

// Limits of the numeric settings: wide enough for any sensible game, narrow
// enough that no price, reward or product of them (the extra-words claim
// pays extraWordAward x extraWordTarget) leaves the int32 range.
constexpr int64_t kMaxCoins = 1'000'000;
constexpr int64_t kMaxPeriodSeconds = 7 * 24 * 3600;
constexpr int64_t kMaxExtraWordTarget = 1000;
static_assert(kMaxCoins * kMaxExtraWordTarget <= INT32_MAX);
constexpr int64_t kMaxFetchSeconds = 300;

// A JSON syntax error by place and kind. The parser's own message quotes
// the text it last read, which may be anything in the file; that part is
// left out.
std::string SyntaxError(const nlohmann::json::parse_error& e, const std::string& json) {
    const size_t at = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, json.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (json[i] == '\n') ++line, column = 1;
        else ++column;
    }
    std::string kind = e.what();
    if (const size_t cut = kind.find("; last read"); cut != std::string::npos) kind.resize(cut);
    if (const size_t place = kind.find(": "); place != std::string::npos) kind.erase(0, place + 2);
    return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + " (" + kind + ")";
}

}  // namespace

std::optional<GameConfig> GameConfig::Parse(const std::string& json, std::string& error) {
    GameConfig config;
    try {
        const auto root = nlohmann::json::parse(json);
        if (!root.is_object()) {
            error = "the top level is not an object";
            return std::nullopt;
        }
        if (auto it = root.find("admob"); it != root.end()) {
            Admob& a = config.admob;
            Read(*it, "androidBanner", a.androidBanner);
            Read(*it, "iosBanner", a.iosBanner);
            Read(*it, "androidInterstitial", a.androidInterstitial);
            Read(*it, "iosInterstitial", a.iosInterstitial);
            Read(*it, "androidRewarded", a.androidRewarded);
            Read(*it, "iosRewarded", a.iosRewarded);
            Read(*it, "appID", a.appID);
            Read(*it, "isTestAdsEnabled", a.isTestAdsEnabled);
            ReadInt(*it, "loadDelayMs", a.loadDelayMs, 0, 60'000);
            ReadInt(*it, "fillRate", a.fillRate, 0, 100);
            ReadInt(*it, "interstitialSeconds", a.interstitialSeconds, 1, 60);
            ReadInt(*it, "rewardedSeconds", a.rewardedSeconds, 1, 120);
        }
        ReadInt(root, "adPeriod", config.adPeriod, 0, kMaxPeriodSeconds);
        ReadInt(root, "rewardedVideoPeriod", config.rewardedVideoPeriod, 0, kMaxPeriodSeconds);
        ReadInt(root, "rewardedVideoAmount", config.rewardedVideoAmount, 0, kMaxCoins);
        Read(root, "androidPackageID", config.androidPackageID);
        Read(root, "iosAppID", config.iosAppID);
        Read(root, "macAppID", config.macAppID);
        Read(root, "facebookPageID", config.facebookPageID);
        Read(root, "storeAddress", config.storeAddress);
        Read(root, "moreGamesAddress", config.moreGamesAddress);
        Read(root, "communityPageLink", config.communityPageLink);
        ReadInt(root, "hintCost", config.hintCost, 0, kMaxCoins);
        ReadInt(root, "pickBoxCost", config.pickBoxCost, 0, kMaxCoins);
        ReadInt(root, "extraWordTarget", config.extraWordTarget, 1, kMaxExtraWordTarget);
        ReadInt(root, "extraWordAward", config.extraWordAward, 0, kMaxCoins);
        ReadInt(root, "dailyReward", config.dailyReward, 0, kMaxCoins);
        ReadInt(root, "dailyStreakReward", config.dailyStreakReward, 0, kMaxCoins);
        Read(root, "isRightToLeftLanguage", config.isRightToLeftLanguage);
        Read(root, "remoteConfigUrl", config.remoteConfigUrl);
        ReadInt(root, "remoteConfigTimeout", config.remoteConfigTimeout, 1, kMaxFetchSeconds);
    } catch (const FieldError& e) {
        error = e.message;
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& e) {
        error = SyntaxError(e, json);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = "cannot be read (error " + std::to_string(e.id) + ")";
        return std::nullopt;
    }
    return config;
}
