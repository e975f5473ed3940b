// Typed accessors of the level and progress preferences, and the names of
// keys shared between modules.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct PrefKeys {
    static constexpr const char* CURRENCY = "coins";
    static constexpr const char* SAVE_VERSION_CODE = "save_version_code";
    static constexpr const char* CURRENT_LEVEL = "current_level";
    static constexpr const char* UNLOCKED_LEVEL = "unlocked_level";
    // 1 from the last reveal of a level's board until the next level unlocks.
    static constexpr const char* LEVEL_COMPLETE = "levelComplete";
};

// Level numbers start at 0. None of these saves: callers save when a change
// must reach the disk.
class Prefs {
public:
    Prefs() = delete;

    // Level being played ("current_level", plain store, default 0).
    static int32_t CurrentLevel();
    static void SetCurrentLevel(int32_t level);
    // Highest level reached ("unlocked_level", plain store, default 0).
    static int32_t UnlockedLevel();
    static void SetUnlockedLevel(int32_t level);
    // The player is on the newest level reached.
    static bool IsLastLevel();
    // Brings the two stored level numbers back into 0..MAX_LEVELS (levels
    // past the shipped ones are made as they are reached), with the unlocked level not below the
    // current one. A level stored as text is left out like any stored value
    // that does not fit (a current level then resumes on the newest level
    // reached) and replaced by the repaired number. Each repair is logged;
    // nothing is written when both are in order. Returns whether anything
    // was repaired.
    static bool RepairLevels();

    // One entry per board word line ("level_progress", text list).
    static std::vector<std::string> LevelProgress();
    static void SetLevelProgress(std::span<const std::string> progress);
    // Clears the progress and the words it was saved on.
    static void ClearLevelProgress();
    // The board words that progress was saved on, in line order, upper case
    // and '|'-joined ("level_progress_words", plain store): progress saved
    // on other words, such as an earlier version of the level's record, is
    // not restored, whatever its shape.
    static std::string LevelProgressWords();
    static void SetLevelProgressWords(const std::string& words);

    // The pick box is paid for and waits for its tap ("pick_box_armed",
    // plain store, 1 while armed, absent otherwise). It goes with the board's
    // progress, so a payment is not lost to a stop before the tap.
    static bool PickBoxArmed();
    static void SetPickBoxArmed(bool armed);

    // Hints used on a level ("numhint_used_<level>", plain store).
    static int32_t GetNumHint(int32_t level);
    static void AddToNumHint(int32_t level);

    // Wheel letter order of a level ("pan_word_indexes_v2_<level>", plain
    // store, '|'-separated integers). A value that does not parse is logged
    // and reads as the empty list.
    static std::vector<int32_t> GetPanWordIndexes(int32_t level);
    static void SetPanWordIndexes(int32_t level, std::span<const int32_t> indexes);

    // Extra words found on a level ("extra_words_<level>", text list; an
    // empty list removes the entry).
    static std::vector<std::string> GetExtraWords(int32_t level);
    static void SetExtraWords(int32_t level, std::span<const std::string> extraWords);

    // The daily level keeps its own board, letter order and extra words,
    // apart from the numbered level's, so that neither disturbs the other:
    // "daily_progress" (text list) with "daily_progress_words",
    // "pan_word_indexes_daily", and "daily_extra_words" (text list) with
    // "daily_extra_words_day", the day number it belongs to (the words of
    // another day read as none).
    static std::vector<std::string> DailyProgress();
    static void SetDailyProgress(std::span<const std::string> progress);
    static std::string DailyProgressWords();
    static void SetDailyProgressWords(const std::string& words);
    static void ClearDailyProgress();
    static std::vector<int32_t> GetDailyPanWordIndexes();
    static void SetDailyPanWordIndexes(std::span<const int32_t> indexes);
    static std::vector<std::string> GetDailyExtraWords(int64_t day);
    // The day whose extra words are stored (none when none is, or not as a number).
    static std::optional<int64_t> DailyExtraWordsDay();
    static void SetDailyExtraWords(int64_t day, std::span<const std::string> extraWords);

    // Extra words toward the bonus bar ("extra_progress") and in total
    // ("total_extra_added"), through the wrapper.
    static int32_t ExtraProgress();
    static void SetExtraProgress(int32_t value);
    static int32_t TotalExtraAdded();
    static void SetTotalExtraAdded(int32_t value);

    // The settings for sight and motion ("larger_text", "high_contrast",
    // "reduce_motion", plain store, 1 while on, off when absent).
    static bool LargerText();
    static void SetLargerText(bool on);
    static bool HighContrast();
    static void SetHighContrast(bool on);
    static bool ReduceMotion();
    static void SetReduceMotion(bool on);
};
