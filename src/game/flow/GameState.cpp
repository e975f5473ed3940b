#include "game/flow/GameState.h"

bool GameState::enablePickBox = false;
std::unordered_map<Position, Cell*> GameState::mainCells;
