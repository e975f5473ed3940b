#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Utf8.h"
#include "game/words/CrosswordGenerator.h"

namespace {

std::vector<CrossedWord> Layout(std::vector<std::string> words, bool rtl = false) {
    CrosswordGenerator gen;
    gen.SetWords(std::move(words));
    gen.RTL = rtl;
    return gen.Generate();
}

CrossedWord At(int32_t x, int32_t y, std::string word, bool horizontal) {
    return CrossedWord{Position{x, y}, std::move(word), horizontal};
}

Position CellOf(const CrossedWord& c, std::size_t i, bool rtl) {
    const int32_t d = rtl ? 1 : -1;
    const auto k = static_cast<int32_t>(i);
    return c.horizontal ? Position{c.position.x + k, c.position.y}
                        : Position{c.position.x, c.position.y + d * k};
}

}  // namespace

TEST(CrosswordGenerator, PlacesKnownLayouts) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::vector<CrossedWord> expected;
    };
    const std::vector<Case> cases = {
        {"single answer", {"HELLO"}, {At(0, 0, "HELLO", true)}},
        // Three placements through the A, C and T of CAT all score 6; the first wins.
        {"cat and act", {"CAT", "ACT"}, {At(0, 0, "CAT", true), At(1, 0, "ACT", false)}},
        {"no common letter", {"CAT", "DOG"}, {At(0, 0, "CAT", true)}},
        {"longest first, ties keep list order",
         {"ACT", "TACKS", "CAT"},
         {At(0, 0, "TACKS", true), At(1, 0, "ACT", false), At(-1, -2, "CAT", true)}},
        {"duplicate placed once", {"CAT", "ACT", "CAT"}, {At(0, 0, "CAT", true), At(1, 0, "ACT", false)}},
        // DOG fits nowhere; its second copy must not send the search back forever.
        {"unplaceable duplicate", {"CAT", "DOG", "EMU", "DOG"}, {At(0, 0, "CAT", true)}},
        // XYZ shares nothing with ABCD and fails; it crosses DEX once DEX is placed.
        {"rejected word placed after a later success",
         {"ABCD", "XYZ", "DEX"},
         {At(0, 0, "ABCD", true), At(3, 0, "DEX", false), At(3, -2, "XYZ", true)}},
        {"letters compare case-sensitively", {"CAT", "act"}, {At(0, 0, "CAT", true)}},
        // Letters are code points: ÉTÉ is three cells, and É and Ê (which share
        // their first UTF-8 byte) are different letters.
        {"accented letters", {"\xC3\x89T\xC3\x89", "T\xC3\x89S"},
         {At(0, 0, "\xC3\x89T\xC3\x89", true), At(1, 0, "T\xC3\x89S", false)}},
        {"length in letters, not bytes", {"\xC3\x89T\xC3\x89", "TASTE"},
         {At(0, 0, "TASTE", true), At(0, 1, "\xC3\x89T\xC3\x89", false)}},
        {"letters sharing a first byte", {"\xC3\x89" "A", "\xC3\x8A" "B"}, {At(0, 0, "\xC3\x89" "A", true)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Layout(c.words), c.expected) << c.name;
    }
}

TEST(CrosswordGenerator, EqualLengthsKeepListOrderInLongLists) {
    // Long enough that an unstable sort would reorder the words.
    std::vector<std::string> words;
    for (char c = 'Z'; c >= 'A'; --c) words.push_back(std::string(3, c));
    EXPECT_EQ(Layout(words).at(0).word, "ZZZ");
    words.insert(words.begin() + 13, "MNOP");
    EXPECT_EQ(Layout(words).at(0).word, "MNOP");
}

TEST(CrosswordGenerator, RightToLeftRunsVerticalWordsUpward) {
    CrosswordGenerator gen;
    gen.SetWords({"CAT", "ACT"});
    gen.RTL = true;
    const std::vector<CrossedWord> expected = {At(0, 0, "CAT", true), At(1, 0, "ACT", false)};
    EXPECT_EQ(gen.Generate(), expected);
    EXPECT_EQ(gen.boardLetters.Get({1, 1}), 'C');
    EXPECT_EQ(gen.boardLetters.Get({1, 2}), 'T');
    EXPECT_FALSE(gen.boardLetters.Contains({1, -1}));
    EXPECT_EQ(gen.boardLetters.Size(), 5u);
}

