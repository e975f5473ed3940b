/*
 * Carries out the commands that work without playing: listing or deleting stored progress,
 * printing crossword layouts and printing a daily level record. Each entry function takes its
 * folders and streams from the caller and returns the exit status, 0 for success. The progress
 * commands go through the process-wide preference store, which a listing refills in memory from
 * entries read separately. The layout and daily commands each make their own engine and point its
 * resources at the data folder before loading anything. Where the game's own code reports trouble
 * through the log, a capture set up beforehand turns it into part of the command's output.
 */
#include "app/Tools.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/words/CrosswordGenerator.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Const.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/DailyStreak.h"
#include "game/flow/DailyLevel.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/WordPlanner.h"

namespace {

// Stored levels count from 0, so with the key K a stored 0 gives "1 (K 0)". A value equal to
// MAX_LEVELS is one past the last level and means that all are solved; it is tested first, or it
// would be printed as a level number.
std::string PlayerLevel(int32_t stored, const char* key) {
    const std::string raw = " (" + std::string(key) + " " + std::to_string(stored) + ")";
    if (stored == Const::MAX_LEVELS) return "every level solved" + raw;
    if (stored < 0 || stored > Const::MAX_LEVELS) return "out of range" + raw + "; the game repairs it when it starts";
    return std::to_string(stored + 1) + raw;
}

// The stored progress as the player sees it: levels counted from 1 and the
// coin balance decrypted with the store's built-in keys. Reads the
// entries through the game's own accessors on an in-memory copy.
void PrintSummary(const std::vector<engine::PreferenceStore::Entry>& entries,
                  const std::optional<std::filesystem::path>& dataRoot, std::ostream& out) {
    engine::PreferenceStore& store = engine::Preferences();
    // Cleared first, so that the accessors below see the listed entries and nothing left from
    // before.
    store.ResetInMemory();
    for (const auto& e : entries) {
        int32_t value = 0;
        const char* end = e.value.data() + e.value.size();
        // The parse must reach the end of the text: "12x" stops at the x, and the entry is then
        // kept as a string.
        if (e.type == engine::PreferenceStore::ValueType::Int && std::from_chars(e.value.data(), end, value).ptr == end)
            store.SetInt(e.key, value);
        else
            store.SetString(e.key, e.value);
    }
    engine::Engine engine;
    // Without a data folder the configuration is not loaded, but the summary is still printed.
    if (dataRoot) {
        engine.resources().SetRoot(*dataRoot);
        ConfigController::Load("config.json");
    }
    out << "\nLevel in play: " << PlayerLevel(Prefs::CurrentLevel(), PrefKeys::CURRENT_LEVEL) << '\n';
    out << "Highest level reached: " << PlayerLevel(Prefs::UnlockedLevel(), PrefKeys::UNLOCKED_LEVEL) << '\n';
    {
        engine::LogCapture capture;  // a solved-day list that cannot be read counts as none
        const int32_t streak = DailyStreak::Current(DailyLevel::Today().DayNumber());
        // The best is never shown below the current streak: with 5 running and 4 stored as best,
        // it prints 5.
        out << "Daily streak: " << streak << " (best " << std::max(streak, DailyStreak::Best()) << ")\n";
    }
    // A missing balance is normal before the first coins are stored, so it is answered here and
    // not taken for an unreadable one.
    if (!store.HasKey(PrefKeys::CURRENCY)) {
        out << "Coins: " << CurrencyController::DEFAULT_CURRENCY << " (none stored yet)\n";
        return;
    }
    engine::LogCapture capture;  // a value that cannot be read is told here, not on stderr
    const int32_t balance = CurrencyController::GetBalance();
    if (capture.Errors().empty()) out << "Coins: " << balance << '\n';
    else
        out << "Coins: unreadable (" << capture.Errors().front() << ")\n";
}

}  // namespace

