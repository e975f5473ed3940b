// Chooses the base word, wheel order, answers and extra words of every level.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/words/CrosswordGenerator.h"
#include "game/words/LevelCount.h"
#include "game/words/CalendarDate.h"
#include "game/words/Dictionary.h"

namespace words {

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

// The seed of the shipped levels, the daily's and the levels past them.
inline constexpr uint64_t kLevelSeed = 0x5EED2024C0FFEEull;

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
// keeps it in at most 1 + 720 / 36 = 21 of any kLevelCount levels in a row. A
// level whose letters cannot fill the curve's board that way may take
// answers last used more than kRecentLevels levels before, and only when
// that fails too an answer of one of those levels; no answer is ever in more
// than kMaxAnswerLevels of any kLevelCount levels in a row (3 % of them). The
// summary checks that at most kMaxRecentRepeatPercent of all answers were
// answers of one of the kRecentLevels levels before.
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

// The daily level: a wheel of kDailyLetters letters, its answers chosen as
// a level's (everyday words of the vocabulary of the six-letter band, no
// never-answer, at most a third plurals, on a board within the size limit),
// kDailyExtraAnswers more than its band's levels start with and never fewer
// than kDailyMinAnswers. Each day takes the next base word of a seeded order
// of the daily bases (six- and seven-letter words whose letters carry that
// many such answers and are no shipped level's letters), so as many days in
// a row as there are daily bases get different wheels. The days of
// one week, Monday to Sunday, are planned in order as levels are, so an
// answer comes back within a week only when a day's letters leave no other
// way.
inline constexpr std::array<int, 2> kDailyLetters = {6, 7};
inline constexpr int kDailyMinAnswers = 5;
inline constexpr int kDailyExtraAnswers = 3;
inline constexpr int kDailyWeekDays = 7;

// Levels 1-40 (and the bonus levels) use only words a ten-year-old knows:
// ten or more per million words of everyday speech and in the two smallest
// SCOWL lists. Later levels allow less frequent words, never fewer than two
// per million.
inline constexpr int kChildLevels = 40;
Vocabulary VocabularyFor(int level);

// The answer count the curve asks for at a level of band b.
int TargetAnswers(std::size_t band, int level);
// The daily's: kDailyExtraAnswers more than the first level of the six- or
// seven-letter band.
int DailyTargetAnswers(int letters);
Vocabulary DailyVocabulary();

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

// A level planned before, as the planner looks back at it.
struct PastLevel {
    std::string wheel;                 // its letters, any order, upper case
    std::vector<std::string> answers;  // upper case
};

// The level of the curve whose answer count `level` takes: itself for the
// shipped levels; past them the last band's levels over again.
int CurveLevel(int level);

// Where each dictionary word was an answer, as the levels are planned in
// order.
class AnswerHistory {
public:
    explicit AnswerHistory(const Dictionary& dict);
    // Whether `w` may be an answer of `level` under `reuse`; never once it is
    // in kMaxAnswerLevels of the kLevelCount levels up to `level`.
    bool Allows(const DictWord& w, int level, Reuse reuse) const;
    void Use(const DictWord& w, int level);

private:
    std::size_t IndexOf(const DictWord& w) const;
    const DictWord* first_;
    std::vector<int> lastLevel_;          // kNever for a word not yet used
    std::vector<std::vector<int>> uses_;  // the levels each word is an answer of, in order
    static constexpr int kNever = -1000000;
};

class LevelPlanner {
public:
    // The never-answers and the words no wheel may read as come with the
    // dictionary.
    LevelPlanner(const Dictionary& dict, uint64_t seed);

    // All levels 0..kLevelCount-1. Throws std::runtime_error if a band runs
    // out of base words.
    std::vector<PlannedLevel> Plan();

    // Levels `first` to `last`, past the shipped ones, on the last band's
    // curve (its answer counts again from its first level) with its rules:
    // `before` are the levels just before `first`, in order, as many as the
    // variety rules look back (kLevelCount). Throws std::runtime_error when
    // no letter set is left.
    std::vector<PlannedLevel> PlanLater(int first, int last, const std::vector<PastLevel>& before) const;

    // The six- and seven-letter base words that can carry a daily level:
    // their letters are no level's of `levels` and give at least
    // kDailyMinAnswers answers on a board. Sorted by text.
    std::vector<const DictWord*> FindDailyBases(const std::vector<PlannedLevel>& levels) const;
    // The daily level of `date`, from the dictionary's daily bases. Throws
    // std::runtime_error when the dictionary has none.
    PlannedLevel PlanDaily(const CalendarDate& date) const;

private:
    struct Candidate;  // one letter multiset that could carry a level

    std::vector<Candidate> CandidatesFor(int letters) const;
    const std::vector<const DictWord*>& AnswerPool(Candidate& c, const Vocabulary& vocab) const;
    std::vector<const DictWord*> PlaceableAnswers(Candidate& c, const Vocabulary& vocab, int target, int need,
                                                  int level, Reuse reuse, const AnswerHistory& history) const;
    PlannedLevel PlanLevel(int number, int band, bool bonus, std::vector<Candidate>& candidates,
                           AnswerHistory& history) const;
    Candidate CandidateOf(const DictWord& base) const;
    std::vector<const DictWord*> DailyAnswers(const DictWord& base, int64_t day, AnswerHistory& history) const;
    PlannedLevel MakeLevel(int number, int band, const std::string& base, std::vector<std::string> answers,
                           uint64_t mixSeed) const;
    uint64_t MixSeed(int number) const;
    bool Eligible(const DictWord& w, const Vocabulary& vocab) const;
    std::string MixWheel(const std::string& base, uint64_t mixSeed, const std::set<std::string>& avoid) const;

    const Dictionary& dict_;
    uint64_t seed_;
    std::vector<const DictWord*> answerable_;  // every word that may be an answer at some level
    std::vector<const DictWord*> dailyOrder_;  // the daily bases in the order the days take them
};

// The record as data/levels holds it: JSON with the wheel, the answers and
// the extra words, '|'-joined.
std::string LevelRecordJson(const PlannedLevel& level);

// Case of ASCII letters a-z, A-Z.
std::string Upper(std::string s);
std::string Lower(std::string s);

// The layout the game computes for these answers (left-to-right mode).
std::vector<CrossedWord> LayoutOf(const std::vector<std::string>& answers);

// Width and height in cells of a layout.
struct BoardSize {
    int width = 0, height = 0;
    int Cells() const { return width * height; }
};
BoardSize BoundingBox(const std::vector<CrossedWord>& layout);

}  // namespace words
