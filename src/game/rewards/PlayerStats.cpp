/*
 * Keeps the player's lifetime counts in the preference store and gathers them into one Summary.
 * The counting methods raise a stored number as its event happens, while Read joins those numbers
 * with progress held by Prefs and DailyStreak. The class holds no state of its own. Reading can
 * also write, because WordsFound stores its derived starting total when none is there.
 */
#include "game/rewards/PlayerStats.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CUtils.h"
#include "game/flow/Const.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Prefs.h"
#include "game/rewards/DailyStreak.h"

namespace {

// A negative stored value counts as 0 before the amount is added.
void Add(const char* key, int32_t amount) {
    engine::Preferences().SetInt(key, engine::SaturatingAdd(std::max(0, engine::Preferences().GetInt(key, 0)), amount));
}

// The hints of every numbered level ("numhint_used_<level>").
int32_t NumberedLevelHints() {
    constexpr std::string_view kPrefix = "numhint_used_";
    int32_t total = 0;
    for (const auto& e : engine::Preferences().Entries()) {
        if (e.type != engine::PreferenceStore::ValueType::Int || !e.key.starts_with(kPrefix)) continue;
        const std::string_view level = std::string_view(e.key).substr(kPrefix.size());
        // "numhint_used_12" leaves "12" and counts. The bare prefix leaves nothing, and all_of is
        // true for an empty range, so emptiness needs its own test.
        if (level.empty() || !std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        total = engine::SaturatingAdd(total, std::max(0, engine::Preferences().GetInt(e.key, 0)));
    }
    return total;
}

// The board words of the levels solved before the words were counted: the
// answers of every level below the highest level reached.
int32_t WordsOfSolvedLevels() {
    // With 5 unlocked, levels 0 to 4 are read. The clamp keeps the loop within the levels that
    // exist.
    const int32_t solved = std::clamp(Prefs::UnlockedLevel(), 0, Const::TOTAL_LEVEL);
    int32_t words = 0;
    for (int32_t level = 0; level < solved; ++level)
        if (const auto record = Tallowin::Utils::Load(level))
            words += static_cast<int32_t>(CUtils::BuildListFromString<std::string>(record->answers, '|').size());
    return words;
}

}  // namespace

int32_t PlayerStats::WordsFound() {
    // The key's presence marks the derivation as done, not its value, so a stored 0 is not derived
    // again.
    if (!engine::Preferences().HasKey(kWordsFoundKey)) engine::Preferences().SetInt(kWordsFoundKey, WordsOfSolvedLevels());
    return std::max(0, engine::Preferences().GetInt(kWordsFoundKey, 0));
}

void PlayerStats::CountBoardSolved(int32_t words) {
    // WordsFound seeds an absent total from the levels below the unlocked one. Counting must
    // therefore come before the unlock, or this board would be in the seed and added again.
    engine::Preferences().SetInt(kWordsFoundKey, engine::SaturatingAdd(WordsFound(), std::max(0, words)));
}

void PlayerStats::CountHintUsed() {
    if (GameState::Current().daily) Add(kDailyHintsKey, 1);
    else Prefs::AddToNumHint(Prefs::CurrentLevel());
}

void PlayerStats::CountPickBoxUsed() { Add(kPickBoxesKey, 1); }

void PlayerStats::CountDayPlayed(int64_t today) {
    const auto last = engine::Preferences().Find(kLastPlayedKey);
    // With 100 stored, days 99 and 100 return here and 101 counts. A missing entry, or one that is
    // not an integer, counts as a first day.
    if (last && last->type == engine::PreferenceStore::ValueType::Int && today <= engine::Preferences().GetInt(kLastPlayedKey, 0))
        return;
    engine::Preferences().SetInt(kLastPlayedKey, static_cast<int32_t>(today));
    Add(kDaysPlayedKey, 1);
}

PlayerStats::Summary PlayerStats::Read(int64_t today) {
    Summary s;
    s.levelsSolved = std::max(0, Prefs::UnlockedLevel());
    s.dailySolved = static_cast<int32_t>(DailyStreak::SolvedDays().size());
    s.wordsFound = WordsFound();
    s.extraWordsFound = std::max(0, Prefs::TotalExtraAdded());
    s.hintsUsed = engine::SaturatingAdd(NumberedLevelHints(), std::max(0, engine::Preferences().GetInt(kDailyHintsKey, 0)));
    s.pickBoxesUsed = std::max(0, engine::Preferences().GetInt(kPickBoxesKey, 0));
    s.streak = DailyStreak::Current(today);
    // Keeps the best streak shown from falling below the current one.
    s.bestStreak = std::max(DailyStreak::Best(), s.streak);
    s.daysPlayed = std::max(0, engine::Preferences().GetInt(kDaysPlayedKey, 0));
    return s;
}
