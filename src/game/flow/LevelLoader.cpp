#include "game/flow/LevelLoader.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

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
