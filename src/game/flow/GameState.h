// Process-wide game state that is not persisted.
#pragma once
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
};
