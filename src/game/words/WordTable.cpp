/*
 * Turns a dictionary into front-coded text and back. The writer merges the valid words and the
 * avoided ones into one sorted map, so that each line can be coded against the one before it. The
 * reader rebuilds each word from its predecessor, which is why it stops at the first bad line
 * instead of skipping it. The round trip does not keep everything: a word that MayBeAnswer turns
 * down loses its count and size and comes back with the reader's defaults.
 */
#include "game/words/WordTable.h"

#include <charconv>
#include <map>
#include <vector>

#include "game/words/LevelPlanner.h"

namespace words {

namespace {

constexpr std::string_view kWordTableFirstLine = "#wordgame-words 1";
// Words of no SCOWL list the table names: extra words only.
constexpr int kExtraOnlySize = 60;

// The words the planner may ever take as answers or bases: only their
// counts and sizes are stored.
bool MayBeAnswer(const DictWord& w) {
    // The last level's vocabulary stands in for the loosest one. This holds as long as no earlier
    // level accepts a lower count or a larger list size; otherwise words that level needs would be
    // written without their numbers.
    const Vocabulary loosest = VocabularyFor(kLevelCount - 1);
    return !w.neverAnswer && w.count >= loosest.minCount && w.size <= loosest.maxSize;
}

}  // namespace

std::string WriteWordTable(const Dictionary& dict) {
    // Words and the words to keep off the wheel, in one text order.
    std::map<std::string_view, const DictWord*> lines;
    for (const DictWord& w : dict.Words()) lines.emplace(w.text, &w);
    // emplace leaves an existing key alone, so a text found in both lists keeps its DictWord and
    // is written as a valid word, without the x. The order of these two loops decides that.
    for (const std::string& w : dict.WheelAvoid()) lines.emplace(w, nullptr);

    std::string out;
    out += kWordTableFirstLine;
    out += "\n# The words of the levels, written by levelgen from the SCOWL lists and tools/levelgen/frequency.tsv;\n"
           "# see src/game/words/WordTable.h for the format.\n";
    std::string_view previous;
    for (const auto& [text, w] : lines) {
        std::size_t shared = 0;
        while (shared < previous.size() && shared < text.size() && previous[shared] == text[shared]) ++shared;
        // A single character can hold the count because the reader accepts words of three to seven
        // letters, and two different ones share at most six. After "care", the word "cart" shares
        // "car" and is written "3t".
        out += static_cast<char>('0' + shared);
        out.append(text.substr(shared));
        if (!w) {
            out += " x";
        } else {
            if (MayBeAnswer(*w)) out += ' ' + std::to_string(w->count) + ':' + std::to_string(w->size);
            if (w->levelBase) out += " L";
            if (w->dailyBase) out += " D";
        }
        out += '\n';
        previous = text;
    }
    return out;
}

std::optional<Dictionary> ReadWordTable(std::string_view text, std::string& error) {
    std::vector<WordEntry> entries;
    std::set<std::string> avoid;
    std::string word;
    int lineNumber = 0;
    bool first = true;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Each line must end in a line break, so a file cut off inside a line is reported rather
        // than read as a shorter word or with fields missing.
        if (end == std::string_view::npos) {
            ++lineNumber;
            return fail("the last line has no line end");
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++lineNumber;
        if (first) {
            if (line != kWordTableFirstLine) return fail("not a word table (the first line is not \"" +
                                                std::string(kWordTableFirstLine) + "\")");
            first = false;
            continue;
        }
        // Comment lines are accepted until the first word has been stored; after that a '#' fails
        // the digit check below.
        if (!line.empty() && line[0] == '#' && entries.empty() && avoid.empty()) continue;
        if (line.empty() || line[0] < '0' || line[0] > '9') return fail("no shared-letter count");
        const std::size_t shared = static_cast<std::size_t>(line[0] - '0');
        // The first word has an empty predecessor, so its digit must be 0.
        if (shared > word.size()) return fail("shares more letters than the word before has");
        std::size_t pos = line.find(' ');
        // The letters run from index 1 to the first space: in "3t 120:35 L" pos is 2, so the
        // length is 1 and rest is "t".
        const std::string_view rest = line.substr(1, pos == std::string_view::npos ? std::string_view::npos : pos - 1);
        const std::string previous = word;
        word = word.substr(0, shared);
        word.append(rest);
        if (!IsTableWord(word)) return fail("\"" + word + "\" is not three to seven letters a-z");
        // The comparison is strict, so a repeated word is refused as well as one out of order.
        if (!previous.empty() && word <= previous) return fail("\"" + word + "\" is out of order");
        // These defaults stay in place for a line without COUNT:SIZE, which marks an extra word.
        WordEntry entry{word, kExtraOnlySize, 0};
        bool avoidOnly = false;
        while (pos != std::string_view::npos) {
            const std::size_t next = line.find(' ', pos + 1);
            const std::string_view field =
                line.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
            // Moving on before the field is examined lets every branch simply fall through. A
            // doubled or trailing space yields an empty field, which ends as an unknown one.
            pos = next;
            if (field == "x") {
                avoidOnly = true;
            } else if (field == "L") {
                entry.levelBase = true;
            } else if (field == "D") {
                entry.dailyBase = true;
            } else if (const std::size_t colon = field.find(':'); colon != std::string_view::npos) {
                const char* countEnd = field.data() + colon;
                const char* sizeEnd = field.data() + field.size();
                // Comparing the returned pointer with the expected end refuses stray characters:
                // in "12a:35" parsing stops at the a, short of the colon.
                if (std::from_chars(field.data(), countEnd, entry.count).ptr != countEnd || entry.count <= 0 ||
                    std::from_chars(countEnd + 1, sizeEnd, entry.size).ptr != sizeEnd || entry.size <= 0) {
                    return fail("\"" + std::string(field) + "\" is not COUNT:SIZE");
                }
            } else {
                return fail("unknown field \"" + std::string(field) + "\"");
            }
        }
        // An x outweighs any other field on its line. In both branches word itself stays intact,
        // because the next line is decoded from it.
        if (avoidOnly) {
            avoid.insert(word);
        } else {
            entries.push_back(std::move(entry));
        }
    }
    // Still true here only when the text had no lines at all; a table with just its first line
    // gives an empty dictionary.
    if (first) return fail("the table is empty");
    return Dictionary(std::move(entries), std::move(avoid));
}

}  // namespace words
