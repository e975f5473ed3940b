/*
 * Reaches the state through the current run, so a nested run sees its own.
 */
#include "game/flow/GameState.h"

#include "game/flow/GameRun.h"

GameState& GameState::Current() { return GameRun::Current().state; }
