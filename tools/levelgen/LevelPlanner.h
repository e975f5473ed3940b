// Chooses the base word, wheel order, answers and extra words of every level.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Dictionary.h"
#include "game/board/CrosswordGenerator.h"
#include "game/flow/Const.h"

namespace levelgen {

// A run of levels with one wheel size. The number of answers grows from
// minAnswers at the first level to maxAnswers at the last, quickly at first
// (with the square root of the distance into the band) unless `linear`: each
// band starts with a short dip below the end of the band before, as its wheel
// has one letter more.
// Which words may be answers at a level: at least minCount occurrences in
// the frequency table and in a SCOWL list no larger than maxSize.
struct Vocabulary {
    int64_t minCount;
    int maxSize;
    friend auto operator<=>(const Vocabulary&, const Vocabulary&) = default;
};

// A band of levels with the same wheel size. Each band starts after the one
// before (the first at level 1: level 0 is the tutorial, fixed) and ends at
// its lastLevel; the last band ends at the last level.
struct Band {
    int lastLevel;
    int letters;
    int minAnswers;
    int maxAnswers;
    // The words its answers may come from (past the children's levels).
    Vocabulary vocabulary;
    bool linear = false;
};

inline constexpr int kLevelCount = Const::TOTAL_LEVEL;

inline const std::vector<Band> kBands = {
    {4, 3, 2, 3, {255, 35}, true},
    {24, 4, 3, 5, {255, 35}},
    {100, 5, 4, 8, {255, 35}},    // 5 per million: five-letter wheels
    {290, 6, 5, 10, {153, 35}},   // 3 per million: six letters
    {kLevelCount - 1, 7, 7, 12, {102, 35}},  // 2 per million: seven letters
};
// The first level of band b.
int FirstLevel(std::size_t band);

// Bonus levels: a seven-letter base word, spelled across the top of the
// board, among the shorter wheels, with as many answers as their band's
// level would have and only the commonest words.
inline constexpr std::array<int, 6> kBonusLevels = {45, 80, 130, 180, 230, 270};
inline constexpr int kBonusLetters = 7;

// Variety: an answer waits kAnswerSpacing levels before it comes back, which
// keeps it in at most 1 + 720 / 36 = 21 of the 721 levels. A level whose
// letters cannot fill the curve's board that way may take answers last used
// more than kRecentLevels levels before, and only when that fails too an
// answer of one of those levels; no answer is ever in more than
// kMaxAnswerLevels levels (3 % of them). The summary checks that at most
// kMaxRecentRepeatPercent of all answers were answers of one of the
// kRecentLevels levels before.
inline constexpr int kAnswerSpacing = 35;
inline constexpr int kRecentLevels = 10;
inline constexpr int kMaxAnswerLevels = kLevelCount * 3 / 100;
inline constexpr int kMaxRecentRepeatPercent = 5;

// How far back an answer of the level being planned may have been used last.
enum class Reuse {
    Spaced,     // not in the last kAnswerSpacing levels
    NotRecent,  // not in the last kRecentLevels levels
    Any,
};

// The wheel holds at most seven letters; boards wider or taller than this get
// cells too small to read on a phone, so an answer that would make the board
// larger is not taken.
inline constexpr int kMaxBoardWidth = 11;
inline constexpr int kMaxBoardHeight = 10;

// Levels 1-40 (and the bonus levels) use only words a ten-year-old knows:
// ten or more per million words of everyday speech and in the two smallest
// SCOWL lists. Later levels allow less frequent words, never fewer than two
// per million.
inline constexpr int kChildLevels = 40;
Vocabulary VocabularyFor(int level);

// The answer count the curve asks for at a level of band b.
int TargetAnswers(std::size_t band, int level);

struct PlannedLevel {
    int number = 0;
    int band = -1;                        // index into kBands; -1 for the tutorial
    bool bonus = false;
    int target = 0;                       // the answer count the curve asks for
    std::string baseWord;                 // upper case
    std::string wheel;                    // the base word's letters, mixed up, upper case
    std::vector<std::string> answers;     // upper case, in the order they are shipped
    std::vector<std::string> validWords;  // lower case, sorted
    std::vector<const DictWord*> answerWords;  // the answers' dictionary entries, in `answers` order
    std::vector<CrossedWord> layout;      // the board the game will build from `answers`
};

// Where each dictionary word was last an answer and in how many levels, as
// the levels are planned in order.
class AnswerHistory {
public:
    explicit AnswerHistory(const Dictionary& dict);
    // Whether `w` may be an answer of `level` under `reuse`; never once it is
    // in kMaxAnswerLevels levels.
    bool Allows(const DictWord& w, int level, Reuse reuse) const;
    void Use(const DictWord& w, int level);

private:
    std::size_t IndexOf(const DictWord& w) const;
    const DictWord* first_;
    std::vector<int> lastLevel_;  // kNever for a word not yet used
    std::vector<int> levels_;
    static constexpr int kNever = -1000000;
};

class LevelPlanner {
public:
    // `blocked` keeps offensive words off the wheel as well; `sensitive`
    // words are never answers nor wheels but stay valid words.
    LevelPlanner(const Dictionary& dict, const std::set<std::string>& blocked,
                 const std::set<std::string>& sensitive, uint64_t seed);

    // All levels 0..kLevelCount-1. Throws std::runtime_error if a band runs
    // out of base words.
    std::vector<PlannedLevel> Plan();

private:
    struct Candidate;  // one letter multiset that could carry a level

    std::vector<Candidate> CandidatesFor(int letters) const;
    const std::vector<const DictWord*>& AnswerPool(Candidate& c, const Vocabulary& vocab) const;
    std::vector<const DictWord*> PlaceableAnswers(Candidate& c, const Vocabulary& vocab, int target, int need,
                                                  int level, Reuse reuse, const AnswerHistory& history) const;
    PlannedLevel PlanLevel(int number, int band, bool bonus, std::vector<Candidate>& candidates,
                           AnswerHistory& history) const;
    PlannedLevel MakeLevel(int number, int band, const std::string& base, std::vector<std::string> answers) const;
    bool Eligible(const DictWord& w, const Vocabulary& vocab) const;
    std::string MixWheel(const std::string& base, int number, const std::set<std::string>& avoid) const;

    const Dictionary& dict_;
    const std::set<std::string>& blocked_;
    const std::set<std::string>& sensitive_;
    uint64_t seed_;
    std::vector<const DictWord*> answerable_;  // every word that may be an answer at some level
};

// The layout the game computes for these answers (left-to-right mode).
std::vector<CrossedWord> LayoutOf(const std::vector<std::string>& answers);

// Width and height in cells of a layout.
struct BoardSize {
    int width = 0, height = 0;
    int Cells() const { return width * height; }
};
BoardSize BoundingBox(const std::vector<CrossedWord>& layout);

}  // namespace levelgen
