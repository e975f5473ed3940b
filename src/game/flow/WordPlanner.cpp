/*
 * Loads the word table on first use and keeps the dictionary, and the planner built from it, in
 * one function-local static. Both getters go through the same load, so either may be called first.
 * A failed read is remembered until the store's root changes, unless the table is still
 * downloading.
 */
#include "game/flow/WordPlanner.h"

#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/words/WordTable.h"

namespace {

struct LoadedPlanner {
    std::filesystem::path root;
    bool tried = false;
    std::unique_ptr<words::Dictionary> dict;
    std::unique_ptr<words::LevelPlanner> planner;
};

LoadedPlanner& Current() {
    static LoadedPlanner loaded;
    const std::filesystem::path& root = engine::Engine::Current().resources().root();
    if (loaded.tried && loaded.root == root) return loaded;
    // Drops the old dictionary and planner and marks this root as tried before reading, so a
    // failure is not read and logged again on every call.
    loaded = LoadedPlanner{root, true, nullptr, nullptr};
    std::string error;
    const auto text = engine::Engine::Current().resources().LoadText(words::kWordTableName, &error);
    std::optional<words::Dictionary> dict;
    if (text) dict = words::ReadWordTable(*text, error);
    if (!dict) {
        // Read again at the next call while the page still downloads it.
        if (engine::Engine::Current().resources().StillLoading(words::kWordTableName)) loaded.tried = false;
        else engine::Log::Error("Cannot read the word table " + std::string(words::kWordTableName) + ": " + error);
        return loaded;
    }
    loaded.dict = std::make_unique<words::Dictionary>(std::move(*dict));
    // Built from the heap object, which outlives this call, and not from the local that was moved
    // from.
    loaded.planner = std::make_unique<words::LevelPlanner>(*loaded.dict, words::kLevelSeed);
    return loaded;
}

// {"CAT", "ACT"} becomes "CAT|ACT"; an empty list becomes an empty string.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        if (!out.empty()) out += '|';
        out += s;
    }
    return out;
}

}  // namespace

bool WordPlanner::StillLoading() {
    return engine::Engine::Current().resources().StillLoading(words::kWordTableName);
}

const words::LevelPlanner* WordPlanner::Get() { return Current().planner.get(); }

const words::Dictionary* WordPlanner::GetDictionary() { return Current().dict.get(); }

GameLevel WordPlanner::ToRecord(const words::PlannedLevel& level) {
    return GameLevel{level.wheel, Join(level.answers), Join(level.validWords)};
}
