/*
 * Keeps short word meanings in memory and converts them to and from a compact sorted text. An
 * entry is either a definition or a form, stored as '=' plus its base word, and lookup follows
 * that link once to build the answer. Writing drops the letters a word shares with the word before
 * it, so reading must rebuild the words in the same order, and it stops at the first bad line with
 * a numbered error.
 */
#include "game/words/MeaningTable.h"

#include "game/words/Dictionary.h"

namespace words {

namespace {

constexpr std::string_view kMeaningTableFirstLine = "#wordgame-meanings 1";

std::size_t SharedPrefix(std::string_view a, std::string_view b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    return k;
}

}  // namespace

// A leading '=' marks a form in entries_, so a definition starting with it is dropped, as is an
// empty one; an entry already there for the word then stays.
void MeaningTable::Add(const std::string& word, const std::string& definition) {
    if (definition.empty() || definition[0] == '=') return;
    entries_[word] = definition;
}

void MeaningTable::AddForm(const std::string& word, const std::string& base) { entries_[word] = "=" + base; }

std::string MeaningTable::FormText(const std::string& base, const std::string& definition) {
    return "a form of " + base + ": " + definition;
}

// The base's presence is not checked when a form is stored, so it is checked here: a form whose
// base is missing, or is itself a form, gives nullopt.
std::optional<std::string> MeaningTable::Lookup(std::string_view word) const {
    const auto it = entries_.find(word);
    if (it == entries_.end()) return std::nullopt;
    if (it->second[0] != '=') return it->second;
    const std::string base = it->second.substr(1);
    const auto baseIt = entries_.find(base);
    if (baseIt == entries_.end() || baseIt->second[0] == '=') return std::nullopt;
    return FormText(base, baseIt->second);
}

std::string MeaningTable::Write() const {
    std::string out;
    out += kMeaningTableFirstLine;
    out += "\n# Short definitions of the words of data/words.txt, written by tools/meanings from WordNet 3.0\n"
           "# and tools/meanings/extra-meanings.txt; see src/game/words/MeaningTable.h for the format.\n"
           "# WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved. Its licence, with\n"
           "# its disclaimer, is in meanings.LICENSE beside this file.\n";
    // Empty at first, so the first word is written in full with count 0.
    std::string_view previous;
    for (const auto& [word, text] : entries_) {
        const std::size_t shared = SharedPrefix(previous, word);
        // The count must stay a single digit, as Read takes exactly one character for it. After
        // "cat", its form "cats" becomes "3s", a tab and "=3".
        out += static_cast<char>('0' + shared);
        out.append(word, shared);
        out += '\t';
        if (text[0] == '=') {
            const std::string_view base = std::string_view(text).substr(1);
            // The base is shortened against its own form, not the line before: "made" from "make"
            // gives "=2ke".
            const std::size_t baseShared = SharedPrefix(word, base);
            out += '=';
            out += static_cast<char>('0' + baseShared);
            out.append(base.substr(baseShared));
        } else {
            out += text;
        }
        out += '\n';
        previous = word;
    }
    return out;
}

std::optional<MeaningTable> MeaningTable::Read(std::string_view text, std::string& error) {
    MeaningTable table;
    std::string word;
    int lineNumber = 0;
    bool first = true;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        ++lineNumber;
        // Every line must end in a newline, so a text cut off mid-line is refused.
        if (end == std::string_view::npos) return fail("the last line has no line end");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != kMeaningTableFirstLine) return fail("not a meaning table (the first line is not \"" +
                                                std::string(kMeaningTableFirstLine) + "\")");
            first = false;
            continue;
        }
        // Comment lines are skipped only until the first entry is stored; later ones fail the
        // digit check below.
        if (!line.empty() && line[0] == '#' && table.entries_.empty()) continue;
        const std::size_t tab = line.find('\t');
        // These checks also make the later indexing sound: the tab is at least at position 1, and
        // the meaning has a first character.
        if (line.empty() || line[0] < '0' || line[0] > '9' || tab == std::string_view::npos || tab + 1 == line.size())
            return fail("not a shared-letter count, a word, a tab and a meaning");
        const std::size_t shared = static_cast<std::size_t>(line[0] - '0');
        if (shared > word.size()) return fail("shares more letters than the word before has");
        const std::string previous = word;
        word = word.substr(0, shared);
        word.append(line.substr(1, tab - 1));
        if (!IsTableWord(word)) return fail("\"" + word + "\" is not three to seven letters a-z");
        // Strict order refuses duplicates too.
        if (!previous.empty() && word <= previous) return fail("\"" + word + "\" is out of order");
        const std::string_view meaning = line.substr(tab + 1);
        if (meaning[0] == '=') {
            if (meaning.size() < 2 || meaning[1] < '0' || meaning[1] > '9' ||
                static_cast<std::size_t>(meaning[1] - '0') > word.size()) {
                return fail("a form without a word it is a form of");
            }
            table.entries_[word] = "=" + word.substr(0, static_cast<std::size_t>(meaning[1] - '0')) +
                                   std::string(meaning.substr(2));
        } else {
            table.entries_[word] = std::string(meaning);
        }
    }
    // Only an empty text gets here with first still set; a heading without entries gives an empty
    // table.
    if (first) return fail("the table is empty");
    return table;
}

}  // namespace words
