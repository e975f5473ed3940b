// Static accessors of the level keys used by the map and its controls (the
// plain entries the progress accessors also read, with other defaults).
#pragma once
#include <cstdint>

class LevelController {
public:
    LevelController() = delete;
    static int32_t GetCurrentLevel();  // "current_level", default 1
    static void SetCurrentLevel(int32_t level);
    static int32_t GetUnlockLevel();  // "unlocked_level", default 1
    static void SetUnlockLevel(int32_t level);
    static int32_t GetMovedLevel();  // "moved_level", default 1
    static void SetMovedLevel(int32_t level);
    static int32_t GetNumStar(int32_t level, int32_t defaultStar);  // "num_star_level_<level>"
    // Keeps the larger of the stored and the new value.
    static void SetNumStar(int32_t level, int32_t value);
};
