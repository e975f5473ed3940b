/*
 * Turns plain text word lists into the data the level planner works on. The frequency table and
 * the blocklist are loaded first, because building the dictionary takes both as input. The build
 * gathers exclusions, then keeps each surviving word with the smallest list size that holds it,
 * and only then tags the words, since the test for s-forms looks words up in the finished
 * collection. Files that cannot be opened and malformed frequency rows end in exceptions.
 */
#include "Dictionary.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace levelgen {

// Each character must be a-z: it indexes the 26 counters and sets the shift without a check.
LetterCounts LetterCounts::Of(std::string_view lowerWord) {
    LetterCounts out;
    for (char c : lowerWord) {
        const int k = c - 'a';
        ++out.count[static_cast<std::size_t>(k)];
        out.mask |= 1u << k;
    }
    return out;
}

bool LetterCounts::FitsIn(const LetterCounts& pool) const {
    // A letter absent from the pool settles it at once. The masks cannot see repeats, so "tete"
    // passes here against "the" and fails below, with two t's against one.
    if ((mask & ~pool.mask) != 0) return false;
    for (std::size_t k = 0; k < count.size(); ++k) {
        if (count[k] > pool.count[k]) return false;
    }
    return true;
}

namespace {

// A line as stored, without the line end. The lists are ISO-8859-1; bytes
// outside a-z simply make the word fail the filter, so no decoding is needed.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF file, which would otherwise become part
        // of the word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsPlainLowerWord(const std::string& w) {
    return w.size() >= 3 && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

Frequencies LoadFrequencies(const std::filesystem::path& file) {
    Frequencies freq;
    int rank = 0;
    for (const std::string& line : ReadLines(file)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error(file.string() + ": a row without a count: " + line);
        const std::string word = line.substr(0, tab);
        const int64_t count = std::stoll(line.substr(tab + 1));
        // The rank rises only for data rows, so comments and blank lines leave no gaps, and the
        // file's order alone decides it.
        if (!freq.entries.emplace(word, Frequencies::Entry{count, ++rank}).second) {
            throw std::runtime_error(file.string() + ": " + word + " listed twice");
        }
    }
    return freq;
}

Dictionary Dictionary::Load(const std::filesystem::path& dir, const std::set<std::string>& blocked,
                            const Frequencies& freq) {
    // Abbreviations and proper names of every size, in both spellings.
    std::set<std::string> excluded;
    std::vector<std::filesystem::path> exclusionFiles;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        for (const char* prefix : {"english-abbreviations.", "american-abbreviations.",
                                   "english-proper-names.", "american-proper-names."}) {
            // Whatever follows the dot is accepted, so exclusion lists count even for sizes that
            // supply no words.
            if (name.starts_with(prefix)) exclusionFiles.push_back(entry.path());
        }
    }
    for (const auto& file : exclusionFiles) {
        for (std::string& line : ReadLines(file)) excluded.insert(std::move(line));
    }

    std::map<std::string, int> sizeOf;
    for (int size : kValidSizes) {
        for (const char* spelling : {"english-words.", "american-words."}) {
            for (std::string& w : ReadLines(dir / (spelling + std::to_string(size)))) {
                if (!IsPlainLowerWord(w) || excluded.count(w) || blocked.count(w)) continue;
                sizeOf.emplace(std::move(w), size);  // sizes ascend: the first is the smallest
            }
        }
    }

    Dictionary dict;
    dict.words_.reserve(sizeOf.size());
    const auto isWord = [&](std::string_view w) { return w.size() >= 3 && sizeOf.count(std::string(w)) != 0; };
    for (const auto& [text, size] : sizeOf) {
        // Until a table row is found, the word ranks just past the end: 1001 for a table of 1000
        // rows.
        DictWord w{text, size, 0, freq.Size() + 1, false, LetterCounts::Of(text)};
        if (const auto it = freq.entries.find(text); it != freq.entries.end()) {
            w.count = it->second.count;
            w.rank = it->second.rank;
        }
        const std::string_view t = text;
        if (t.ends_with('s') && !t.ends_with("ss")) {
            // With the stems listed, "cats" matches by "cat", "boxes" by "box" and "cities" by
            // "city". A stem that was filtered out does not count.
            w.sForm = isWord(t.substr(0, t.size() - 1)) ||
                      (t.ends_with("es") && isWord(t.substr(0, t.size() - 2))) ||
                      (t.ends_with("ies") && isWord(std::string(t.substr(0, t.size() - 3)) + "y"));
        }
        dict.words_.push_back(std::move(w));
    }
    return dict;
}

std::set<std::string> LoadBlocklist(const std::filesystem::path& file) {
    std::set<std::string> out;
    for (std::string& line : ReadLines(file)) {
        // The unsigned parameter matters because tolower is undefined for negative values other
        // than EOF.
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // On a line of only blanks the search gives npos, so everything is erased; below, npos + 1
        // wraps to 0, which is harmless on the empty string.
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t") + 1);
        if (!line.empty() && line[0] != '#') out.insert(std::move(line));
    }
    return out;
}

}  // namespace levelgen
