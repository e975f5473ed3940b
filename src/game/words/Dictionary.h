// The words levels are made of: lower-case a-z words of three to seven
// letters (no wheel holds more), each tagged with the smallest SCOWL list
// size that contains it (10 = most common ... 60 = least common used here),
// how often it occurs in everyday English (counts in the 51 million words of
// SUBTLEX-US, film and television subtitles) when it may be an answer at
// all, and whether it is a plural or third person. levelgen builds it from
// the word lists and writes it to data/ as the word table (WordTable.h),
// from which the game builds the same dictionary.
#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace words {

// How often each letter a-z occurs in a word, plus the set of letters as bits.
struct LetterCounts {
    std::array<uint8_t, 26> count{};
    uint32_t mask = 0;

    static LetterCounts Of(std::string_view lowerWord);
    // Whether a word with these counts can be spelled from `pool`, using each
    // letter of the pool at most as often as it occurs there.
    bool FitsIn(const LetterCounts& pool) const;
    friend bool operator==(const LetterCounts&, const LetterCounts&) = default;
    // Counts first, a to z, then the mask (spelled out: not every standard
    // library compares arrays with <=>).
    friend bool operator<(const LetterCounts& a, const LetterCounts& b) {
        if (a.count != b.count) return a.count < b.count;
        return a.mask < b.mask;
    }
};

inline constexpr int kMinWordLetters = 3;
inline constexpr int kMaxWordLetters = 7;

struct DictWord {
    std::string text;  // lower case
    int size = 0;      // smallest SCOWL size list holding the word
    int64_t count = 0; // occurrences in the frequency table; 0 when absent
    bool sForm = false;  // a plural or third person: ends in s and drops it (or es, ies) to another word
    bool neverAnswer = false;  // on a never-answer list: a valid (extra) word only
    bool levelBase = false;    // the base word of one of the shipped levels
    bool dailyBase = false;    // a base word the daily level may take
    LetterCounts letters;
};

// One word as read from a list or the word table.
struct WordEntry {
    std::string text;  // lower case a-z
    int size = 0;
    int64_t count = 0;
    bool neverAnswer = false;
    bool levelBase = false;
    bool dailyBase = false;
};

// Occurrences per million words of the frequency table's corpus.
inline constexpr double kCorpusMillions = 51.0;
// Below one occurrence per million words a word is uncommon: most players
// would not say it in a year.
inline constexpr int64_t kUncommonBelow = 51;

// List sizes that supply valid words; answers come from the smaller ones
// (see Vocabulary in LevelPlanner.h), the rest are extra words only.
inline constexpr std::array<int, 7> kValidSizes = {10, 20, 35, 40, 50, 55, 60};

class Dictionary {
public:
    Dictionary() = default;
    // Keeps the entries of kMinWordLetters to kMaxWordLetters letters a-z,
    // sorted by text (of two entries with one text the first). `wheelAvoid`
    // are words no wheel may read as although they are not valid words
    // (offensive words, never-answers missing from the lists).
    Dictionary(std::vector<WordEntry> entries, std::set<std::string> wheelAvoid);

    // All words, sorted by text.
    const std::vector<DictWord>& Words() const { return words_; }
    // The entry of a lower-case word, or null.
    const DictWord* Find(std::string_view lowerWord) const;
    const std::set<std::string>& WheelAvoid() const { return wheelAvoid_; }

    // Marks the shipped levels' base words and the daily's (levelgen,
    // before it writes the table).
    void MarkLevelBase(std::string_view lowerWord);
    void MarkDailyBase(std::string_view lowerWord);

private:
    std::vector<DictWord> words_;
    std::set<std::string> wheelAvoid_;
};

// Whether `w` is a-z only with kMinWordLetters to kMaxWordLetters letters.
bool IsTableWord(std::string_view w);

}  // namespace words
