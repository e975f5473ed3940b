// Compile-time constants of the game.
#pragma once
#include <cstdint>

struct Const {
    static constexpr int32_t TOTAL_LEVEL = 721;     // levels 0..720
    static constexpr float CELL_GAP_COEF = 0.08f;   // gap between cells, in cell sizes
};
