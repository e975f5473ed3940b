// Playing the daily level: the game scene plays it while the run's
// GameState::daily names its date (today's when it was opened); the home
// screen and the map clear it, so every other way into the game scene
// plays the numbered level in play. The daily level keeps its own saved
// board (Prefs), and its solving is recorded at once (DailyStreak).
#pragma once
#include <cstdint>
#include <optional>

#include "game/words/CalendarDate.h"

class DailyPlay {
public:
    DailyPlay() = delete;

    // Screens that show today's date read it again this often (seconds of
    // game time, which stands still while the program is suspended or its
    // page hidden, so a timer to midnight alone may run out hours late).
    static constexpr double kDateCheckSeconds = 10.0;

    // The player's local date and its day number.
    static words::CalendarDate Today();
    static int64_t TodayNumber() { return Today().DayNumber(); }
    // The game scene is to play today's daily level (a start option).
    static void Choose();
    // Chooses today's daily level and goes to the game scene through the fader.
    static void Open();
    // Back to the numbered level in play.
    static void Leave();
    // The date whose daily level the game scene plays, if any.
    static std::optional<words::CalendarDate> InPlay();
    // The guided first level is in play: the numbered level 0, and not the
    // daily level (which a new player may open before it).
    static bool TutorialInPlay();
};
