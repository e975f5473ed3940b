#include "Dictionary.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace levelgen {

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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsPlainLowerWord(const std::string& w) {
    return w.size() >= 3 && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

Dictionary Dictionary::Load(const std::filesystem::path& dir, const std::set<std::string>& blocked) {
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
    for (const auto& [text, size] : sizeOf) {
        dict.words_.push_back(DictWord{text, size, LetterCounts::Of(text)});
    }
    return dict;
}

std::set<std::string> LoadBlocklist(const std::filesystem::path& file) {
    std::set<std::string> out;
    for (std::string& line : ReadLines(file)) {
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t") + 1);
        if (!line.empty()) out.insert(std::move(line));
    }
    return out;
}

}  // namespace levelgen
