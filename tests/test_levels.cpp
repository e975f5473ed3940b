// Checks every shipped level record in data/levels against the rules the
// level author follows: formable answers that all land on the board, clean
// extra words, no offensive words, everyday answers fit for every age,
// unique letter sets, answers that seldom come back and the difficulty curve.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/words/CrosswordGenerator.h"
#include "game/flow/CUtils.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelPack.h"
#include "TestSupport.h"

namespace {

constexpr int kLevels = 721;
using testsupport::kSourceDir;

struct Level {
    std::string word;
    std::vector<std::string> answers;
    std::vector<std::string> validWords;
};

std::filesystem::path LevelFile(int n) { return kSourceDir / "data" / "levels" / ("Level_" + std::to_string(n) + ".json"); }

// Every record, read once; a record that is missing or malformed fails here.
const std::vector<Level>& Levels() {
    static const std::vector<Level> levels = [] {
        std::vector<Level> out;
        for (int n = 0; n < kLevels; ++n) {
            // Read through the game's own loader, so a record it would
            // refuse fails here too.
            std::ifstream in(LevelFile(n));
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::string error;
            const std::optional<GameLevel> record = Tallowin::Utils::Parse(text, error);
            EXPECT_TRUE(record) << LevelFile(n) << " is not a level record: " << error;
            Level level;
            if (record) {
                level.word = record->word;
                level.answers = CUtils::BuildListFromString<std::string>(record->answers, '|');
                level.validWords = CUtils::BuildListFromString<std::string>(record->validWords, '|');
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

// A word list of the level author: one word per line, '#' comments.
std::set<std::string> ReadWordList(const std::string& name) {
    std::ifstream in(kSourceDir / "tools" / "levelgen" / name);
    EXPECT_TRUE(in) << name << " missing";
    std::set<std::string> words;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') words.insert(Lower(line));
    }
    return words;
}

// Counts of the frequency table the answers are ranked by (occurrences in
// 51 million words of everyday speech).
const std::map<std::string, long long>& Frequencies() {
    static const std::map<std::string, long long> counts = [] {
        std::map<std::string, long long> out;
        std::ifstream in(kSourceDir / "tools" / "levelgen" / "frequency.tsv");
        EXPECT_TRUE(in) << "frequency.tsv missing";
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const auto tab = line.find('\t');
            out[line.substr(0, tab)] = std::stoll(line.substr(tab + 1));
        }
        return out;
    }();
    return counts;
}

long long CountOf(const std::string& answer) {
    const auto it = Frequencies().find(Lower(answer));
    return it == Frequencies().end() ? 0 : it->second;
}

// A bonus level has a longer wheel than the level after it: a seven-letter
// word among the shorter wheels of its band.
bool IsBonus(int n) {
    return n > 0 && n + 1 < kLevels && Levels()[static_cast<std::size_t>(n)].word.size() >
                                           Levels()[static_cast<std::size_t>(n + 1)].word.size();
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

TEST(ShippedLevels, DifficultyGrowsBandByBandWithAFewBonusLevels) {
    std::vector<int> bonus;
    int previous = 0;  // the last level that is not a bonus
    for (int n = 1; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        SCOPED_TRACE("Level_" + std::to_string(n));
        const std::size_t letters = level.word.size(), answers = level.answers.size();
        EXPECT_GE(letters, 3u);
        EXPECT_LE(letters, 7u) << "the wheel holds seven letters at most";
        if (IsBonus(n)) {
            bonus.push_back(n);
            EXPECT_EQ(letters, 7u);
            continue;
        }
        if (n <= 4) {
            EXPECT_EQ(letters, 3u) << "three-letter wheels only for a handful of levels";
        }
        if (n >= 25) {
            EXPECT_GE(letters, 5u) << "four letters soon after";
        }
        if (n >= kLevels - 100) {
            EXPECT_EQ(letters, 7u);
            EXPECT_GE(answers, 10u);
            EXPECT_LE(answers, 12u);
        }
        if (previous > 0) {
            const Level& before = Levels()[static_cast<std::size_t>(previous)];
            EXPECT_GE(letters, before.word.size()) << "wheel shrinks";
            if (letters == before.word.size()) {
                EXPECT_GE(answers, before.answers.size()) << "the answer count falls inside a band";
            } else {
                EXPECT_EQ(letters, before.word.size() + 1) << "a band skipped";
                if (letters > 4) {
                    EXPECT_LT(answers, before.answers.size()) << "no dip at the start of the band";
                }
            }
        }
        previous = n;
    }
    EXPECT_GE(bonus.size(), 3u);
    EXPECT_LE(bonus.size(), 10u);
}

TEST(ShippedLevels, AnswersAreEverydayWordsAndEarlyOnesAChildKnows) {
    std::size_t total = 0;
    std::vector<std::string> uncommon;
    for (int n = 1; n < kLevels; ++n) {
        for (const std::string& answer : Levels()[static_cast<std::size_t>(n)].answers) {
            ++total;
            const long long count = CountOf(answer);
            // Fewer than one in a million words: most players would not say it in a year.
            if (count < 51) uncommon.push_back(answer + " (level " + std::to_string(n) + ")");
            // Ten per million or more: the words of the first forty levels.
            if (n <= 40) {
                EXPECT_GE(count, 510) << "level " << n << ": " << answer;
            }
        }
    }
    ASSERT_GT(total, 5000u);
    EXPECT_LT(uncommon.size() * 200, total) << testing::PrintToString(uncommon);
}

// Words such as die, gun, drug or hate are never answers and never what the
// wheel spells, but a player who finds one still gets an extra word.
TEST(ShippedLevels, NeverAnswersAreNeitherAnswersNorWheelsButStayExtraWords) {
    const std::set<std::string> sensitive = ReadWordList("sensitive.txt");
    ASSERT_GT(sensitive.size(), 150u);
    for (const char* w : {"weed", "butt", "die", "dead", "kill", "murder", "gun", "weapon", "drug", "hate", "slay"})
        EXPECT_TRUE(sensitive.count(w)) << w;
    std::set<std::string> extra;
    for (int n = 0; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        EXPECT_FALSE(sensitive.count(Lower(level.word))) << n << ": wheel " << level.word;
        for (const std::string& a : level.answers) EXPECT_FALSE(sensitive.count(Lower(a))) << n << ": " << a;
        for (const std::string& w : level.validWords)
            if (sensitive.count(w)) extra.insert(w);
    }
    for (const char* w : {"die", "dead", "gun", "hate", "drug"}) EXPECT_TRUE(extra.count(w)) << w << " is no extra word";
}

// No answer is in more than 3 % of the levels, and at most 5 % of all
// answers were answers of one of the ten levels before theirs.
TEST(ShippedLevels, AnswersComeBackRarelyAndNeverSoon) {
    std::map<std::string, std::vector<int>> levelsOf;
    std::size_t total = 0, recent = 0;
    for (int n = 0; n < kLevels; ++n) {
        for (const std::string& a : Levels()[static_cast<std::size_t>(n)].answers) {
            std::vector<int>& where = levelsOf[a];
            if (n > 0) {
                ++total;
                if (!where.empty() && n - where.back() <= 10) ++recent;
            }
            where.push_back(n);
        }
    }
    for (const auto& [answer, where] : levelsOf) EXPECT_LE(where.size() * 100, 3u * kLevels) << answer;
    ASSERT_GT(total, 5000u);
    EXPECT_LE(recent * 100, total * 5) << recent << " of " << total;
}

// A plural or third person (the answer less its s, es or ies-to-y is a word
// of the same level) takes at most a third of a board.
TEST(ShippedLevels, PluralsNeverDominateABoard) {
    for (int n = 1; n < kLevels; ++n) {
        const Level& level = Levels()[static_cast<std::size_t>(n)];
        std::set<std::string> words(level.validWords.begin(), level.validWords.end());
        for (const std::string& a : level.answers) words.insert(Lower(a));
        std::size_t sForms = 0;
        for (const std::string& answer : level.answers) {
            const std::string a = Lower(answer);
            if (a.size() < 4 || a.back() != 's' || a.ends_with("ss")) continue;
            const std::string stem = a.substr(0, a.size() - 1);
            const bool es = a.ends_with("es") && words.count(a.substr(0, a.size() - 2));
            const bool ies = a.ends_with("ies") && words.count(a.substr(0, a.size() - 3) + "y");
            if (words.count(stem) || es || ies) ++sForms;
        }
        EXPECT_LE(sForms * 3, level.answers.size()) << "level " << n;
    }
}

namespace {

// The page carries the records as one level pack: every shipped record
// comes back from it as its JSON file reads, and so does a record that does
// not follow the extra-word rule the pack relies on; a damaged pack or line
// is refused.
TEST(ShippedLevels, TheLevelPackGivesEveryRecordBackAsItsFileReads) {
    std::vector<GameLevel> records;
    size_t json = 0;
    for (int n = 0; n < kLevels; ++n) {
        std::ifstream in(LevelFile(n));
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        json += text.size();
        std::string error;
        const auto record = Tallowin::Utils::Parse(text, error);
        ASSERT_TRUE(record) << n << ": " << error;
        records.push_back(*record);
    }
    records.push_back({"CAT", "CAT|ACT", "at|dog"});  // an extra word the wheel cannot spell
    records.push_back({"TAC", "CAT", "ta"});           // an extra word no other record has
    records.push_back({"C\tAT", "CAT", ""});           // a tab in the wheel
    const std::string packed = LevelPack::Write(records);
    EXPECT_LT(packed.size(), json / 2);
    std::string error;
    const auto pack = LevelPack::Read(packed, error);
    ASSERT_TRUE(pack) << error;
    ASSERT_EQ(pack->Count(), static_cast<int32_t>(records.size()));
    for (int32_t n = 0; n < pack->Count(); ++n) {
        const auto record = pack->Record(n, error);
        ASSERT_TRUE(record) << n << ": " << error;
        EXPECT_EQ(record->word, records[n].word) << n;
        EXPECT_EQ(record->answers, records[n].answers) << n;
        EXPECT_EQ(record->validWords, records[n].validWords) << n;
    }
    EXPECT_FALSE(pack->Record(pack->Count(), error));

    for (const char* bad : {"", "#wordgame-levels 2\n0\n", "#wordgame-levels 1\nx\n", "#wordgame-levels 1\n3\n0at\n",
                            "#wordgame-levels 1\n2\n0at\n5x\n", "#wordgame-levels 1\n1\nat\n"})
        EXPECT_FALSE(LevelPack::Read(bad, error)) << bad;
    const auto lines = LevelPack::Read("#wordgame-levels 1\n1\n0at\nCAT\tCAT\t\nCAT\tCAT\nCAT\tCAT\t1\nCAT\tCAT\t0,0\n"
                                       "CAT\tDOG\t\nCAT\tCAT\tx\n",
                                       error);
    ASSERT_TRUE(lines) << error;
    EXPECT_EQ(lines->Record(0, error)->validWords, "at");
    for (int32_t n = 1; n < lines->Count(); ++n) EXPECT_FALSE(lines->Record(n, error)) << n;
}

}  // namespace
