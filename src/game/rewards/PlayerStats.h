// What the player has done, for the statistics screen. Read from the keys
// the game always kept where they tell it (the levels solved from
// "unlocked_level", the extra words from "total_extra_added", the hints from
// "numhint_used_<level>") and counted in the plain store where they do not:
// "words_found" (the board words of every level and daily level solved;
// when absent, the words of the levels solved before it was counted),
// "daily_hints_used", "pick_boxes_used", and "days_played" with
// "last_played_day" (a day counts once, and a clock set back counts none).
#pragma once
#include <cstdint>

class PlayerStats {
public:
    PlayerStats() = delete;

    static constexpr const char* kWordsFoundKey = "words_found";
    static constexpr const char* kDailyHintsKey = "daily_hints_used";
    static constexpr const char* kPickBoxesKey = "pick_boxes_used";
    static constexpr const char* kDaysPlayedKey = "days_played";
    static constexpr const char* kLastPlayedKey = "last_played_day";

    // A board of `words` words was solved for the first time (a numbered
    // level before it unlocks the next, or a daily level's day).
    static void CountBoardSolved(int32_t words);
    // A hint revealed a letter on the level in play (the numbered level's
    // own count, or the daily level's).
    static void CountHintUsed();
    // The pick box opened a cell.
    static void CountPickBoxUsed();
    // A level is played on day `today` (a day number).
    static void CountDayPlayed(int64_t today);

    struct Summary {
        int32_t levelsSolved = 0;
        int32_t dailySolved = 0;
        int32_t wordsFound = 0;
        int32_t extraWordsFound = 0;
        int32_t hintsUsed = 0;
        int32_t pickBoxesUsed = 0;
        int32_t streak = 0;
        int32_t bestStreak = 0;
        int32_t daysPlayed = 0;
    };
    static Summary Read(int64_t today);

    // The board words found so far (derived once when not yet counted).
    static int32_t WordsFound();
};
