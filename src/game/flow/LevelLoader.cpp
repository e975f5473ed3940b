#include "game/flow/LevelLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Utf8.h"
#include "game/flow/CUtils.h"

namespace {

// The letters of a record's text as the wheel and the board show them:
// code points, upper-cased.
std::u32string Letters(std::string_view text) { return engine::utf8::Decode(engine::utf8::ToUpper(text)); }

}  // namespace

namespace Tallowin {

// A record that can be played to its end: some letters on the wheel, at
// least one answer, and every answer spelled by the wheel's letters, each
// letter used at most as often as the wheel holds it.
bool Utils::CheckPlayable(const GameLevel& level, std::string& error) {
    const auto wheel = Letters(engine::utf8::Trim(level.word));
    if (wheel.empty()) {
        error = "the wheel has no letters (field \"word\" is empty)";
        return false;
    }
    const auto answers = CUtils::BuildListFromString<std::string>(level.answers, '|');
    if (answers.empty()) {
        error = "the answer list is empty";
        return false;
    }
    std::map<char32_t, int> available;
    for (char32_t cp : wheel) ++available[cp];
    for (const auto& answer : answers) {
        std::map<char32_t, int> needed;
        for (char32_t cp : Letters(answer)) ++needed[cp];
        const bool spellable = std::all_of(needed.begin(), needed.end(), [&](const auto& n) {
            const auto it = available.find(n.first);
            return it != available.end() && it->second >= n.second;
        });
        if (!spellable) {
            error = "the answer \"" + answer + "\" cannot be spelled with the wheel letters \"" +
                    std::string(engine::utf8::Trim(level.word)) + "\"";
            return false;
        }
    }
    return true;
}

std::string Utils::ResourceName(int32_t level) { return "levels/Level_" + std::to_string(level) + ".json"; }

std::optional<GameLevel> Utils::Parse(const std::string& json, std::string& error) {
    try {
        const auto root = nlohmann::json::parse(json);
        if (!root.is_object()) {
            error = "the top level is not an object";
            return std::nullopt;
        }
        GameLevel level;
        for (auto [key, field] : {std::pair{"word", &level.word}, std::pair{"answers", &level.answers},
                                  std::pair{"validWords", &level.validWords}}) {
            auto it = root.find(key);
            if (it == root.end() || !it->is_string()) {
                error = std::string("field \"") + key + "\" is missing or not text";
                return std::nullopt;
            }
            *field = it->get<std::string>();
        }
        if (!CheckPlayable(level, error)) return std::nullopt;
        return level;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace Tallowin
