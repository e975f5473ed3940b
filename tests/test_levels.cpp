// Checks every shipped level record in data/levels against the rules the
// level author follows: formable answers that all land on the board, clean
// extra words, no offensive words, unique letter sets and the difficulty curve.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/CrosswordGenerator.h"

namespace {

constexpr int kLevels = 721;
const std::filesystem::path kSourceDir = WORDGAME_SOURCE_DIR;

struct Level {
    std::string word;
    std::vector<std::string> answers;
    std::vector<std::string> validWords;
};

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::string piece;
    for (char c : text + '|') {
        if (c != '|') {
            piece += c;
        } else if (!piece.empty()) {
            out.push_back(piece);
            piece.clear();
        }
    }
    return out;
}

std::filesystem::path LevelFile(int n) { return kSourceDir / "data" / "levels" / ("Level_" + std::to_string(n) + ".json"); }

// Every record, read once; a record that is missing or malformed fails here.
const std::vector<Level>& Levels() {
    static const std::vector<Level> levels = [] {
        std::vector<Level> out;
        for (int n = 0; n < kLevels; ++n) {
            std::ifstream in(LevelFile(n));
            const auto json = nlohmann::json::parse(in, nullptr, false);
            Level level;
            const bool ok = json.is_object() && json.size() == 3 && json.contains("word") &&
                            json["word"].is_string() && json.contains("answers") && json["answers"].is_string() &&
                            json.contains("validWords") && json["validWords"].is_string();
            EXPECT_TRUE(ok) << LevelFile(n) << " is not a level record";
            if (ok) {
                level.word = json["word"].get<std::string>();
                level.answers = SplitList(json["answers"].get<std::string>());
                level.validWords = SplitList(json["validWords"].get<std::string>());
            }
            out.push_back(std::move(level));
        }
        return out;
    }();
    return levels;
}

std::array<int, 26> Counts(const std::string& word) {
    std::array<int, 26> counts{};
    for (char c : word) {
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower >= 'a' && lower <= 'z') ++counts[static_cast<std::size_t>(lower - 'a')];
    }
    return counts;
}

bool FormableFrom(const std::string& word, const std::string& wheel) {
    const auto need = Counts(word), have = Counts(wheel);
    for (std::size_t k = 0; k < need.size(); ++k) {
        if (need[k] > have[k]) return false;
    }
    return true;
}

bool AllOf(const std::string& s, char lo, char hi) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return c >= lo && c <= hi; });
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST(ShippedLevels, ExactlyLevelsZeroTo720Exist) {
    for (int n = 0; n < kLevels; ++n) EXPECT_TRUE(std::filesystem::exists(LevelFile(n))) << n;
    EXPECT_FALSE(std::filesystem::exists(LevelFile(kLevels)));
    EXPECT_EQ(Levels().size(), static_cast<std::size_t>(kLevels));
}

TEST(ShippedLevels, TutorialIsFixed) {
    const Level& tutorial = Levels().at(0);
    EXPECT_EQ(tutorial.word, "TEH");
    EXPECT_EQ(tutorial.answers, (std::vector<std::string>{"THE", "HE"}));
    // The wheel shows the tutorial's letters in the order 0, 2, 1.
    const std::string shown{tutorial.word[0], tutorial.word[2], tutorial.word[1]};
    EXPECT_EQ(shown, "THE");
}

TEST(ShippedLevels, AnswersAreFormableAndAllOnTheBoard) {
    for (int n = 0; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        SCOPED_TRACE("Level_" + std::to_string(n));
        EXPECT_TRUE(AllOf(level.word, 'A', 'Z')) << level.word;
        ASSERT_FALSE(level.answers.empty());
        std::set<std::string> unique(level.answers.begin(), level.answers.end());
        EXPECT_EQ(unique.size(), level.answers.size()) << "repeated answer";
        for (const std::string& answer : level.answers) {
            EXPECT_TRUE(AllOf(answer, 'A', 'Z')) << answer;
            EXPECT_TRUE(answer.size() >= 3 || (n == 0 && answer == "HE")) << answer;
            EXPECT_TRUE(FormableFrom(answer, level.word)) << answer;
        }
        CrosswordGenerator gen;
        gen.SetWords(level.answers);
        gen.RTL = false;
        EXPECT_EQ(gen.Generate().size(), level.answers.size()) << "an answer is left off the board";
    }
}

TEST(ShippedLevels, ValidWordsAreLowerCaseFormableAndNotAnswers) {
    for (int n = 0; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        SCOPED_TRACE("Level_" + std::to_string(n));
        std::set<std::string> answers;
        for (const std::string& a : level.answers) answers.insert(Lower(a));
        std::set<std::string> seen;
        for (const std::string& w : level.validWords) {
            EXPECT_TRUE(AllOf(w, 'a', 'z')) << w;
            EXPECT_GE(w.size(), 3u) << w;
            EXPECT_TRUE(FormableFrom(w, level.word)) << w;
            EXPECT_FALSE(answers.count(w)) << w << " is an answer";
            EXPECT_TRUE(seen.insert(w).second) << w << " listed twice";
        }
    }
}

TEST(ShippedLevels, NoBlockedWordAppears) {
    std::ifstream in(kSourceDir / "tools" / "levelgen" / "blocklist.txt");
    ASSERT_TRUE(in) << "blocklist missing";
    std::set<std::string> blocked;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) blocked.insert(Lower(line));
    }
    ASSERT_GT(blocked.size(), 100u);
    for (int n = 0; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        EXPECT_FALSE(blocked.count(Lower(level.word))) << n << ": wheel " << level.word;
        for (const std::string& a : level.answers) EXPECT_FALSE(blocked.count(Lower(a))) << n << ": " << a;
        for (const std::string& w : level.validWords) EXPECT_FALSE(blocked.count(w)) << n << ": " << w;
    }
}

// The first answer is the base word: it uses every wheel letter, and the wheel
// shows those letters in another order.
TEST(ShippedLevels, BaseWordsAndLetterSetsDoNotRepeat) {
    std::map<std::array<int, 26>, int> letterSets;
    std::map<std::string, int> lastUse;
    for (int n = 0; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        ASSERT_FALSE(level.answers.empty()) << n;
        const std::string& base = level.answers[0];
        EXPECT_EQ(Counts(base), Counts(level.word)) << n << ": base " << base << ", wheel " << level.word;
        EXPECT_NE(base, level.word) << n;

        const auto [set, fresh] = letterSets.emplace(Counts(level.word), n);
        EXPECT_TRUE(fresh) << "levels " << set->second << " and " << n << " share their letters";
        const auto it = lastUse.find(base);
        EXPECT_TRUE(it == lastUse.end() || n - it->second > 50) << base << " at " << it->second << " and " << n;
        lastUse[base] = n;
    }
}

TEST(ShippedLevels, DifficultyGrows) {
    std::size_t letters = 0;
    for (int n = 1; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        SCOPED_TRACE("Level_" + std::to_string(n));
        EXPECT_GE(level.word.size(), letters) << "wheel shrinks";
        letters = level.word.size();
        EXPECT_LE(letters, 7u);
        if (n <= 20) {
            EXPECT_EQ(letters, 3u);
            EXPECT_GE(level.answers.size(), 2u);
            EXPECT_LE(level.answers.size(), 3u);
        }
        if (n >= kLevels - 100) {
            EXPECT_GE(level.answers.size(), 8u);
            EXPECT_LE(level.answers.size(), 12u);
        }
    }
}
