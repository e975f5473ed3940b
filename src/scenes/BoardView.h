// The board part of the game scene: the board panel with its word lines,
// the cell and word-line templates, the coin balance, and the hint and
// pick-box buttons with their token counts, prices and deduction effects.
#pragma once
#include "scenes/SceneContext.h"

void BuildBoardView(GameSceneContext& ctx);
