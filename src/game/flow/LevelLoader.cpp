#include "game/flow/LevelLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/CUtils.h"

namespace {

// The code points of UTF-8 text (the JSON reader has already refused
// malformed UTF-8), with ASCII letters upper-cased: the wheel and the board
// both show letters in upper case.
std::vector<char32_t> Letters(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
        out.push_back(cp);
        i += length;
    }
    return out;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// A record that can be played to its end: some letters on the wheel, at
// least one answer, and every answer spelled by the wheel's letters, each
// letter used at most as often as the wheel holds it.
bool CheckPlayable(const GameLevel& level, std::string& error) {
    const auto wheel = Letters(TrimBlanks(level.word));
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
                    std::string(TrimBlanks(level.word)) + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

namespace Tallowin {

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

std::optional<GameLevel> Utils::Load(int32_t level) {
    const std::string name = ResourceName(level);
    const auto text = engine::Engine::Current().resources().LoadText(name);
    std::string error = "the file is missing or unreadable";
    if (text)
        if (auto record = Parse(*text, error)) return record;
    engine::Log::Error("Cannot load level record " + name + ": " + error);
    return std::nullopt;
}

}  // namespace Tallowin
