// The player's way through the levels, in one place for every screen:
// completing the level in play (the next one unlocks when it was the newest,
// and the solved board's saved progress goes with it), moving on to the next
// level and the scene that shows it, and which levels can be played. Past
// the shipped levels play goes on with levels made as they are reached
// (LaterLevels), up to Const::MAX_LEVELS.
// Level numbers start at 0; the stored numbers are those of Prefs.
#pragma once
#include <cstdint>

class Progression {
public:
    Progression() = delete;

    // The level in play was solved. When it is the newest level reached,
    // the next one unlocks and the solved board's saved progress is dropped,
    // in the same frame and so the same commit. Solving an older level again
    // changes nothing.
    static void CompleteLevel();
    // Makes the level after the one in play the level in play and returns
    // the scene to show for it: the game scene, or after the very last
    // level the map, which says that every level is solved.
    static int MoveToNextLevel();
    // Whether `level` can be played: one of the levels, and reached.
    static bool IsPlayable(int32_t level);
    static bool IsLocked(int32_t level);
    // Every shipped level is solved (new levels keep coming).
    static bool AllSolved();
    // How many levels the map lists: the shipped ones and every one reached
    // past them.
    static int32_t LevelsOnMap();
    // Makes `level` the level in play; false (and nothing changes) when it
    // cannot be played.
    static bool Play(int32_t level);
    // Where play continues: the newest level reached, whichever level was
    // played last (a replay of an older level does not move it back).
    static int32_t ContinueLevel();
    // Starts the game on `level` from outside the map (a command-line or
    // page option): it becomes the level in play and is unlocked. When that
    // makes it the newest level reached, the saved board of the previous
    // newest level is dropped: it belongs to another board.
    static void StartAt(int32_t level);
};
