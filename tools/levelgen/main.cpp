// levelgen: writes the game's level records Level_0.json ... Level_720.json.
//
//   levelgen --out DIR [--dict DIR] [--blocklist FILE]
//
// Words come from the SCOWL lists in --dict. The same inputs always give
// byte-identical files. Prints a summary per band of levels and the run time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Dictionary.h"
#include "LevelPlanner.h"

namespace {

constexpr uint64_t kSeed = 0x5EED2024C0FFEEull;

struct Options {
    std::filesystem::path out;
    std::filesystem::path dict = "/usr/share/dict/scowl";
    std::filesystem::path blocklist = std::filesystem::path(WORDGAME_SOURCE_DIR) / "tools" / "levelgen" / "blocklist.txt";
};

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        if (arg == "--out") {
            opt.out = argv[++i];
        } else if (arg == "--dict") {
            opt.dict = argv[++i];
        } else if (arg == "--blocklist") {
            opt.blocklist = argv[++i];
        } else {
            return false;
        }
    }
    return !opt.out.empty();
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        if (!out.empty()) out += '|';
        out += s;
    }
    return out;
}

void WriteLevel(const std::filesystem::path& dir, const levelgen::PlannedLevel& level) {
    nlohmann::ordered_json record;
    record["word"] = level.wheel;
    record["answers"] = Join(level.answers);
    record["validWords"] = Join(level.validWords);
    const auto file = dir / ("Level_" + std::to_string(level.number) + ".json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << record.dump(2) << '\n';
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

struct BoardSize {
    int width = 0, height = 0;
    int Cells() const { return width * height; }
};

BoardSize BoundingBox(const std::vector<CrossedWord>& layout) {
    if (layout.empty()) return {};
    int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const CrossedWord& c : layout) {
        const int last = static_cast<int>(c.word.size()) - 1;
        const int endX = c.horizontal ? c.position.x + last : c.position.x;
        const int endY = c.horizontal ? c.position.y : c.position.y - last;  // vertical words run down
        minX = std::min({minX, c.position.x, endX});
        maxX = std::max({maxX, c.position.x, endX});
        minY = std::min({minY, c.position.y, endY});
        maxY = std::max({maxY, c.position.y, endY});
    }
    return {maxX - minX + 1, maxY - minY + 1};
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// Prints one row per band; returns the number of answers left off their boards.
std::size_t PrintSummary(const std::vector<levelgen::PlannedLevel>& levels) {
    std::printf("%-9s %-9s %7s %16s %24s %9s\n", "band", "levels", "letters", "answers min/med/max",
                "board cells min/med/max", "unplaced");
    std::size_t totalUnplaced = 0;
    for (int band = -1; band < static_cast<int>(levelgen::kBands.size()); ++band) {
        std::vector<int> answers, cells;
        std::vector<BoardSize> boxes;
        std::size_t unplaced = 0;
        int first = -1, last = -1, letters = 0;
        for (const auto& level : levels) {
            if (level.band != band) continue;
            if (first < 0) first = level.number;
            last = level.number;
            letters = static_cast<int>(level.wheel.size());
            answers.push_back(static_cast<int>(level.answers.size()));
            const BoardSize box = BoundingBox(level.layout);
            cells.push_back(box.Cells());
            unplaced += level.answers.size() - level.layout.size();
        }
        if (first < 0) continue;
        totalUnplaced += unplaced;
        const std::string name = band < 0 ? "tutorial" : "band " + std::to_string(band + 1);
        const std::string range = std::to_string(first) + "-" + std::to_string(last);
        std::printf("%-9s %-9s %7d %9d/%d/%d %16d/%d/%d %9zu\n", name.c_str(), range.c_str(), letters,
                    *std::min_element(answers.begin(), answers.end()), Median(answers),
                    *std::max_element(answers.begin(), answers.end()),
                    *std::min_element(cells.begin(), cells.end()), Median(cells),
                    *std::max_element(cells.begin(), cells.end()), unplaced);
    }
    return totalUnplaced;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::cerr << "usage: levelgen --out DIR [--dict DIR] [--blocklist FILE]\n";
        return 2;
    }
    try {
        const auto blocked = levelgen::LoadBlocklist(opt.blocklist);
        const auto dict = levelgen::Dictionary::Load(opt.dict, blocked);
        levelgen::LevelPlanner planner(dict, blocked, kSeed);
        const auto levels = planner.Plan();

        std::filesystem::create_directories(opt.out);
        for (const auto& level : levels) WriteLevel(opt.out, level);

        const std::size_t unplaced = PrintSummary(levels);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start).count();
        std::printf("levelgen: %zu dictionary words, %zu blocked; wrote %zu records to %s in %lld ms\n",
                    dict.Words().size(), blocked.size(), levels.size(), opt.out.string().c_str(),
                    static_cast<long long>(ms));
        if (unplaced != 0) {
            std::cerr << "levelgen: " << unplaced << " answers are not on their boards\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
