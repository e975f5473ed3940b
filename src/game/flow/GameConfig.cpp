#include "game/flow/GameConfig.h"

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
        Read(root, "adPeriod", config.adPeriod);
        Read(root, "rewardedVideoPeriod", config.rewardedVideoPeriod);
        Read(root, "rewardedVideoAmount", config.rewardedVideoAmount);
        Read(root, "androidPackageID", config.androidPackageID);
        Read(root, "iosAppID", config.iosAppID);
        Read(root, "macAppID", config.macAppID);
        Read(root, "facebookPageID", config.facebookPageID);
        Read(root, "hintCost", config.hintCost);
        Read(root, "pickBoxCost", config.pickBoxCost);
        Read(root, "extraWordTarget", config.extraWordTarget);
        Read(root, "extraWordAward", config.extraWordAward);
        Read(root, "isRightToLeftLanguage", config.isRightToLeftLanguage);
        if (root.contains("prefSalt")) {
            int32_t prefSalt = 0;
            Read(root, "prefSalt", prefSalt);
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
    if (config.hintCost < 0 || config.pickBoxCost < 0 || config.extraWordTarget <= 0) {
        error = "prices must not be negative and extraWordTarget must be positive";
        return std::nullopt;
    }
    return config;
}