// Board: CAT horizontal at (0,0), ACT vertical from (1,0). The right-to-left
// board is the normal one mirrored top to bottom, so every case is checked in
// both modes with y negated.
TEST(CrosswordGenerator, CheckValidPositionRules) {
    struct Case {
        const char* name;
        const char* word;
        bool horizontal;
        Position first;  // in normal mode
        bool valid;
    };
    const std::vector<Case> cases = {
        {"crossing CAT, next to the C of ACT", "TO", false, {2, 0}, false},
        {"crossing ACT, side cells of the crossing not checked", "TO", true, {1, -2}, true},
        {"different letter on a cell", "TAX", false, {2, 1}, false},
        {"cell before the first letter occupied", "XO", false, {1, -3}, false},
        {"cell after the last letter occupied", "OX", false, {0, 2}, false},
        {"horizontal word ending just before ACT", "ON", true, {-1, -2}, false},
        {"horizontal word starting just after ACT", "ON", true, {2, -2}, false},
        {"vertical word alongside the ACT column", "NO", false, {2, -2}, false},
        {"vertical word one column clear of ACT", "NO", false, {3, -1}, true},
        {"horizontal word alongside CAT", "DOG", true, {0, 1}, false},
    };
    for (bool rtl : {false, true}) {
        CrosswordGenerator gen;
        gen.RTL = rtl;
        ASSERT_TRUE(gen.InsertWordToBoard("CAT"));
        ASSERT_TRUE(gen.InsertWordToBoard("ACT"));
        ASSERT_EQ(gen.crossedWords.back(), At(1, 0, "ACT", false));
        for (const Case& c : cases) {
            const Position first{c.first.x, rtl ? -c.first.y : c.first.y};
            EXPECT_EQ(gen.CheckValidPosition(c.word, c.horizontal, first), c.valid)
                << c.name << (rtl ? " (right-to-left)" : "");
        }
    }
}

TEST(CrosswordGenerator, ScoreFormula) {
    // Board: a 12-wide horizontal word and a 6-high vertical word: W = 12, H = 6.
    struct Case {
        const char* name;
        int32_t length;
        bool horizontal;
        Position first;  // in normal mode
        int32_t score;
    };
    const std::vector<Case> cases = {
        {"inside the board, W - H = 6 pays 7", 3, true, {0, -3}, 12 + 6 + 7},
        {"H grows to 7, W - H = 5 pays 6", 6, false, {2, 1}, 12 + 7 + 6},
        {"H grows to 8, W - H = 4 pays nothing", 6, false, {2, 2}, 12 + 8},
        {"W grows to 20", 20, true, {-4, -3}, 20 + 6 + 15},
        {"square board pays W + H", 12, false, {5, 0}, 12 + 12},
        {"taller than wide pays 2H + 5", 20, false, {5, 0}, 2 * 20 + 5},
    };
    for (bool rtl : {false, true}) {
        CrosswordGenerator gen;
        gen.RTL = rtl;
        ASSERT_TRUE(gen.InsertWordToBoard("ABCDEFGHIJKL"));
        ASSERT_TRUE(gen.InsertWordToBoard("AMNOPQ"));
        for (const Case& c : cases) {
            const Position first{c.first.x, rtl ? -c.first.y : c.first.y};
            EXPECT_EQ(gen.GetScore(std::string(static_cast<std::size_t>(c.length), 'Z'), c.horizontal, first),
                      c.score)
                << c.name << (rtl ? " (right-to-left)" : "");
        }
    }
}

TEST(CrosswordGenerator, WidthPenaltyDecidesPlacement) {
    // ORCSTU can lie across AMNOPQ at (0,-3) (W 12, H 6: 18 + 7 = 25) or run
    // down through the C of the long word from (2,2) (W 12, H 8: 20). Without
    // the penalty for W - H > 4 the horizontal placement (18) would win.
    const std::vector<CrossedWord> expected = {
        At(0, 0, "ABCDEFGHIJKL", true), At(0, 0, "AMNOPQ", false), At(2, 2, "ORCSTU", false)};
    EXPECT_EQ(Layout({"ABCDEFGHIJKL", "AMNOPQ", "ORCSTU"}), expected);
}

TEST(CrosswordGenerator, BoardLettersKeepsCellsAcrossGrowth) {
    const std::vector<std::pair<Position, char32_t>> cells = {
        {{0, 0}, 'A'}, {{-1, 0}, 'B'}, {{15, 15}, 'C'}, {{-16, -16}, 'D'}, {{16, 0}, 'E'},
        {{-200, 3}, 'F'}, {{5, 300}, 'G'}, {{7, -95}, 'H'}, {{1000, -1000}, 'I'}, {{0, 1}, U'\u00C9'},
    };
    BoardLetters letters;
    for (const auto& [p, letter] : cells) {
        EXPECT_TRUE(letters.Insert(p, letter));
        EXPECT_FALSE(letters.Insert(p, U'Z')) << "occupied cell keeps its letter";
    }
    EXPECT_EQ(letters.Size(), cells.size());
    std::map<Position, char32_t> seen;
    letters.ForEach([&](Position p, char32_t letter) { seen.emplace(p, letter); });
    EXPECT_EQ(seen, (std::map<Position, char32_t>(cells.begin(), cells.end())));
    for (const auto& [p, letter] : cells) {
        EXPECT_EQ(letters.Get(p), letter) << p.ToString();
        EXPECT_FALSE(letters.Contains({p.x, p.y + 2000})) << p.ToString();
    }
    EXPECT_FALSE(letters.Contains({1, 0}));
    letters.Clear();
    EXPECT_EQ(letters.Size(), 0u);
    EXPECT_FALSE(letters.Contains({0, 0}));
}

