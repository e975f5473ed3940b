// levelgen: writes the game's level records Level_0.json ... Level_720.json
// and, with --table, the word table the game plans its daily level and the
// levels past those from (data/words.txt).
//
//   levelgen --out DIR [--table FILE] [--dict DIR] [--freq FILE] [--blocklist FILE]
//            [--sensitive FILE] [--rarest N] [--most-used N]
//
// Words come from the SCOWL lists in --dict, ranked by how often they occur
// in everyday English (--freq, the shipped frequency table). The levels are
// planned from the word table as the game reads it, so the table carries
// all the planner uses. The same inputs always give byte-identical files. Prints a summary per band of levels, the
// share of answers per frequency rank, how often answers come back, the least
// common and the most used answers and the run time.
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "WordLists.h"
#include "game/words/LevelPlanner.h"
#include "game/words/WordTable.h"

namespace {


struct Options {
    std::filesystem::path out;
    std::filesystem::path table;
    std::filesystem::path dict = "/usr/share/dict/scowl";
    std::filesystem::path blocklist = ToolDir() / "blocklist.txt";
    std::filesystem::path sensitive = ToolDir() / "sensitive.txt";
    std::filesystem::path freq = ToolDir() / "frequency.tsv";
    int rarest = 30;  // how many of the least common answers to list
    int mostUsed = 20;  // how many of the most used answers to list

