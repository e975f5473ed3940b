// Utils::Load: a level record read from the engine's resource store. Kept
// apart from the record parsing, which needs no engine (and is fuzzed alone).
#include "game/flow/LevelLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/Const.h"
#include "game/flow/LaterLevels.h"
#include "game/flow/LevelPack.h"

namespace {

// The level pack of the store (the page's data has one instead of the
// record files), read again when its text changes.
const LevelPack* Pack(const engine::ResourceStore& store, std::string& error) {
    static std::string text;
    static std::optional<LevelPack> pack;
    static std::string readError;
    auto now = store.LoadText(LevelPack::kName, &error);
    if (!now) return nullptr;
    if (*now != text || (!pack && readError.empty())) {
        text = *now;
        readError.clear();
        pack = LevelPack::Read(std::move(*now), readError);
    }
    if (!pack) error = std::string(LevelPack::kName) + " " + readError;
    return pack ? &*pack : nullptr;
}

}  // namespace

namespace Tallowin {

std::optional<GameLevel> Utils::Load(int32_t level) {
    if (level >= Const::TOTAL_LEVEL) return LaterLevels::Load(level);
    const std::string name = ResourceName(level);
    const engine::ResourceStore& store = engine::Engine::Current().resources();
    std::string error;
    if (!store.Exists(name) && store.Exists(LevelPack::kName)) {
        if (const LevelPack* pack = Pack(store, error))
            if (auto record = pack->Record(level, error)) return record;
        engine::Log::Error("Cannot load level record " + std::to_string(level) + " of " + std::string(LevelPack::kName) +
                           ": " + error);
        return std::nullopt;
    }
    const auto text = store.LoadText(name, &error);
    if (text)
        if (auto record = Parse(*text, error)) return record;
    engine::Log::Error("Cannot load level record " + name + ": " + error);
    return std::nullopt;
}

}  // namespace Tallowin
