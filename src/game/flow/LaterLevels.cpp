/*
 * Answers a request for a level past the shipped ones from the preference store, or plans it and
 * stores the result. Load finds the newest stored level through NewestMade, hands the planner the
 * records before the gap and fills the gap up to the level asked for. Later planning reads those
 * records back as its history, so one call depends on what earlier ones stored.
 */
#include "game/flow/LaterLevels.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CUtils.h"
#include "game/flow/Const.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/WordPlanner.h"

namespace {

std::optional<GameLevel> Stored(int32_t level) {
    const std::string key = LaterLevels::StoreKey(level);
    if (!engine::Preferences().HasKey(key)) return std::nullopt;
    std::string error;
    auto record = Tallowin::Utils::Parse(engine::Preferences().GetString(key), error);
    if (!record) engine::Log::Error("Stored level record " + key + " cannot be read: " + error);
    return record;
}

}  // namespace

std::string LaterLevels::StoreKey(int32_t level) { return "level_record_" + std::to_string(level); }

int32_t LaterLevels::NewestMade(int32_t below) {
    // Walks down from the level just under `below` and stops at the first stored one, so gaps
    // beneath that are not noticed.
    int32_t n = std::min(below, Const::MAX_LEVELS) - 1;
    while (n >= Const::TOTAL_LEVEL && !engine::Preferences().HasKey(StoreKey(n))) --n;
    return std::max(n, Const::TOTAL_LEVEL - 1);
}

std::optional<GameLevel> LaterLevels::Load(int32_t level) {
    if (level < Const::TOTAL_LEVEL || level >= Const::MAX_LEVELS) return std::nullopt;
    // A stored record that cannot be read yields nothing; it is not planned anew.
    if (engine::Preferences().HasKey(StoreKey(level))) return Stored(level);
    const words::LevelPlanner* planner = WordPlanner::Get();
    if (!planner) return std::nullopt;

    // The levels not made yet up to this one, and the ones before them the
    // planner looks back at.
    const int32_t first = NewestMade(level) + 1;
    // Both ends count: if first is 2000, level 2999 makes 1000 levels and passes, while level 3000
    // is refused.
    if (level - first >= kMaxMadeAtOnce) {
        engine::Log::Error("Cannot make level " + std::to_string(level + 1) + ": it is more than " +
                           std::to_string(kMaxMadeAtOnce) + " levels past the newest level made, " +
                           std::to_string(first));
        return std::nullopt;
    }
    std::vector<words::PastLevel> before;
    for (int32_t n = std::max(0, first - words::kLevelCount); n < first; ++n) {
        // Made levels are read with Stored, not Load, so gathering the history cannot start more
        // planning.
        const auto record = n < Const::TOTAL_LEVEL ? Tallowin::Utils::Load(n) : Stored(n);
        if (!record) continue;
        before.push_back({record->word, CUtils::BuildListFromString<std::string>(record->answers, '|')});
    }
    try {
        std::optional<GameLevel> made;
        // PlanLater returns before the first record is stored, so a throw from it leaves the store
        // as it was.
        for (const words::PlannedLevel& planned : planner->PlanLater(first, level, before)) {
            engine::Preferences().SetString(StoreKey(planned.number), words::LevelRecordJson(planned));
            made = WordPlanner::ToRecord(planned);
        }
        engine::Log::Info("Made level " + std::to_string(level + 1) +
                          (first < level ? " and the " + std::to_string(level - first) + " before it" : ""));
        return made;
    } catch (const std::runtime_error& e) {
        engine::Log::Error("Cannot make level " + std::to_string(level + 1) + ": " + e.what());
        return std::nullopt;
    }
}
