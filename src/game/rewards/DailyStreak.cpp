#include "game/rewards/DailyStreak.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/rewards/CurrencyController.h"

namespace {

engine::PreferenceStore& Store() { return engine::Preferences(); }

// No day has been paid yet.
constexpr int32_t kNonePaid = INT32_MIN;

// Every solved day was paid or, being no later than the last paid, passed
// over, and both are stored in one commit: a last paid day that is missing,
// stored as text or earlier than a solved day is a damaged row, so the
// latest solved day bounds it and pays no second time.
int64_t LastPaid(const std::vector<int64_t>& solved) {
    const int64_t stored = Store().GetInt(DailyStreak::kLastPaidKey, kNonePaid);
    return solved.empty() ? stored : std::max(stored, solved.back());
}

int32_t StreakPay(int32_t streak) {
    const GameConfig& config = ConfigController::Config();
    return streak > 0 && streak % DailyStreak::kStreakRewardEvery == 0 ? config.dailyStreakReward
                                                                        : config.dailyReward;
}

}  // namespace

std::vector<int64_t> DailyStreak::SolvedDays() {
    // A list of one day may be stored as a whole number (the text of either type is read).
    const auto stored = Store().Find(kSolvedDaysKey);
    std::string error;
    const auto days = CUtils::BuildIntListFromString(stored ? stored->value : "", '|', error);
    if (!days) {
        engine::Log::Error(std::string("The stored ") + kSolvedDaysKey + " is not a list of day numbers (" + error +
                           "); read as none");
        return {};
    }
    std::vector<int64_t> out(days->begin(), days->end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool DailyStreak::IsSolved(int64_t day) {
    const std::vector<int64_t> solved = SolvedDays();
    return std::binary_search(solved.begin(), solved.end(), day);
}

int32_t DailyStreak::RunEndingAt(const std::vector<int64_t>& solved, int64_t day) {
    auto it = std::lower_bound(solved.begin(), solved.end(), day);
    if (it == solved.end() || *it != day) return 0;
    int32_t run = 1;
    while (it != solved.begin() && *(it - 1) == *it - 1) --it, ++run;
    return run;
}

int32_t DailyStreak::Current(int64_t today) {
    const std::vector<int64_t> solved = SolvedDays();
    if (const int32_t run = RunEndingAt(solved, today)) return run;
    return RunEndingAt(solved, today - 1);
}

int32_t DailyStreak::Best() { return std::max(0, Store().GetInt(kBestKey, 0)); }

int32_t DailyStreak::RewardFor(int64_t day) {
    std::vector<int64_t> solved = SolvedDays();
    if (day <= LastPaid(solved)) return 0;
    if (!std::binary_search(solved.begin(), solved.end(), day))
        solved.insert(std::upper_bound(solved.begin(), solved.end(), day), day);
    return StreakPay(RunEndingAt(solved, day));
}

DailyStreak::Solved DailyStreak::RecordSolved(int64_t day) {
    std::vector<int64_t> solved = SolvedDays();
    const int64_t lastPaid = LastPaid(solved);
    Solved result;
    result.solvedBefore = std::binary_search(solved.begin(), solved.end(), day);
    if (!result.solvedBefore) {
        solved.insert(std::upper_bound(solved.begin(), solved.end(), day), day);
        std::vector<int32_t> stored(solved.begin(), solved.end());
        Store().SetString(kSolvedDaysKey, CUtils::BuildStringFromCollection(stored, '|'));
    }
    result.streak = RunEndingAt(solved, day);
    // A day solved before a gap closes may join two runs: the best counts the whole run.
    int32_t run = result.streak;
    for (int64_t next = day + 1; std::binary_search(solved.begin(), solved.end(), next); ++next) ++run;
    if (run > Best()) Store().SetInt(kBestKey, run);
    if (day > lastPaid) {
        result.streakDay = result.streak % kStreakRewardEvery == 0;
        result.coins = StreakPay(result.streak);
        Store().SetInt(kLastPaidKey, static_cast<int32_t>(day));
        // The coins save the store at once, the day and its payment with them.
        CurrencyController::CreditBalance(result.coins);
        engine::Log::Info("The daily level of day " + std::to_string(day) + " is solved: streak " +
                          std::to_string(result.streak) + ", " + std::to_string(result.coins) + " coins");
    }
    return result;
}
