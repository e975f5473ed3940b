#include "app/Tools.h"

#include <algorithm>
#include <iostream>
#include <regex>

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
        const std::regex name("Level_(0|[1-9][0-9]*)\\.json");
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dataRoot / "levels", ec)) {
            std::smatch m;
            const std::string file = entry.path().filename().string();
            if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
        }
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
