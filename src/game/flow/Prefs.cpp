/*
 * Keeps the level numbers, board progress, hint counts, letter orders, extra words and settings as
 * rows of the preference store, some written directly and some through CPrefStore. No value is
 * cached here, so a getter sees what the last setter stored. Numbered levels have rows of their
 * own made from a prefix and the level, while the daily level reuses fixed rows and marks its
 * extra words with a day. The level getters check no range, so RepairLevels has to run before code
 * that relies on the numbers.
 */
#include "game/flow/Prefs.h"

#include <algorithm>
#include <optional>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"
#include "game/flow/Const.h"
#include "game/flow/LaterLevels.h"

namespace {

// These strings are the names the values are stored under: after a rename, the value saved under
// the old name is no longer found.
constexpr const char* kLevelProgress = "level_progress";
constexpr const char* kLevelProgressWords = "level_progress_words";
constexpr const char* kPickBoxArmed = "pick_box_armed";
constexpr const char* kNumHintUsed = "numhint_used_";
constexpr const char* kPanWordIndexes = "pan_word_indexes_v2_";
constexpr const char* kExtraWords = "extra_words_";
constexpr const char* kExtraProgress = "extra_progress";
constexpr const char* kTotalExtraAdded = "total_extra_added";
constexpr const char* kLargerText = "larger_text";
constexpr const char* kHighContrast = "high_contrast";
constexpr const char* kReduceMotion = "reduce_motion";
constexpr const char* kDailyProgress = "daily_progress";
constexpr const char* kDailyProgressWords = "daily_progress_words";
constexpr const char* kDailyPanWordIndexes = "pan_word_indexes_daily";
constexpr const char* kDailyExtraWords = "daily_extra_words";
constexpr const char* kDailyExtraWordsDay = "daily_extra_words_day";

// Level 12 with the prefix "numhint_used_" gives "numhint_used_12"; the prefix brings its own
// underscore.
std::string LevelKey(const char* prefix, int32_t level) { return prefix + std::to_string(level); }

engine::PreferenceStore& Store() { return engine::Preferences(); }

}  // namespace

int32_t Prefs::CurrentLevel() { return Store().GetInt(PrefKeys::CURRENT_LEVEL, 0); }
void Prefs::SetCurrentLevel(int32_t level) { Store().SetInt(PrefKeys::CURRENT_LEVEL, level); }
int32_t Prefs::UnlockedLevel() { return Store().GetInt(PrefKeys::UNLOCKED_LEVEL, 0); }
void Prefs::SetUnlockedLevel(int32_t level) { Store().SetInt(PrefKeys::UNLOCKED_LEVEL, level); }
bool Prefs::IsLastLevel() { return CurrentLevel() == UnlockedLevel(); }

