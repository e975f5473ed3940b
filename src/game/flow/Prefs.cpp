#include "game/flow/Prefs.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"

namespace {

constexpr const char* kUnlockedLevel = "unlocked_level";
constexpr const char* kLevelProgress = "level_progress";
constexpr const char* kNumHintUsed = "numhint_used_";
constexpr const char* kPanWordIndexes = "pan_word_indexes_v2_";
constexpr const char* kExtraWords = "extra_words_";
constexpr const char* kExtraProgress = "extra_progress";
constexpr const char* kTotalExtraAdded = "total_extra_added";

std::string LevelKey(const char* prefix, int32_t level) { return prefix + std::to_string(level); }

engine::PreferenceStore& Store() { return engine::Preferences(); }

}  // namespace

int32_t Prefs::CurrentLevel() { return Store().GetInt(PrefKeys::CURRENT_LEVEL, 0); }
void Prefs::SetCurrentLevel(int32_t level) { Store().SetInt(PrefKeys::CURRENT_LEVEL, level); }
int32_t Prefs::UnlockedLevel() { return Store().GetInt(kUnlockedLevel, 0); }
void Prefs::SetUnlockedLevel(int32_t level) { Store().SetInt(kUnlockedLevel, level); }
bool Prefs::IsLastLevel() { return CurrentLevel() == UnlockedLevel(); }

std::vector<std::string> Prefs::LevelProgress() { return CPrefStore::GetStringArray(kLevelProgress); }
void Prefs::SetLevelProgress(std::span<const std::string> progress) {
    CPrefStore::SetStringArray(kLevelProgress, progress);
}

int32_t Prefs::GetNumHint(int32_t level) { return Store().GetInt(LevelKey(kNumHintUsed, level), 0); }
void Prefs::AddToNumHint(int32_t level) {
    Store().SetInt(LevelKey(kNumHintUsed, level), GetNumHint(level) + 1);
}

std::vector<int32_t> Prefs::GetPanWordIndexes(int32_t level) {
    const std::string key = LevelKey(kPanWordIndexes, level);
    try {
        return CUtils::BuildListFromString<int32_t>(Store().GetString(key, ""), '|');
    } catch (const std::invalid_argument&) {
        engine::Log::Error("The stored letter order " + key + " is not a list of integers");
        return {};
    }
}

void Prefs::SetPanWordIndexes(int32_t level, std::span<const int32_t> indexes) {
    Store().SetString(LevelKey(kPanWordIndexes, level), CUtils::BuildStringFromCollection(indexes, '|'));
}

std::vector<std::string> Prefs::GetExtraWords(int32_t level) {
    return CPrefStore::GetStringArray(LevelKey(kExtraWords, level));
}
void Prefs::SetExtraWords(int32_t level, std::span<const std::string> extraWords) {
    CPrefStore::SetStringArray(LevelKey(kExtraWords, level), extraWords);
}

int32_t Prefs::ExtraProgress() { return CPrefStore::GetInt(kExtraProgress); }
void Prefs::SetExtraProgress(int32_t value) { CPrefStore::SetInt(kExtraProgress, value); }
int32_t Prefs::TotalExtraAdded() { return CPrefStore::GetInt(kTotalExtraAdded); }
void Prefs::SetTotalExtraAdded(int32_t value) { CPrefStore::SetInt(kTotalExtraAdded, value); }