// Returns 0 when done, 1 when the progress is missing or cannot be used, and 5 when a running game
// holds it, the same number main uses for a folder in use.
int RunPrefsCommand(const std::filesystem::path& dataDir, const std::optional<std::filesystem::path>& dataRoot,
                    bool reset, std::ostream& out, std::ostream& err) {
    const auto file = dataDir / "prefs.sqlite";
    std::error_code ec;
    const auto folder = std::filesystem::status(dataDir, ec);
    if (std::filesystem::exists(folder) && !std::filesystem::is_directory(folder)) {
        err << "wordgame: " << dataDir.string() << " is not a folder; --data-dir names the folder that holds "
            << file.filename().string() << ".\n";
        return 1;
    }
    const bool stored = std::filesystem::exists(file, ec);
    // A folder that cannot be searched gets its own message and is not reported as holding no
    // progress.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        err << "wordgame: cannot look into " << dataDir.string() << ": " << ec.message() << ".\n";
        return 1;
    }
    if (!stored) {
        // Having nothing to delete counts as success, while having nothing to list is an error.
        if (reset) {
            out << "Nothing stored in " << dataDir.string() << "\n";
            return 0;
        }
        err << "wordgame: no progress is stored in " << dataDir.string()
            << (std::filesystem::is_directory(folder) ? " (it holds no " + file.filename().string() + ")"
                                                      : std::string(" (the folder does not exist)"))
            << ".\n";
        return 1;
    }
    if (reset) {
        engine::PreferenceStore& store = engine::Preferences();
        const bool opened = store.Open(file);
        // Asked before `opened`, so that a store in use ends with status 5 and its own advice, not
        // with the general failure.
        if (store.lockedByOther()) {
            err << "wordgame: the game is running with " << dataDir.string()
                << "; quit it first. Nothing was deleted.\n";
            return 5;
        }
        if (!opened) {
            err << "wordgame: the stored progress in " << file.string() << " cannot be opened ("
                << store.saveProblem() << "). Nothing was deleted.\n";
            return 1;
        }
        // Counted before DeleteAll, which would leave nothing to count.
        const auto count = store.Entries().size();
        out << "Deleting all " << count << " stored entries in " << file.string() << "\n";
        store.DeleteAll();
        return store.Save() ? 0 : 1;
    }
    // Listing changes nothing, not even a damaged file.
    std::string error;
    bool newer = false;
    const auto entries = engine::PreferenceStore::ReadFile(file, error, &newer);
    if (!entries) {
        err << "wordgame: the stored progress in " << file.string() << " cannot be read (" << error
            << "). Nothing was changed; "
            << (newer ? "a newer version of the game reads it, and this one leaves it as it is.\n"
                      : "the game sets the file aside under a new name and starts afresh when it next runs.\n");
        return 1;
    }
    // A readable store with no entries succeeds and prints neither lines nor summary.
    if (entries->empty()) return 0;
    for (const auto& e : *entries) out << e.key << '\t' << engine::ToString(e.type) << '\t' << e.value << '\n';
    PrintSummary(*entries, dataRoot, out);
    return 0;
}

namespace {
// n for a file named Level_<n>.json (n in decimal without leading zeros), else -1.
int LevelNumberOf(const std::string& file) {
    constexpr std::string_view prefix = "Level_", suffix = ".json";
    // The prefix and suffix take 11 characters, so a name must be longer to hold a digit:
    // "Level_.json" is refused, "Level_12.json" leaves "12".
    if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) || !file.ends_with(suffix)) return -1;
    const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    // Six digits fit an int without overflow; "0" passes, "007" does not.
    if (digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return -1;
    for (char ch : digits)
        if (ch < '0' || ch > '9') return -1;
    int n = -1;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
}

