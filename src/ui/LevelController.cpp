#include "ui/LevelController.h"

#include <algorithm>
#include <string>

#include "engine/PreferenceStore.h"

int32_t LevelController::GetCurrentLevel() { return engine::Preferences().GetInt("current_level", 1); }
void LevelController::SetCurrentLevel(int32_t level) { engine::Preferences().SetInt("current_level", level); }
int32_t LevelController::GetUnlockLevel() { return engine::Preferences().GetInt("unlocked_level", 1); }
void LevelController::SetUnlockLevel(int32_t level) { engine::Preferences().SetInt("unlocked_level", level); }
int32_t LevelController::GetMovedLevel() { return engine::Preferences().GetInt("moved_level", 1); }
void LevelController::SetMovedLevel(int32_t level) { engine::Preferences().SetInt("moved_level", level); }

int32_t LevelController::GetNumStar(int32_t level, int32_t defaultStar) {
    return engine::Preferences().GetInt("num_star_level_" + std::to_string(level), defaultStar);
}

void LevelController::SetNumStar(int32_t level, int32_t value) {
    const std::string key = "num_star_level_" + std::to_string(level);
    engine::Preferences().SetInt(key, std::max(engine::Preferences().GetInt(key, 0), value));
}
