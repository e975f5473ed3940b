// What a run of the game holds that is not stored. The run (GameRun) owns
// it and every test starts from a fresh one; Current() is the way in.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/flow/DialogType.h"
#include "game/words/CalendarDate.h"
#include "game/words/Position.h"

class Cell;

struct GameState {
    // Pick-box mode is armed: the next tap on a hidden board cell reveals it.
    bool enablePickBox = false;
    // The one cell that owns the revealed state of each board position;
    // emptied when the game scene starts, filled as word lines are built.
    std::unordered_map<Position, Cell*> mainCells;
    // The player-facing number of the level in play (stored level + 1),
    // set when a level starts; the reward of every fifth level and the ads
    // read it (AdmobController::currentLevel).
    int32_t levelNumber = 0;
    // A message for the level map to show when it next opens (a level that
    // could not be loaded, every level solved); the map shows it once and
    // clears it.
    std::string mapMessage;
    // The game scene plays the daily level of this date instead of the
    // numbered level in play: set by whatever opens the daily level, cleared
    // when the home screen or the map starts.
    std::optional<words::CalendarDate> daily;
    // A dialog for the home screen to open when it next starts (the
    // calendar after a daily level), then forgotten.
    DialogType homeDialog;

    // The state of the run in progress.
    static GameState& Current();
};