void PrintLayout(const GameLevel& record, std::ostream& out) {
    CrosswordGenerator generator;
    const auto answers = CUtils::BuildListFromString<std::string>(record.answers, '|');
    generator.SetWords(answers);
    const auto& placed = generator.Generate();
    for (const auto& w : placed)
        out << w.position.x << '\t' << w.position.y << '\t' << (w.horizontal ? 'H' : 'V') << '\t' << w.word << '\n';
    // Answers already handled, so that one listed twice is reported as unplaced once.
    std::vector<std::string> seen;
    for (const auto& a : answers) {
        const bool isPlaced = std::any_of(placed.begin(), placed.end(), [&](const CrossedWord& w) { return w.word == a; });
        if (!isPlaced && std::find(seen.begin(), seen.end(), a) == seen.end()) out << "unplaced\t" << a << '\n';
        seen.push_back(a);
    }
}
}  // namespace

int RunLayoutCommand(const std::filesystem::path& dataRoot, int level, bool all, std::ostream& out) {
    engine::Engine engine;
    engine.resources().SetRoot(dataRoot);
    std::vector<int> levels;
    if (all) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dataRoot / "levels", ec))
            if (const int n = LevelNumberOf(entry.path().filename().string()); n >= 0) levels.push_back(n);
        // Directory order is unspecified; sorting by number puts 9 before 10.
        std::sort(levels.begin(), levels.end());
    } else {
        levels.push_back(level);
    }
    // Each layout is made on its own, so a long list is made on worker
    // threads; layouts are printed, and failures logged, in level order.
    struct Made {
        std::string layout, error;
        bool ok = false;
    };
    // Sized before any thread starts and never resized, so each worker can write its own element
    // without a lock.
    std::vector<Made> made(levels.size());
    const engine::ResourceStore& store = engine.resources();
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add gives each index to one worker; a worker stops once its index is past the end.
        for (size_t i; (i = next.fetch_add(1)) < levels.size();) {
            Made& m = made[i];
            const auto text = store.LoadText(Tallowin::Utils::ResourceName(levels[i]), &m.error);
            const auto record = text ? Tallowin::Utils::Parse(*text, m.error) : std::nullopt;
            // The slot keeps ok false and its error, which is logged after the join.
            if (!record) continue;
            std::ostringstream layout;
            if (all) layout << "Level_" << levels[i] << '\n';
            PrintLayout(*record, layout);
            m.layout = layout.str();
            m.ok = true;
        }
    };
    // Under 64 levels the calling thread does it all. Otherwise 1 to 4 threads work;
    // hardware_concurrency may return 0, which the clamp raises to 1.
    const size_t threads = levels.size() < 64 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> pool;
    // Counts from 1 because the caller is a worker too: 4 threads means 3 in the pool.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    int failures = 0;
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (made[i].ok) {
            text += made[i].layout;
            continue;
        }
        // Layouts gathered so far go out before the error is logged, which keeps both in level
        // order.
        out << text;
        text.clear();
        engine::Log::Error("Cannot load level record " + Tallowin::Utils::ResourceName(levels[i]) + ": " +
                           made[i].error);
        ++failures;
    }
    out << text;
    return failures == 0 ? 0 : 1;
}

int RunDailyCommand(const std::filesystem::path& dataRoot, const std::string& date, std::ostream& out,
                    std::ostream& err) {
    engine::Engine engine;
    engine.resources().SetRoot(dataRoot);
    const words::CalendarDate day = date.empty() ? DailyLevel::Today() : *words::CalendarDate::Parse(date);
    // Set up before the planner is fetched, so that the first error logged there can be given as
    // the reason.
    engine::LogCapture capture;
    const words::LevelPlanner* planner = WordPlanner::Get();
    if (!planner) {
        err << "wordgame: " << (capture.Errors().empty() ? "no word table" : capture.Errors().front()) << '\n';
        return 1;
    }
    try {
        // The whole record is made before anything is written, so a failed plan leaves no partial
        // output.
        out << words::LevelRecordJson(planner->PlanDaily(day));
    } catch (const std::runtime_error& e) {
        err << "wordgame: cannot make the daily level of " << day.ToString() << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
