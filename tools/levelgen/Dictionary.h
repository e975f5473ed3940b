// The word lists the level author draws from: lower-case a-z words of three or
// more letters from the SCOWL lists, each tagged with the smallest list size
// that contains it (10 = most common ... 60 = least common used here) and with
// how often it occurs in everyday English (frequency.tsv: counts in the 51
// million words of SUBTLEX-US, film and television subtitles).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// How often each letter a-z occurs in a word, plus the set of letters as bits.
struct LetterCounts {
    std::array<uint8_t, 26> count{};
    uint32_t mask = 0;

    static LetterCounts Of(std::string_view lowerWord);
    // Whether a word with these counts can be spelled from `pool`, using each
    // letter of the pool at most as often as it occurs there.
    bool FitsIn(const LetterCounts& pool) const;
    friend bool operator==(const LetterCounts&, const LetterCounts&) = default;
    friend auto operator<=>(const LetterCounts&, const LetterCounts&) = default;
};

struct DictWord {
    std::string text;  // lower case
    int size = 0;      // smallest SCOWL size list holding the word
    int64_t count = 0; // occurrences in the frequency table; 0 when absent
    int rank = 0;      // 1 = most frequent row of the table; past its end when absent
    bool sForm = false;  // a plural or third person: ends in s and drops it (or es, ies) to another word
    LetterCounts letters;
};

// Word counts from the frequency table: one `word<TAB>count` row per line,
// sorted by count (the row number is the rank); '#' lines are comments.
struct Frequencies {
    struct Entry {
        int64_t count;
        int rank;
    };
    std::map<std::string, Entry, std::less<>> entries;
    int Size() const { return static_cast<int>(entries.size()); }
};
Frequencies LoadFrequencies(const std::filesystem::path& file);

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
    // Reads english-words.N and american-words.N for every size in
    // kValidSizes from dir (ISO-8859-1, one word per line). Keeps words made
    // only of a-z with at least three letters; drops every entry of the
    // abbreviation and proper-name lists in dir and every blocked word; tags
    // each with its count and rank in `freq`.
    // Throws std::runtime_error when a word list is missing.
    static Dictionary Load(const std::filesystem::path& dir, const std::set<std::string>& blocked,
                           const Frequencies& freq);

    // All kept words, sorted by text.
    const std::vector<DictWord>& Words() const { return words_; }

private:
    std::vector<DictWord> words_;
};

// Reads a word list such as the blocklist: one word per line, blank lines and
// lines starting with '#' ignored, compared in lower case.
std::set<std::string> LoadBlocklist(const std::filesystem::path& file);

}  // namespace levelgen
