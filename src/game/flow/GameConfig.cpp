#include "game/flow/GameConfig.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>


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
// is refused with the field's name; `echo` false keeps the value out of the
// message (salts).
void ReadInt(const nlohmann::json& obj, const char* key, int32_t& field, int64_t min, int64_t max, bool echo = true) {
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
                         " to " + std::to_string(max) + (echo ? " (found " + it->dump() + ")" : "")};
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

bool ParseHexSalt(const std::string& hex, std::array<uint8_t, 13>& out) {
    if (hex.size() != out.size() * 2) return false;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned value = 0;
        for (int k = 0; k < 2; ++k) {
            const char ch = hex[i * 2 + static_cast<size_t>(k)];
            const int digit = ch >= '0' && ch <= '9' ? ch - '0'
                              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (digit < 0) return false;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        out[i] = static_cast<uint8_t>(value);
    }
    return true;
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
        Read(root, "isRightToLeftLanguage", config.isRightToLeftLanguage);
        Read(root, "remoteConfigUrl", config.remoteConfigUrl);
        ReadInt(root, "remoteConfigTimeout", config.remoteConfigTimeout, 1, kMaxFetchSeconds);
        if (root.contains("prefSalt")) {
            int32_t prefSalt = 0;
            ReadInt(root, "prefSalt", prefSalt, INT32_MIN, INT32_MAX, /*echo=*/false);
            config.prefSalt = prefSalt;
        }
        if (auto it = root.find("encryptionSalt"); it != root.end()) {
            // Never echo the value itself.
            std::array<uint8_t, 13> salt{};
            if (!it->is_string() || !ParseHexSalt(it->get<std::string>(), salt)) {
                error = "encryptionSalt must be 26 hexadecimal digits";
                return std::nullopt;
            }
            config.encryptionSalt = salt;
        }
    } catch (const FieldError& e) {
        error = e.message;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return config;
}
