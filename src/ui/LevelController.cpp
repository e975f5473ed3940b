/*
 * Keeps level progress as integers in the preference store and holds no copy, so each call goes to
 * the store. A level number never written reads as 1. The level setters overwrite what is there,
 * while the star setter can't lower a stored count.
 */
#include "ui/LevelController.h"

#include <algorithm>
#include <string>

#include "engine/PreferenceStore.h"
#include "game/flow/Prefs.h"

int32_t LevelController::GetCurrentLevel() { return engine::Preferences().GetInt(PrefKeys::CURRENT_LEVEL, 1); }
void LevelController::SetCurrentLevel(int32_t level) { engine::Preferences().SetInt(PrefKeys::CURRENT_LEVEL, level); }
int32_t LevelController::GetUnlockLevel() { return engine::Preferences().GetInt(PrefKeys::UNLOCKED_LEVEL, 1); }
void LevelController::SetUnlockLevel(int32_t level) { engine::Preferences().SetInt(PrefKeys::UNLOCKED_LEVEL, level); }
int32_t LevelController::GetMovedLevel() { return engine::Preferences().GetInt("moved_level", 1); }
void LevelController::SetMovedLevel(int32_t level) { engine::Preferences().SetInt("moved_level", level); }

int32_t LevelController::GetNumStar(int32_t level, int32_t defaultStar) {
    return engine::Preferences().GetInt("num_star_level_" + std::to_string(level), defaultStar);
}

void LevelController::SetNumStar(int32_t level, int32_t value) {
    const std::string key = "num_star_level_" + std::to_string(level);
    // A missing entry counts as 0 here, whatever default GetNumStar is given. With 2 stored, 1
    // leaves 2 and 3 replaces it.
    engine::Preferences().SetInt(key, std::max(engine::Preferences().GetInt(key, 0), value));
}