bool Prefs::RepairLevels() {
    // A level row of the wrong type reads as missing; what it held is told.
    auto mistyped = [](const char* key) -> std::optional<std::string> {
        const auto entry = Store().Find(key);
        // A missing row is no fault, as the getters default to 0; only a row that exists with
        // another type is reported.
        if (!entry || entry->type == engine::PreferenceStore::ValueType::Int) return std::nullopt;
        // Only the first 20 characters go into the message, so a long stored text cannot flood the
        // log.
        const std::string shown = entry->value.size() > 20 ? entry->value.substr(0, 20) + "..." : entry->value;
        return "holds the text \"" + shown + "\", not a level number";
    };
    // Not const, unlike its neighbour: the range check further down may still give the current
    // level a reason of its own.
    auto currentWrong = mistyped(PrefKeys::CURRENT_LEVEL);
    const auto unlockedWrong = mistyped(PrefKeys::UNLOCKED_LEVEL);
    const int32_t storedCurrent = CurrentLevel();
    const int32_t storedUnlocked = UnlockedLevel();
    // MAX_LEVELS itself is accepted, one more than the highest playable level, because solving the
    // last level moves both numbers there.
    auto inRange = [](int32_t level) { return level >= 0 && level <= Const::MAX_LEVELS; };
    // An unlocked level beyond the range is held at its nearest end; one
    // past the shipped levels must be one the game can make (not too far
    // past the levels made so far).
    int32_t unlocked = std::clamp(storedUnlocked, 0, Const::MAX_LEVELS);
    // With a newest made level of 600 and a limit of 50, a stored 900 is 300 ahead and drops to
    // 601, while a stored 640 stays.
    if (unlocked > Const::TOTAL_LEVEL && unlocked - LaterLevels::NewestMade(unlocked) > LaterLevels::kMaxMadeAtOnce)
        unlocked = LaterLevels::NewestMade(unlocked) + 1;
    // Taken before the current level can raise the number below, so it records only a cut made by
    // the check above; the log message depends on that difference.
    const bool unlockedUnmade = unlocked < std::clamp(storedUnlocked, 0, Const::MAX_LEVELS);
    // So was a current level past them, unless it is the newest level reached.
    if (storedCurrent >= Const::TOTAL_LEVEL && storedCurrent > unlocked && !currentWrong)
        currentWrong = std::to_string(storedCurrent) + " is past the newest level reached";
    // A current level beyond the range, or unreadable, resumes on the newest level reached.
    int32_t current = inRange(storedCurrent) && !currentWrong ? storedCurrent
                                                              : std::min(unlocked, Const::MAX_LEVELS - 1);
    // The level in play has been reached.
    unlocked = std::max(unlocked, current);

    bool repaired = false;
    // The reason is tested as well as the number: a text row reads as 0 and may be repaired to 0,
    // and without this test the text would stay stored.
    if (current != storedCurrent || currentWrong) {
        engine::Log::Error("Stored current_level " +
                           (currentWrong ? *currentWrong
                                         : std::to_string(storedCurrent) + " is outside 0.." +
                                               std::to_string(Const::MAX_LEVELS)) +
                           "; repaired to " + std::to_string(current));
        SetCurrentLevel(current);
        repaired = true;
    }
    // The message takes the first reason that holds: wrong type, too far past the made levels,
    // then, for a number within range, below the current level. With 3 unlocked and a valid
    // current level of 7, the last applies and 7 is stored.
    if (unlocked != storedUnlocked || unlockedWrong) {
        engine::Log::Error("Stored unlocked_level " +
                           (unlockedWrong    ? *unlockedWrong
                            : unlockedUnmade ? std::to_string(storedUnlocked) + " is past the levels made so far"
                            : inRange(storedUnlocked)
                                ? std::to_string(storedUnlocked) + " is below current_level " + std::to_string(current)
                                : std::to_string(storedUnlocked) + " is outside 0.." + std::to_string(Const::MAX_LEVELS)) +
                           "; repaired to " + std::to_string(unlocked));
        SetUnlockedLevel(unlocked);
        repaired = true;
    }
    return repaired;
}

std::vector<std::string> Prefs::LevelProgress() { return CPrefStore::GetStringArray(kLevelProgress); }
void Prefs::SetLevelProgress(std::span<const std::string> progress) {
    CPrefStore::SetStringArray(kLevelProgress, progress);
}
// The list is deleted through CPrefStore, which wrote it, and the words directly from the store,
// where they were set. Both go together so that no words remain without their progress.
void Prefs::ClearLevelProgress() {
    CPrefStore::DeleteKey(kLevelProgress);
    Store().DeleteKey(kLevelProgressWords);
}
std::string Prefs::LevelProgressWords() { return Store().GetString(kLevelProgressWords, ""); }
void Prefs::SetLevelProgressWords(const std::string& words) { Store().SetString(kLevelProgressWords, words); }

namespace {
// Only a stored 1 counts as on; any other number reads as off.
bool Setting(const char* key) { return Store().GetInt(key, 0) == 1; }
void SetSetting(const char* key, bool on) {
    // Switching off removes the row instead of storing 0, so off and never set are the same state.
    if (on) Store().SetInt(key, 1);
    else Store().DeleteKey(key);
}
}  // namespace

bool Prefs::LargerText() { return Setting(kLargerText); }
void Prefs::SetLargerText(bool on) { SetSetting(kLargerText, on); }
bool Prefs::HighContrast() { return Setting(kHighContrast); }
void Prefs::SetHighContrast(bool on) { SetSetting(kHighContrast, on); }
bool Prefs::ReduceMotion() { return Setting(kReduceMotion); }
void Prefs::SetReduceMotion(bool on) { SetSetting(kReduceMotion, on); }

bool Prefs::PickBoxArmed() { return Store().GetInt(kPickBoxArmed, 0) == 1; }
void Prefs::SetPickBoxArmed(bool armed) {
    if (armed) Store().SetInt(kPickBoxArmed, 1);
    else Store().DeleteKey(kPickBoxArmed);
}

