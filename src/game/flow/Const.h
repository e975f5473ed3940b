// Compile-time constants of the game.
#pragma once
#include <cstdint>

#include "game/words/LevelCount.h"

struct Const {
    static constexpr int32_t TOTAL_LEVEL = words::kLevelCount;  // shipped levels 0..720
    // Levels past the shipped ones are made as they are reached
    // (LaterLevels), up to level MAX_LEVELS - 1.
    static constexpr int32_t MAX_LEVELS = 100000;
    static constexpr float CELL_GAP_COEF = 0.08f;   // gap between cells, in cell sizes
};
