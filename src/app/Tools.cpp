#include "app/Tools.h"

#include <algorithm>
#include <iostream>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "game/board/CrosswordGenerator.h"
#include "game/flow/CUtils.h"
#include "game/flow/LevelLoader.h"

int RunPrefsCommand(const std::filesystem::path& dataDir, bool reset, std::ostream& out) {
    engine::PreferenceStore& store = engine::Preferences();
    const auto file = dataDir / "prefs.sqlite";
    if (!std::filesystem::exists(file)) {
        if (reset) out << "Nothing stored in " << dataDir.string() << "\n";
        return 0;
    }
    if (!store.Open(file)) return 1;
    if (reset) {
        const auto count = store.Entries().size();
        out << "Deleting all " << count << " stored entries in " << file.string() << "\n";
        store.DeleteAll();
        return store.Save() ? 0 : 1;
    }
    for (const auto& e : store.Entries()) out << e.key << '\t' << engine::ToString(e.type) << '\t' << e.value << '\n';
    return 0;
}

namespace {
// n for a file named Level_<n>.json (n in decimal without leading zeros), else -1.
int LevelNumberOf(const std::string& file) {
    constexpr std::string_view prefix = "Level_", suffix = ".json";
    if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) || !file.ends_with(suffix)) return -1;
    const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    if (digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return -1;
    for (char ch : digits)
        if (ch < '0' || ch > '9') return -1;
    return std::stoi(digits);
}

void PrintLayout(const GameLevel& record, std::ostream& out) {
    CrosswordGenerator generator;
    const auto answers = CUtils::BuildListFromString<std::string>(record.answers, '|');
    generator.SetWords(answers);
    const auto& placed = generator.Generate();
    for (const auto& w : placed)
        out << w.position.x << '\t' << w.position.y << '\t' << (w.horizontal ? 'H' : 'V') << '\t' << w.word << '\n';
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
        std::sort(levels.begin(), levels.end());
    } else {
        levels.push_back(level);
    }
    int failures = 0;
    for (int n : levels) {
        const auto record = Tallowin::Utils::Load(n);
        if (!record) {
            ++failures;
            continue;
        }
        if (all) out << "Level_" << n << '\n';
        PrintLayout(*record, out);
    }
    return failures == 0 ? 0 : 1;
}