TEST(CrosswordGenerator, IntersectionsListNewWordOuterBoardWordInner) {
    std::vector<PairInt> pairs;
    CrosswordGenerator::GetIntersections("TAT", "ATT", pairs);
    const std::vector<PairInt> expected = {{1, 0}, {2, 0}, {0, 1}, {1, 2}, {2, 2}};
    EXPECT_EQ(pairs, expected);
    // The same by letters when A is an accented letter.
    CrosswordGenerator::GetIntersections("T\xC3\x89T", "\xC3\x89TT", pairs);
    EXPECT_EQ(pairs, expected);
}

TEST(CrosswordGenerator, BoardHoldsOneCodePointPerCell) {
    CrosswordGenerator gen;
    gen.SetWords({"\xC3\xA9t\xC3\xA9", "t\xC3\xA9s"});  // été, tés
    gen.Generate();
    EXPECT_EQ(gen.boardLetters.Size(), 5u);
    EXPECT_EQ(gen.boardLetters.Get({0, 0}), U'\u00E9');
    EXPECT_EQ(gen.boardLetters.Get({1, 0}), U't');
    EXPECT_EQ(gen.boardLetters.Get({1, -1}), U'\u00E9');
    EXPECT_EQ(gen.boardLetters.Get({1, -2}), U's');
}

// Independent check of the layout rules over many pseudo-random word lists:
// the grid is consistent, each later word crosses an earlier one, no two
// neighbouring cells are occupied unless they are consecutive letters of one
// placed word, and the cells beyond each word's ends are free.
TEST(CrosswordGenerator, LayoutsObeyTheCrosswordRules) {
    uint64_t state = 12345;
    auto next = [&state](uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33) % bound;
    };
    // É and Ê share their first UTF-8 byte: a byte-wise comparison would let them cross.
    const std::u32string alphabet = U"AEIRSTNO\u00C9\u00CA";

    for (int list = 0; list < 400; ++list) {
        const bool rtl = list % 2 == 1;
        std::vector<std::string> words(3 + next(list % 10 == 0 ? 40 : 10));
        for (std::string& w : words) {
            const uint32_t length = 2 + next(7);
            for (uint32_t k = 0; k < length; ++k)
                engine::utf8::Append(w, alphabet[next(static_cast<uint32_t>(alphabet.size()))]);
        }
        CrosswordGenerator gen;
        gen.SetWords(words);
        gen.RTL = rtl;
        const std::vector<CrossedWord> layout = gen.Generate();
        SCOPED_TRACE("list " + std::to_string(list));
        ASSERT_FALSE(layout.empty());

        std::map<Position, char32_t> grid;
        std::set<std::pair<Position, Position>> links;  // consecutive letters of one word
        std::set<std::string> seen;
        for (std::size_t n = 0; n < layout.size(); ++n) {
            const CrossedWord& c = layout[n];
            ASSERT_TRUE(seen.insert(c.word).second) << c.word << " placed twice";
            ASSERT_NE(std::find(words.begin(), words.end(), c.word), words.end());
            bool crosses = false;
            const std::u32string letters = engine::utf8::Decode(c.word);
            for (std::size_t i = 0; i < letters.size(); ++i) {
                const Position p = CellOf(c, i, rtl);
                const auto [it, added] = grid.emplace(p, letters[i]);
                ASSERT_EQ(it->second, letters[i]) << "clash at " << p.ToString();
                crosses = crosses || !added;
                if (i > 0) {
                    const Position q = CellOf(c, i - 1, rtl);
                    links.insert({std::min(p, q), std::max(p, q)});
                }
            }
            EXPECT_TRUE(n == 0 || crosses) << c.word << " crosses nothing";
        }
        for (const CrossedWord& c : layout) {
            const Position before = CellOf(c, 0, rtl), after = CellOf(c, engine::utf8::Length(c.word) - 1, rtl);
            const int32_t dx = c.horizontal ? 1 : 0, dy = c.horizontal ? 0 : (rtl ? 1 : -1);
            EXPECT_FALSE(grid.count({before.x - dx, before.y - dy})) << c.word << " extended at its start";
            EXPECT_FALSE(grid.count({after.x + dx, after.y + dy})) << c.word << " extended at its end";
        }
        for (const auto& [p, letter] : grid) {
            for (const Position q : {Position{p.x + 1, p.y}, Position{p.x, p.y + 1}}) {
                if (grid.count(q)) {
                    EXPECT_TRUE(links.count({p, q})) << p.ToString() << " touches " << q.ToString();
                }
            }
            EXPECT_EQ(gen.boardLetters.Get(p), letter);
        }
        EXPECT_EQ(gen.boardLetters.Size(), grid.size());
    }
}
