// The level planner as the game runs it: the shipped word table
// (data/words.txt) read once from the resource store, and the planner over
// it, for the daily level and the levels past the shipped ones.
#pragma once
#include "game/flow/GameLevel.h"
#include "game/words/LevelPlanner.h"

class WordPlanner {
public:
    WordPlanner() = delete;

    // The planner over the word table of the current resource store, read on
    // first use (and again when the store's folder changes); null, with one
    // log line, when the table is missing or unreadable.
    static const words::LevelPlanner* Get();
    // The dictionary the planner plans from; null as Get().
    static const words::Dictionary* GetDictionary();
    // The word table has not come yet (the page downloads it when first
    // read): Get is null until it has.
    static bool StillLoading();
    // A planned level as the level loader's record.
    static GameLevel ToRecord(const words::PlannedLevel& level);
};
