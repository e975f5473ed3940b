// The daily level: one level record per calendar date, the same for every
// player on that date, made from the date by the level planner from the
// shipped word table.
//
//   const words::CalendarDate today = DailyLevel::Today();
//   if (std::optional<GameLevel> level = DailyLevel::ForDate(today)) ...
#pragma once
#include <optional>

#include "game/flow/GameLevel.h"
#include "game/words/CalendarDate.h"

class DailyLevel {
public:
    DailyLevel() = delete;

    // The player's local date, from the engine's wall clock (which tests
    // set).
    static words::CalendarDate Today();
    // The record of `date`'s daily level, in the form the level loader
    // returns; nothing (with a log line) when the word table cannot be read.
    static std::optional<GameLevel> ForDate(const words::CalendarDate& date);
};
