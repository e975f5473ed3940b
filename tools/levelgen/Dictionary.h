// The word lists the level author draws from: lower-case a-z words of three or
// more letters from the SCOWL lists, each tagged with the smallest list size
// that contains it (10 = most common ... 60 = least common used here).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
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
    LetterCounts letters;
};

// List sizes that supply answers, and the further sizes that supply extra
// (valid but unlisted) words.
inline constexpr std::array<int, 3> kAnswerSizes = {10, 20, 35};
inline constexpr std::array<int, 7> kValidSizes = {10, 20, 35, 40, 50, 55, 60};
inline constexpr int kMaxAnswerSize = 35;

class Dictionary {
public:
    // Reads english-words.N and american-words.N for every size in
    // kValidSizes from dir (ISO-8859-1, one word per line). Keeps words made
    // only of a-z with at least three letters; drops every entry of the
    // abbreviation and proper-name lists in dir and every blocked word.
    // Throws std::runtime_error when a word list is missing.
    static Dictionary Load(const std::filesystem::path& dir, const std::set<std::string>& blocked);

    // All kept words, sorted by text.
    const std::vector<DictWord>& Words() const { return words_; }

private:
    std::vector<DictWord> words_;
};

// Reads a blocklist: one word per line, blank lines ignored, compared in lower case.
std::set<std::string> LoadBlocklist(const std::filesystem::path& file);

}  // namespace levelgen