int32_t Prefs::GetNumHint(int32_t level) { return Store().GetInt(LevelKey(kNumHintUsed, level), 0); }
void Prefs::AddToNumHint(int32_t level) {
    // The count stops at the largest 32-bit value instead of wrapping to a negative one.
    Store().SetInt(LevelKey(kNumHintUsed, level), engine::SaturatingAdd(GetNumHint(level), 1));
}

namespace {

// Turns "2|0|1" into 2, 0, 1. A value that does not parse stays stored, so each later read logs it
// again until a new order is set, and the caller cannot tell it from an empty order.
std::vector<int32_t> ReadIndexes(const std::string& key) {
    std::string error;
    if (auto indexes = CUtils::BuildIntListFromString(Store().GetString(key, ""), '|', error)) return *indexes;
    engine::Log::Error("The stored letter order " + key + " is not a list of integers (" + error + ")");
    return {};
}

}  // namespace

std::vector<int32_t> Prefs::GetPanWordIndexes(int32_t level) { return ReadIndexes(LevelKey(kPanWordIndexes, level)); }

void Prefs::SetPanWordIndexes(int32_t level, std::span<const int32_t> indexes) {
    // The separator has to match the one ReadIndexes splits on.
    Store().SetString(LevelKey(kPanWordIndexes, level), CUtils::BuildStringFromCollection(indexes, '|'));
}

std::vector<std::string> Prefs::GetExtraWords(int32_t level) {
    return CPrefStore::GetStringArray(LevelKey(kExtraWords, level));
}
void Prefs::SetExtraWords(int32_t level, std::span<const std::string> extraWords) {
    // The list format holds no empty list: none found is no entry.
    const std::string key = LevelKey(kExtraWords, level);
    if (extraWords.empty()) CPrefStore::DeleteKey(key);
    else CPrefStore::SetStringArray(key, extraWords);
}

// Both counters are read and written through CPrefStore; keep the two sides on the same path when
// changing either.
int32_t Prefs::ExtraProgress() { return CPrefStore::GetInt(kExtraProgress); }
void Prefs::SetExtraProgress(int32_t value) { CPrefStore::SetInt(kExtraProgress, value); }
int32_t Prefs::TotalExtraAdded() { return CPrefStore::GetInt(kTotalExtraAdded); }
void Prefs::SetTotalExtraAdded(int32_t value) { CPrefStore::SetInt(kTotalExtraAdded, value); }

std::vector<std::string> Prefs::DailyProgress() { return CPrefStore::GetStringArray(kDailyProgress); }
void Prefs::SetDailyProgress(std::span<const std::string> progress) {
    CPrefStore::SetStringArray(kDailyProgress, progress);
}
std::string Prefs::DailyProgressWords() { return Store().GetString(kDailyProgressWords, ""); }
void Prefs::SetDailyProgressWords(const std::string& words) { Store().SetString(kDailyProgressWords, words); }
void Prefs::ClearDailyProgress() {
    CPrefStore::DeleteKey(kDailyProgress);
    Store().DeleteKey(kDailyProgressWords);
}

std::vector<int32_t> Prefs::GetDailyPanWordIndexes() { return ReadIndexes(kDailyPanWordIndexes); }
void Prefs::SetDailyPanWordIndexes(std::span<const int32_t> indexes) {
    Store().SetString(kDailyPanWordIndexes, CUtils::BuildStringFromCollection(indexes, '|'));
}

std::vector<std::string> Prefs::GetDailyExtraWords(int64_t day) {
    // A missing day compares unequal to every number, so words without a readable day are not
    // returned. Words stored for day 100 read as none on day 101.
    if (DailyExtraWordsDay() != day) return {};
    return CPrefStore::GetStringArray(kDailyExtraWords);
}
std::optional<int64_t> Prefs::DailyExtraWordsDay() {
    const auto stored = Store().Find(kDailyExtraWordsDay);
    // The type is checked first because GetInt's default of 0 would look like a real day 0.
    if (!stored || stored->type != engine::PreferenceStore::ValueType::Int) return std::nullopt;
    return Store().GetInt(kDailyExtraWordsDay, 0);
}
void Prefs::SetDailyExtraWords(int64_t day, std::span<const std::string> extraWords) {
    // The day is written even when there are no words, and is kept in 32 bits, so it must fit that
    // range to match when read back.
    Store().SetInt(kDailyExtraWordsDay, static_cast<int32_t>(day));
    // Without the delete, the previous day's words would now count as found on the new day.
    if (extraWords.empty()) CPrefStore::DeleteKey(kDailyExtraWords);
    else CPrefStore::SetStringArray(kDailyExtraWords, extraWords);
}