    static std::filesystem::path ToolDir() { return std::filesystem::path(WORDGAME_SOURCE_DIR) / "tools" / "levelgen"; }
};

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        if (arg == "--out") {
            opt.out = argv[++i];
        } else if (arg == "--table") {
            opt.table = argv[++i];
        } else if (arg == "--dict") {
            opt.dict = argv[++i];
        } else if (arg == "--blocklist") {
            opt.blocklist = argv[++i];
        } else if (arg == "--sensitive") {
            opt.sensitive = argv[++i];
        } else if (arg == "--freq") {
            opt.freq = argv[++i];
        } else if (arg == "--rarest") {
            opt.rarest = std::stoi(argv[++i]);
        } else if (arg == "--most-used") {
            opt.mostUsed = std::stoi(argv[++i]);
        } else {
            return false;
        }
    }
    return !opt.out.empty();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteLevel(const std::filesystem::path& dir, const words::PlannedLevel& level) {
    WriteFile(dir / ("Level_" + std::to_string(level.number) + ".json"), words::LevelRecordJson(level));
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// Frequency-rank classes of the summary: an answer's rank is its row in the
// frequency table (1 = most frequent); "rare" are the answers below one
// occurrence per million words, whatever their rank.
constexpr std::array<int, 4> kRankLimits = {1000, 2500, 5000, 10000};

// How answers come back: the levels each answer is in (in order), and per
// level how many of its answers were answers of one of the kRecentLevels
// levels before it.
struct AnswerReuse {
    std::map<std::string, std::vector<int>> levelsOf;
    std::vector<std::size_t> recentRepeats;
    std::vector<std::size_t> earlierRepeats;  // answers of any level before

    explicit AnswerReuse(const std::vector<words::PlannedLevel>& levels)
        : recentRepeats(levels.size(), 0), earlierRepeats(levels.size(), 0) {
        for (std::size_t n = 0; n < levels.size(); ++n) {
            for (const std::string& answer : levels[n].answers) {
                std::vector<int>& where = levelsOf[answer];
                if (!where.empty()) ++earlierRepeats[n];
                if (!where.empty() && static_cast<int>(n) - where.back() <= words::kRecentLevels) {
                    ++recentRepeats[n];
                }
                where.push_back(static_cast<int>(n));
            }
        }
    }
    std::size_t LevelsOf(const std::string& answer) const { return levelsOf.at(answer).size(); }
};

std::string Percent(std::size_t part, std::size_t whole) {
    if (whole == 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

// Prints one row per band, the bonus levels and all levels after the
// tutorial; returns whether every answer is on its board and the variety
// goals are met.
bool PrintSummary(const std::vector<words::PlannedLevel>& levels, const AnswerReuse& reuse,
                  const levelgen::Frequencies& freq) {
    std::printf("%-8s %-7s %5s %11s %5s %13s %7s | %-39s %5s %8s | %-13s\n", "band", "levels", "wheel", "answers",
                "short", "board cells", "board", "share of answers by frequency rank", "rare", "unplaced",
                "answers reused");
    std::printf("%-8s %-7s %5s %11s %5s %13s %7s | %7s %7s %7s %7s %7s %5s %8s | %6s %6s\n", "", "", "",
                "min/med/max", "", "min/med/max", "max", "<=1k", "<=2.5k", "<=5k", "<=10k", ">10k", "", "", "10 lvls",
                "most");
    std::size_t totalUnplaced = 0, answersAfterTutorial = 0, repeatsAfterTutorial = 0, mostLevels = 0,
                earlierAfterTutorial = 0;
    const int bonusRow = static_cast<int>(words::kBands.size());
    const int allRow = bonusRow + 1;
    for (int band = -1; band <= allRow; ++band) {
        std::vector<int> answers, cells;
        std::array<std::size_t, kRankLimits.size() + 1> byRank{};
        std::size_t unplaced = 0, rare = 0, total = 0, shortOfTarget = 0, repeats = 0, most = 0;
        int maxW = 0, maxH = 0, minLetters = 99, maxLetters = 0;
        std::string range;
        for (const auto& level : levels) {
            const bool inRow = band == allRow     ? level.band >= 0
                               : band == bonusRow ? level.bonus
                                                  : (!level.bonus && level.band == band);
            if (!inRow) continue;
            if (static_cast<int>(level.answers.size()) < level.target) ++shortOfTarget;
            if (band == bonusRow) {
                range = std::to_string(answers.size() + 1) + " lvls";
            } else if (range.empty()) {
                range = std::to_string(level.number);
            } else {
                range = range.substr(0, range.find('-')) + "-" + std::to_string(level.number);
            }
            minLetters = std::min(minLetters, static_cast<int>(level.wheel.size()));
            maxLetters = std::max(maxLetters, static_cast<int>(level.wheel.size()));
            answers.push_back(static_cast<int>(level.answers.size()));
            const words::BoardSize box = words::BoundingBox(level.layout);
            cells.push_back(box.Cells());
            maxW = std::max(maxW, box.width);
            maxH = std::max(maxH, box.height);
            unplaced += level.answers.size() - level.layout.size();
            repeats += reuse.recentRepeats[static_cast<std::size_t>(level.number)];
            for (const std::string& a : level.answers) most = std::max(most, reuse.LevelsOf(a));
            if (level.band < 0) continue;  // the tutorial's HE is not in the tables
            for (const words::DictWord* w : level.answerWords) {
                ++total;
                std::size_t k = 0;
                while (k < kRankLimits.size() && freq.RankOf(w->text) > kRankLimits[k]) ++k;
                ++byRank[k];
                if (w->count < words::kUncommonBelow) ++rare;
            }
        }
        if (answers.empty()) continue;
        if (band == allRow) {
            answersAfterTutorial = total;
            repeatsAfterTutorial = repeats;
            for (const auto& level : levels) {
                if (level.band >= 0) earlierAfterTutorial += reuse.earlierRepeats[static_cast<std::size_t>(level.number)];
            }
        } else {
            totalUnplaced += unplaced;
        }
        mostLevels = std::max(mostLevels, most);
        const std::string name = band == allRow     ? "all"
                                 : band == bonusRow ? "bonus"
                                 : band < 0         ? "tutorial"
                                                    : "band " + std::to_string(band + 1);
        const std::string wheel = minLetters == maxLetters ? std::to_string(minLetters)
                                                           : std::to_string(minLetters) + "-" + std::to_string(maxLetters);
        char answerCol[32], cellCol[32], boardCol[16];
        std::snprintf(answerCol, sizeof answerCol, "%d/%d/%d", *std::min_element(answers.begin(), answers.end()),
                      Median(answers), *std::max_element(answers.begin(), answers.end()));
        std::snprintf(cellCol, sizeof cellCol, "%d/%d/%d", *std::min_element(cells.begin(), cells.end()),
                      Median(cells), *std::max_element(cells.begin(), cells.end()));
        std::snprintf(boardCol, sizeof boardCol, "%dx%d", maxW, maxH);
        std::printf("%-8s %-7s %5s %11s %5zu %13s %7s |", name.c_str(), range.c_str(), wheel.c_str(), answerCol,
                    shortOfTarget, cellCol, boardCol);
        for (std::size_t n : byRank) std::printf(" %7s", Percent(n, total).c_str());
        std::printf(" %5zu %8zu | %7s %6zu\n", rare, unplaced, Percent(repeats, total).c_str(), most);
    }
    std::printf("bonus levels:");
    for (int n : words::kBonusLevels) std::printf(" %d", n);
    std::printf("; short: levels with fewer answers than the curve asks; rare: below 1 per million words\n");

    // The variety goals: no answer in more than 3 % of the levels, and few
    // answers that were answers a few levels before.
    const std::size_t mostAllowed = static_cast<std::size_t>(words::kMaxAnswerLevels);
    const bool spreadOk = mostLevels <= mostAllowed;
    const bool recentOk = repeatsAfterTutorial * 100 <=
                          answersAfterTutorial * static_cast<std::size_t>(words::kMaxRecentRepeatPercent);
    std::printf("reused: %zu answers, %s, were answers of one of the %d levels before (goal at most %d%%); %s were "
                "answers of some level before\n",
                repeatsAfterTutorial, Percent(repeatsAfterTutorial, answersAfterTutorial).c_str(),
                words::kRecentLevels, words::kMaxRecentRepeatPercent,
                Percent(earlierAfterTutorial, answersAfterTutorial).c_str());
    std::printf("most used: an answer in %zu levels, %s of them (goal at most %zu levels, 3%%)\n", mostLevels,
                Percent(mostLevels, levels.size()).c_str(), mostAllowed);
    if (totalUnplaced != 0) std::cerr << "levelgen: " << totalUnplaced << " answers are not on their boards\n";
    if (!spreadOk || !recentOk) std::cerr << "levelgen: the answers miss a variety goal\n";
    return totalUnplaced == 0 && spreadOk && recentOk;
}

// The least common answers of all levels, with their counts, ranks and levels.
void PrintRarest(const std::vector<words::PlannedLevel>& levels, int howMany, const levelgen::Frequencies& freq) {
    std::map<const words::DictWord*, std::vector<int>> uses;
    for (const auto& level : levels) {
        if (level.band < 0) continue;
        for (const words::DictWord* w : level.answerWords) uses[w].push_back(level.number);
    }
    std::vector<const words::DictWord*> words;
    for (const auto& [w, where] : uses) words.push_back(w);
    std::sort(words.begin(), words.end(), [](const words::DictWord* a, const words::DictWord* b) {
        return std::tie(a->count, a->text) < std::tie(b->count, b->text);
    });
    if (words.size() > static_cast<std::size_t>(howMany)) words.resize(static_cast<std::size_t>(howMany));
    std::printf("%d least common answers: count in %.0f million words, per million, rank, levels\n", howMany,
                words::kCorpusMillions);
    for (const words::DictWord* w : words) {
        std::string where;
        for (int n : uses[w]) where += (where.empty() ? "" : ",") + std::to_string(n);
        std::printf("  %-8s %5lld %5.2f %5d  %s\n", w->text.c_str(), static_cast<long long>(w->count),
                    static_cast<double>(w->count) / words::kCorpusMillions, freq.RankOf(w->text), where.c_str());
    }
}

// The answers in the most levels, with the fewest levels between two of
// their uses and the levels they are in.
void PrintMostUsed(const AnswerReuse& reuse, int howMany) {
    std::vector<const std::pair<const std::string, std::vector<int>>*> answers;
    for (const auto& entry : reuse.levelsOf) answers.push_back(&entry);
    std::sort(answers.begin(), answers.end(), [](const auto* a, const auto* b) {
        if (a->second.size() != b->second.size()) return a->second.size() > b->second.size();
        return a->first < b->first;
    });
    if (answers.size() > static_cast<std::size_t>(howMany)) answers.resize(static_cast<std::size_t>(howMany));
    std::printf("%d most used answers: levels, fewest levels from one use to the next, levels\n", howMany);
    for (const auto* entry : answers) {
        const std::vector<int>& where = entry->second;
        int closest = 0;
        std::string list;
        for (std::size_t k = 0; k < where.size(); ++k) {
            if (k > 0 && (closest == 0 || where[k] - where[k - 1] < closest)) closest = where[k] - where[k - 1];
            list += (list.empty() ? "" : ",") + std::to_string(where[k]);
        }
        std::printf("  %-8s %3zu %4s  %s\n", entry->first.c_str(), where.size(),
                    closest == 0 ? "-" : std::to_string(closest).c_str(), list.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::cerr << "usage: levelgen --out DIR [--table FILE] [--dict DIR] [--freq FILE] [--blocklist FILE]"
                     " [--sensitive FILE] [--rarest N] [--most-used N]\n";
        return 2;
    }
    try {
        const auto blocked = levelgen::LoadBlocklist(opt.blocklist);
        const auto sensitive = levelgen::LoadBlocklist(opt.sensitive);
        const auto freq = levelgen::LoadFrequencies(opt.freq);
        // Planned from the table as the game reads it back.
        std::string error;
        std::optional<words::Dictionary> dict =
            words::ReadWordTable(words::WriteWordTable(levelgen::LoadScowl(opt.dict, blocked, sensitive, freq)), error);
        if (!dict) throw std::runtime_error("the word table does not read back: " + error);
        words::LevelPlanner planner(*dict, words::kLevelSeed);
        const auto levels = planner.Plan();

        std::filesystem::create_directories(opt.out);
        for (const auto& level : levels) WriteLevel(opt.out, level);
        std::size_t dailyBases = 0;
        if (!opt.table.empty()) {
            for (const auto& level : levels) dict->MarkLevelBase(words::Lower(level.baseWord));
            const auto bases = planner.FindDailyBases(levels);
            for (const words::DictWord* w : bases) dict->MarkDailyBase(w->text);
            dailyBases = bases.size();
            WriteFile(opt.table, words::WriteWordTable(*dict));
        }

        const AnswerReuse reuse(levels);
        const bool goalsMet = PrintSummary(levels, reuse, freq);
        PrintRarest(levels, opt.rarest, freq);
        PrintMostUsed(reuse, opt.mostUsed);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start).count();
        std::printf("levelgen: %zu dictionary words, %zu blocked, %zu never answers, %d in the frequency table; "
                    "wrote %zu records to %s",
                    dict->Words().size(), blocked.size(), sensitive.size(), freq.Size(), levels.size(),
                    opt.out.string().c_str());
        if (!opt.table.empty()) std::printf(" and the word table, %zu daily bases, to %s", dailyBases, opt.table.string().c_str());
        std::printf(" in %lld ms\n", static_cast<long long>(ms));
        if (!goalsMet) return 1;
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
