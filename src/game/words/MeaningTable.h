// Short definitions of words, as data/meanings.txt ships them (written by
// tools/meanings from WordNet).
//
// A text file. After the first line ("#wordgame-meanings 1") and further '#'
// comment lines, one line per word in text order, front-coded as the word
// table (a digit telling how many leading letters it shares with the word of
// the line before, then its other letters), a tab, then either its
// definition or '=' for a form of another word: a digit telling how many
// leading letters that word shares with this one, then its other letters
// (walked: "=4" for walk, ran: "=1un" for run).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace words {

inline constexpr std::string_view kMeaningTableName = "meanings.txt";

class MeaningTable {
public:
    void Add(const std::string& word, const std::string& definition);
    // `word` is a form of `base`, which has a definition of its own.
    void AddForm(const std::string& word, const std::string& base);
    bool Has(const std::string& word) const { return entries_.count(word) != 0; }
    std::size_t Size() const { return entries_.size(); }

    // The definition of a lower-case word; a form's reads "a form of BASE:
    // its definition". Nothing when the table holds no entry.
    std::optional<std::string> Lookup(std::string_view word) const;
    static std::string FormText(const std::string& base, const std::string& definition);

    std::string Write() const;
    // The table as Write writes it, or nothing with `error` naming the line.
    static std::optional<MeaningTable> Read(std::string_view text, std::string& error);

private:
    std::map<std::string, std::string, std::less<>> entries_;  // a definition, or '=' and the base word
};

}  // namespace words
