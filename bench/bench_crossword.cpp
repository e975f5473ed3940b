// Crossword layout speed: every shipped level record, and a fixed synthetic
// set of 721 answer lists. Reported as time per layout.
#include <benchmark/benchmark.h>

#include "engine/Random.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/words/CrosswordGenerator.h"

namespace {

using AnswerLists = std::vector<std::vector<std::string>>;

// Splits on the bar and drops empty pieces, so "AB||CD|" gives AB and CD, and an empty text gives
// an empty list.
std::vector<std::string> SplitAnswers(const std::string& text) {
    std::vector<std::string> out;
    std::string piece;
    for (char c : text) {
        if (c == '|') {
            if (!piece.empty()) out.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last answer has no bar after it, so the loop leaves it in piece.
    if (!piece.empty()) out.push_back(piece);
    return out;
}

// Read once, on the first call, and kept in a static, so later calls cost no file access. A
// missing folder gives an empty set, which RunLayouts reports as a skip.
const AnswerLists& ShippedLevels() {
    static const AnswerLists lists = [] {
        AnswerLists out;
        const std::filesystem::path dir = std::filesystem::path(WORDGAME_SOURCE_DIR) / "data" / "levels";
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // With the error code passed, a folder that cannot be opened gives an end iterator and no
        // passes instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Level_") && name.ends_with(".json")) files.push_back(entry.path());
        }
        // Directory order is unspecified; sorting fixes the order of the layouts from run to run.
        // It goes by text, so Level_10 comes before Level_2.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            // With exceptions turned off, a malformed file parses to a discarded value, which is
            // not an object, so the test below passes over it.
            const auto record = nlohmann::json::parse(in, nullptr, false);
            if (record.is_object() && record.contains("answers") && record["answers"].is_string()) {
                out.push_back(SplitAnswers(record["answers"].get<std::string>()));
            }
        }
        return out;
    }();
    return lists;
}

// 721 lists of 4 to 12 answers. Each list draws its answers from the letters
// of one base word (each letter used at most once per answer), as a level
// does, so the answers share letters and cross.
const AnswerLists& SyntheticLevels() {
    static const AnswerLists lists = [] {
        static const char* const kBases[] = {
            "garden",  "planets", "streams", "painter", "capture", "orange",  "silver",  "blanket",
            "monster", "harvest", "picture", "kitchen", "weather", "dolphin", "lantern", "station",
            "printer", "country", "balance", "teacher", "morning", "rainbow", "journey", "brother",
            "pattern", "captain", "diamond", "example", "factory", "general", "holiday", "measure",
            "natural", "outside", "package", "quarter", "reading", "science", "thunder", "uniform",
            "village", "western", "another", "between", "current", "destroy", "element", "freedom",
        };
        // One generator with a fixed seed feeds all the lists in turn, so adding, removing or
        // reordering a draw changes the lists after it and makes timings incomparable with earlier
        // ones.
        engine::Random rng(20240611);
        AnswerLists out;
        for (int level = 0; level < 721; ++level) {
            const std::string base = kBases[rng.Range(0, static_cast<int>(std::size(kBases)))];
            std::vector<std::string> answers{base};
            // The upper bound is exclusive, so this is 4 to 12, with the base word counted as the
            // first answer.
            const auto count = static_cast<size_t>(rng.Range(4, 13));
            // Repeated words use up an attempt without adding an answer; the cap ends the loop
            // even then, at the price of a list shorter than count.
            for (int attempts = 0; answers.size() < count && attempts < 200; ++attempts) {
                std::string pool = base;
                const int length = rng.Range(3, static_cast<int>(base.size()) + 1);
                std::string word;
                for (int k = 0; k < length; ++k) {
                    const auto pick = static_cast<size_t>(rng.Range(0, static_cast<int>(pool.size())));
                    word += pool[pick];
                    // Taking the letter out of the pool limits each word to the base's own
                    // letters: "balance" can give two As but only one B.
                    pool.erase(pick, 1);
                }
                if (std::find(answers.begin(), answers.end(), word) == answers.end()) answers.push_back(word);
            }
            out.push_back(std::move(answers));
        }
        return out;
    }();
    return lists;
}

// One iteration lays out the whole set, with a new generator for each list, so construction and
// SetWords are timed along with Generate.
void RunLayouts(benchmark::State& state, const AnswerLists& lists) {
    if (lists.empty()) {
        state.SkipWithError("no level records found");
        return;
    }
    for (auto _ : state) {
        for (const auto& answers : lists) {
            CrosswordGenerator gen;
            gen.SetWords(answers);
            benchmark::DoNotOptimize(gen.Generate().data());
        }
    }
    // The rate flag multiplies the set size by the iterations and divides by the time; the invert
    // flag turns that into seconds per layout. 721 lists at 0.0721 s an iteration show as 0.0001
    // s.
    state.counters["per_layout"] = benchmark::Counter(
        static_cast<double>(lists.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["layouts"] = static_cast<double>(lists.size());
}

// The lists are built while the argument is evaluated, before the timed loop starts.
void BM_CrosswordShippedLevels(benchmark::State& state) { RunLayouts(state, ShippedLevels()); }
void BM_CrosswordSynthetic(benchmark::State& state) { RunLayouts(state, SyntheticLevels()); }

}  // namespace

BENCHMARK(BM_CrosswordShippedLevels)->Name("CrosswordGenerator.Generate/shipped_levels");
BENCHMARK(BM_CrosswordSynthetic)->Name("CrosswordGenerator.Generate/synthetic_721");
