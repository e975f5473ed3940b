/*
 * Turns text files into the word data levelgen plans from. Every loader reads its file through
 * ReadLines, which throws when the file can't be opened. The blocklist, sensitive list and
 * frequency table have to be loaded first, because LoadScowl takes all three and joins them with
 * the SCOWL lists into one dictionary.
 */
#include "WordLists.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace levelgen {

namespace {

// A line as stored, without the line end. The lists are ISO-8859-1; bytes
// outside a-z simply make the word fail the filter, so no decoding is needed.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the '\r' of a CRLF file in place; kept, it would stop a word from
        // matching the same word in another list.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

int Frequencies::RankOf(const std::string& word) const {
    const auto it = entries.find(word);
    // Ranks run from 1 to Size(), so in a table of 3 rows an absent word gets 4, behind every
    // listed one.
    return it != entries.end() ? it->second.rank : Size() + 1;
}

Frequencies LoadFrequencies(const std::filesystem::path& file) {
    Frequencies freq;
    int rank = 0;
    for (const std::string& line : ReadLines(file)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error(file.string() + ": a row without a count: " + line);
        const std::string word = line.substr(0, tab);
        const int64_t count = std::stoll(line.substr(tab + 1));
        // The rank comes from file order alone, and skipped comment and blank lines don't use one
        // up. A repeated word throws, as it would have two counts and ranks.
        if (!freq.entries.emplace(word, Frequencies::Entry{count, ++rank}).second) {
            throw std::runtime_error(file.string() + ": " + word + " listed twice");
        }
    }
    return freq;
}

words::Dictionary LoadScowl(const std::filesystem::path& dir, const std::set<std::string>& blocked,
                            const std::set<std::string>& sensitive, const Frequencies& freq) {
    // Abbreviations and proper names of every size, in both spellings.
    std::set<std::string> excluded;
    std::vector<std::filesystem::path> exclusionFiles;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        for (const char* prefix : {"english-abbreviations.", "american-abbreviations.",
                                   "english-proper-names.", "american-proper-names."}) {
            if (name.starts_with(prefix)) exclusionFiles.push_back(entry.path());
        }
    }
    for (const auto& file : exclusionFiles) {
        for (std::string& line : ReadLines(file)) excluded.insert(std::move(line));
    }

    std::map<std::string, int> sizeOf;
    for (int size : words::kValidSizes) {
        for (const char* spelling : {"english-words.", "american-words."}) {
            for (std::string& w : ReadLines(dir / (spelling + std::to_string(size)))) {
                if (!words::IsTableWord(w) || excluded.count(w) || blocked.count(w)) continue;
                // emplace leaves an existing key alone, so a word in the lists of sizes 10 and 20
                // keeps 10.
                sizeOf.emplace(std::move(w), size);  // sizes ascend: the first is the smallest
            }
        }
    }

    std::vector<words::WordEntry> entries;
    entries.reserve(sizeOf.size());
    for (const auto& [text, size] : sizeOf) {
        words::WordEntry e{text, size, 0, sensitive.count(text) != 0};
        // A word missing from the frequency table stays in the dictionary with count 0.
        if (const auto it = freq.entries.find(text); it != freq.entries.end()) e.count = it->second.count;
        entries.push_back(std::move(e));
    }
    std::set<std::string> wheelAvoid;
    for (const std::set<std::string>* list : {&blocked, &sensitive}) {
        for (const std::string& w : *list) {
            // Blocked words never got into sizeOf, so each one that passes IsTableWord lands here;
            // a sensitive word does so only if no list has it.
            if (words::IsTableWord(w) && !sizeOf.count(w)) wheelAvoid.insert(w);
        }
    }
    return words::Dictionary(std::move(entries), std::move(wheelAvoid));
}

std::set<std::string> LoadBlocklist(const std::filesystem::path& file) {
    std::set<std::string> out;
    for (std::string& line : ReadLines(file)) {
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Trimming comes before the '#' test, so indented comments are skipped too. On a line of
        // blanks the search gives npos and erase empties it.
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t") + 1);
        if (!line.empty() && line[0] != '#') out.insert(std::move(line));
    }
    return out;
}

}  // namespace levelgen
