// The record of the daily level: the days on which it was solved, the
// streak (solved days in a row up to today) and the best streak, and its
// coins, paid once per day: a day is paid only when it is later than the
// last day paid, so a clock set back pays no day twice. Days are day
// numbers (words::CalendarDate::DayNumber: consecutive days differ by 1).
//
// Stored in the plain store: "daily_solved_days" (the solved day numbers,
// ascending, '|'-joined), "daily_last_paid_day" and "daily_best_streak".
#pragma once
#include <cstdint>
#include <vector>

class DailyStreak {
public:
    DailyStreak() = delete;

    static constexpr const char* kSolvedDaysKey = "daily_solved_days";
    static constexpr const char* kLastPaidKey = "daily_last_paid_day";
    static constexpr const char* kBestKey = "daily_best_streak";
    // Every seventh day of a streak pays the streak reward.
    static constexpr int32_t kStreakRewardEvery = 7;

    struct Solved {
        int32_t coins = 0;   // paid now (0: this day or a later one was paid before)
        int32_t streak = 0;  // solved days in a row, ending with this one
        bool streakDay = false;  // a seventh day of the streak: the bigger reward
        bool solvedBefore = false;  // the day was solved before (else unpaid as earlier than a paid one)
    };

    // The daily level of `day` is solved: the day is stored, the best streak
    // raised, and, when the day is later than the last day paid, its coins
    // credited (GameConfig's dailyReward, or dailyStreakReward on every
    // seventh day of the streak). Saved with the coins, in one commit.
    static Solved RecordSolved(int64_t day);

    // The solved days, ascending (one day may be stored as an integer); a
    // stored list that does not parse reads as empty (logged).
    static std::vector<int64_t> SolvedDays();
    static bool IsSolved(int64_t day);
    // The streak as of `today`: the solved days in a row ending today, or
    // ending yesterday while today is not solved yet; 0 once a day is missed.
    static int32_t Current(int64_t today);
    static int32_t Best();
    // The coins solving `day` would pay now (0 when it is not later than
    // the last day paid).
    static int32_t RewardFor(int64_t day);

private:
    // The solved days in a row ending with `day` (0 when it is not solved).
    static int32_t RunEndingAt(const std::vector<int64_t>& solved, int64_t day);
};
