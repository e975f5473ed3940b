// Utils::Load: a level record read from the engine's resource store. Kept
// apart from the record parsing, which needs no engine (and is fuzzed alone).
#include "game/flow/LevelLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/Const.h"
#include "game/flow/LaterLevels.h"

namespace Tallowin {

std::optional<GameLevel> Utils::Load(int32_t level) {
    if (level >= Const::TOTAL_LEVEL) return LaterLevels::Load(level);
    const std::string name = ResourceName(level);
    std::string error;
    const auto text = engine::Engine::Current().resources().LoadText(name, &error);
    if (text)
        if (auto record = Parse(*text, error)) return record;
    engine::Log::Error("Cannot load level record " + name + ": " + error);
    return std::nullopt;
}

}  // namespace Tallowin
