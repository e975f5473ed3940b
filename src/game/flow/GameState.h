// Process-wide game state that is not persisted.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "game/board/Position.h"

class Cell;

class GameState {
public:
    GameState() = delete;

    // Pick-box mode is armed: the next tap on a hidden board cell reveals it.
    static bool enablePickBox;
    // The one cell that owns the revealed state of each board position;
    // emptied when the game scene starts, filled as word lines are built.
    static std::unordered_map<Position, Cell*> mainCells;
    // The player-facing number of the level in play (stored level + 1),
    // set when a level starts from the map and when the level-complete
    // screen moves on; the reward of every fifth level and the ads read it.
    static inline int32_t levelNumber = 0;
};
