// Lays a level's answers out as a crossword on an integer grid: every word
// after the first crosses a placed word, no two words touch except where they
// cross, and the layout stays compact and preferably wider than tall.
// Deterministic: the same answer list always gives the same layout.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/words/Position.h"

// One placed word: `position` is the cell of its first letter. Letter i lies at
// (x + i, y) when horizontal, at (x, y + d*i) when vertical, where d is -1
// (downward) normally and +1 in right-to-left mode.
struct CrossedWord {
    Position position;
    std::string word;
    bool horizontal = true;

    friend bool operator==(const CrossedWord&, const CrossedWord&) = default;
};

// One possible crossing: Value1 = index of the shared letter in the placed
// word, Value2 = index of the shared letter in the new word.
struct PairInt {
    int32_t Value1 = 0;
    int32_t Value2 = 0;

    friend bool operator==(const PairInt&, const PairInt&) = default;
};

// Letters on the occupied cells of the board, a map from Position to a
// non-zero code point kept as a flat grid over a window of the plane that grows
// when a letter lands outside it. Boards span a few dozen cells each way, so a
// look-up is one range check and one array read.
class BoardLetters {
public:
    BoardLetters() : cells_(static_cast<std::size_t>(width_) * height_, U'\0') {}

    // The letter at p, or U'\0' when the cell is free.
    char32_t Get(Position p) const {
        // Unsigned differences: cells left of or below the window wrap to large values.
        const uint32_t cx = static_cast<uint32_t>(p.x) - static_cast<uint32_t>(originX_);
        const uint32_t cy = static_cast<uint32_t>(p.y) - static_cast<uint32_t>(originY_);
        if (cx >= width_ || cy >= height_) return U'\0';
        return cells_[static_cast<std::size_t>(cy) * width_ + cx];
    }
    bool Contains(Position p) const { return Get(p) != U'\0'; }

    // Records letter (non-zero) at p unless p is already occupied; returns whether it was stored.
    bool Insert(Position p, char32_t letter);

    void Clear();
    std::size_t Size() const { return size_; }

    // Calls f(Position, char32_t) for every occupied cell, row by row from the bottom.
    template <class F>
    void ForEach(F&& f) const {
        for (uint32_t cy = 0; cy < height_; ++cy) {
            for (uint32_t cx = 0; cx < width_; ++cx) {
                const char32_t letter = cells_[static_cast<std::size_t>(cy) * width_ + cx];
                if (letter != U'\0') {
                    f(Position{static_cast<int32_t>(originX_ + static_cast<int32_t>(cx)),
                               static_cast<int32_t>(originY_ + static_cast<int32_t>(cy))},
                      letter);
                }
            }
        }
    }

private:
    void GrowToInclude(Position p);

    // The window covers x in [originX_, originX_ + width_) and y likewise.
    int32_t originX_ = -16;
    int32_t originY_ = -16;
    uint32_t width_ = 32;
    uint32_t height_ = 32;
    std::vector<char32_t> cells_;
    std::size_t size_ = 0;
};

// Words are UTF-8; each code point is one letter (one cell).
class CrosswordGenerator {
public:
    std::vector<std::string> words;           // input answers; reordered by Generate
    bool RTL = false;                         // right-to-left mode: vertical words run upward
    std::vector<std::string> boardWords;      // placed words, in placement order
    std::vector<CrossedWord> crossedWords;    // the placements, in placement order
    BoardLetters boardLetters;                // letter of every occupied cell
    int32_t getIndex = 0;                     // where the next search for an unplaced word starts

    void SetWords(std::vector<std::string> newWords) { words = std::move(newWords); }

    // Computes the layout and returns crossedWords. Words that fit nowhere are
    // left out; nothing is reported.
    const std::vector<CrossedWord>& Generate();

    // Index in `words` of the first word at or after getIndex that is not
    // placed yet, or -1 when there is none.
    int32_t GetNewWord() const;

    // Places w at its best-scoring valid crossing (or at (0, 0) horizontally
    // on an empty board). Returns false and changes nothing when w fits nowhere.
    bool InsertWordToBoard(const std::string& w);

    // Every pair of equal letters (case-sensitive), new word index outer and
    // board word index inner, both ascending. Replaces the contents of out.
    static void GetIntersections(std::u32string_view newWord, std::u32string_view boardWord,
                                 std::vector<PairInt>& out);
    static void GetIntersections(std::string_view newWord, std::string_view boardWord, std::vector<PairInt>& out);

    // Whether w may start at `first` with the given orientation: no clash with
    // a different letter, free cells before and after the word, and free side
    // neighbours beside every cell that the word newly occupies.
    bool CheckValidPosition(std::u32string_view w, bool horizontal, Position first) const;
    bool CheckValidPosition(std::string_view w, bool horizontal, Position first) const;

    // Score of the board with a word of `length` letters added (lower is
    // better), from the width W of the horizontal words and the height H of
    // the vertical words: (W < H ? 2H + 5 : W + H) + (W - H > 4 ? W - H + 1 : 0).
    int32_t GetScore(int32_t length, bool horizontal, Position first) const;
    int32_t GetScore(std::string_view w, bool horizontal, Position first) const;

private:
    int32_t Direction() const { return RTL ? 1 : -1; }
    bool Insert(const std::string& w, std::u32string_view letters);
    void Place(const std::string& w, std::u32string_view letters, bool horizontal, Position first);

    // Extents of the placed words, kept up to date by Place so that GetScore
    // does not rescan the board: [minX, maxX] over horizontal words (x and
    // x + length), [minY, maxY] over vertical words (y and y -/+ length).
    struct Extents {
        bool hasHorizontal = false;
        bool hasVertical = false;
        int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
        // Takes in a word of `length` letters from `first`.
        void Add(bool horizontal, Position first, int32_t length, bool rtl);
    };
    Extents extents_;

    std::vector<std::u32string> placedLetters_;  // letters of crossedWords[k].word
    std::vector<PairInt> intersections_;         // scratch buffer reused across candidates
};
