// levelgen's inputs: the SCOWL word lists, the frequency table and the lists
// of blocked and never-answer words, read into the dictionary the planner
// and the shipped word table share.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "game/words/Dictionary.h"

namespace levelgen {

// Word counts from the frequency table: one `word<TAB>count` row per line,
// sorted by count (the row number is the rank); '#' lines are comments.
struct Frequencies {
    struct Entry {
        int64_t count;
        int rank;
    };
    std::map<std::string, Entry, std::less<>> entries;
    int Size() const { return static_cast<int>(entries.size()); }
    // 1 = most frequent row of the table; past its end when absent.
    int RankOf(const std::string& word) const;
};
Frequencies LoadFrequencies(const std::filesystem::path& file);

// Reads english-words.N and american-words.N for every size in
// kValidSizes from dir (ISO-8859-1, one word per line). Keeps words made
// only of a-z with three to seven letters; drops every entry of the
// abbreviation and proper-name lists in dir and every blocked word; tags
// each with its count in `freq` and marks the `sensitive` ones as never
// answers. The blocked and sensitive words that are not valid words are the
// dictionary's words no wheel may read as.
// Throws std::runtime_error when a word list is missing.
words::Dictionary LoadScowl(const std::filesystem::path& dir, const std::set<std::string>& blocked,
                            const std::set<std::string>& sensitive, const Frequencies& freq);

// Reads a word list such as the blocklist: one word per line, blank lines and
// lines starting with '#' ignored, compared in lower case.
std::set<std::string> LoadBlocklist(const std::filesystem::path& file);

}  // namespace levelgen
