/*
 * Moves the stored current and unlocked levels as play advances, and answers which levels are
 * open. CompleteLevel has to run before MoveToNextLevel: with both numbers at 5, moving first
 * makes the current level 6, which no longer equals 5, and nothing unlocks.
 */
#include "game/flow/Progression.h"

#include <algorithm>

#include "engine/Math.h"
#include "game/flow/Const.h"
#include "game/flow/Prefs.h"
#include "game/flow/SceneIndex.h"

void Progression::CompleteLevel() {
    if (Prefs::CurrentLevel() != Prefs::UnlockedLevel()) return;
    Prefs::ClearLevelProgress();
    Prefs::SetUnlockedLevel(engine::SaturatingAdd(Prefs::UnlockedLevel(), 1));
}

int Progression::MoveToNextLevel() {
    const int32_t next = engine::SaturatingAdd(Prefs::CurrentLevel(), 1);
    Prefs::SetCurrentLevel(next);
    return next <= Const::MAX_LEVELS - 1 ? SceneIndex::Game : SceneIndex::Map;
}

bool Progression::IsPlayable(int32_t level) {
    return level >= 0 && level < Const::MAX_LEVELS && !IsLocked(level);
}

bool Progression::IsLocked(int32_t level) { return level > Prefs::UnlockedLevel(); }

bool Progression::AllSolved() {
    return Prefs::UnlockedLevel() >= Const::TOTAL_LEVEL;
}

int32_t Progression::LevelsOnMap() {
    // Numbers start at 0, so with 100 shipped levels and level 120 unlocked the map lists 121.
    return std::clamp(Prefs::UnlockedLevel() + 1, Const::TOTAL_LEVEL, Const::MAX_LEVELS);
}

bool Progression::Play(int32_t level) {
    if (!IsPlayable(level)) return false;
    Prefs::SetCurrentLevel(level);
    return true;
}

int32_t Progression::ContinueLevel() { return std::max(Prefs::UnlockedLevel(), Prefs::CurrentLevel()); }

void Progression::StartAt(int32_t level) {
    Prefs::SetCurrentLevel(level);
    // Checked before unlocking, so starting on a level already reached keeps the saved board.
    if (Prefs::UnlockedLevel() < level) {
        Prefs::ClearLevelProgress();
        Prefs::SetUnlockedLevel(level);
    }
}
