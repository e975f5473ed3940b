/*
 * Writes level records as one text and rebuilds a record from it on request. A sorted word list
 * shared by the levels comes first; a level's line then needs only its wheel, its answers and the
 * places of the words to leave out, since ExtraWords derives the rest. Write and Record must see
 * the same candidates in the same order, so a change to ExtraWords can alter what existing packs
 * yield. Read checks the header and the word list, while a level's line is checked when Record is
 * asked for it.
 */
#include "game/flow/LevelPack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/Utf8.h"
#include "game/flow/LevelLoader.h"

namespace {

// Read compares this line whole, so a pack with another header is refused.
constexpr std::string_view kHeader = "#wordgame-levels 1";

// The pieces are views into `text`, which must outlive them. Empty text gives one empty piece, not
// none, so callers handle that case themselves.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> out;
    for (size_t at = 0;;) {
        const size_t end = text.find(by, at);
        out.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return out;
        at = end + 1;
    }
}

std::u32string LowerLetters(std::string_view text) { return engine::utf8::Decode(engine::utf8::ToLower(text)); }

// The extra words of a wheel: the words it spells, but the answers and the
// candidates at the places `leftOut` names (increasing); nothing when a place
// is past the candidates.
std::optional<std::string> ExtraWords(const std::vector<std::string>& words, const std::vector<std::u32string>& letters,
                                      std::string_view wheel, std::string_view answers,
                                      const std::vector<size_t>& leftOut) {
    // The wheel's letters with their counts (a handful).
    std::vector<std::pair<char32_t, int>> available;
    for (char32_t c : LowerLetters(wheel)) {
        const auto it = std::find_if(available.begin(), available.end(), [c](const auto& a) { return a.first == c; });
        if (it == available.end()) available.emplace_back(c, 1);
        else ++it->second;
    }
    std::set<std::string, std::less<>> taken;
    for (std::string_view answer : Split(answers, '|')) taken.insert(engine::utf8::ToLower(answer));
    std::string out;
    size_t candidate = 0;
    auto next = leftOut.begin();
    std::vector<int> left(available.size());
    for (size_t i = 0; i < words.size(); ++i) {
        for (size_t k = 0; k < available.size(); ++k) left[k] = available[k].second;
        const bool spelled = std::all_of(letters[i].begin(), letters[i].end(), [&](char32_t c) {
            // Each use takes one letter from the count: with the wheel "tea", "tee" fails at its
            // second e, where the count is already 0.
            for (size_t k = 0; k < available.size(); ++k)
                if (available[k].first == c) return left[k]-- > 0;
            return false;
        });
        // Answers and unspellable words take no place number; places count only the words that
        // pass this line.
        if (!spelled || taken.count(words[i])) continue;
        // With candidates ate, eat and tea, leaving out place 1 gives "ate|tea".
        if (next != leftOut.end() && *next == candidate) {
            ++next;
        } else {
            if (!out.empty()) out += '|';
            out += words[i];
        }
        ++candidate;
    }
    // A place left unused was past the last candidate or out of increasing order.
    if (next != leftOut.end()) return std::nullopt;
    return out;
}

}  // namespace

std::string LevelPack::Write(const std::vector<GameLevel>& levels) {
    // The set drops duplicates and sorts by bytes, which fixes the candidate order and puts words
    // with a common start side by side.
    std::set<std::string> all;
    for (const GameLevel& level : levels)
        for (std::string_view word : Split(level.validWords, '|'))
            if (!word.empty() && word.find('\n') == std::string_view::npos) all.emplace(word);
    const std::vector<std::string> words(all.begin(), all.end());
    std::vector<std::u32string> letters;
    for (const std::string& word : words) letters.push_back(LowerLetters(word));

    std::string out = std::string(kHeader) + "\n" + std::to_string(words.size()) + "\n";
    std::string_view before;
    for (const std::string& word : words) {
        // The shared length is capped at 9 to fit one digit: "teach" after "tea" becomes "3ch".
        // Sorted, distinct words always leave at least one byte after the digit, which Read
        // requires.
        size_t shared = 0;
        while (shared < 9 && shared < before.size() && shared < word.size() && before[shared] == word[shared]) ++shared;
        out += static_cast<char>('0' + shared);
        out.append(word, shared);
        out += '\n';
        before = word;
    }
    for (const GameLevel& level : levels) {
        // The candidates that are not extra words, if the record reads so.
        std::optional<std::vector<size_t>> leftOut;
        // A tab or line break in these fields would split the level's line in the wrong place, so
        // such a record goes out as JSON.
        if ((level.word + level.answers).find_first_of("\t\n") == std::string::npos) {
            const auto every = ExtraWords(words, letters, level.word, level.answers, {});
            if (every) {
                leftOut.emplace();
                const auto extras = Split(level.validWords, '|');
                auto extra = extras.begin();
                size_t place = 0;
                for (std::string_view candidate : Split(*every, '|')) {
                    if (candidate.empty()) continue;
                    // Walks both lists in step: for candidates ate, eat, tea and extra words
                    // "ate|tea", only place 1 is noted.
                    if (extra != extras.end() && *extra == candidate) ++extra;
                    else leftOut->push_back(place);
                    ++place;
                }
            }
        }
        // The short form is kept only if it rebuilds validWords exactly. Extra words in another
        // order, repeated or not spelled by the wheel fail here and fall back to JSON.
        if (leftOut && ExtraWords(words, letters, level.word, level.answers, *leftOut) != level.validWords)
            leftOut.reset();
        if (!leftOut) {
            // JSON escapes line breaks, so the record stays on one line, and its opening brace is
            // how Record tells the two forms apart. Invalid UTF-8 is replaced instead of throwing.
            out += nlohmann::json{{"word", level.word}, {"answers", level.answers}, {"validWords", level.validWords}}
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } else {
            out += level.word + '\t' + level.answers + '\t';
            for (size_t i = 0; i < leftOut->size(); ++i) out += (i ? "," : "") + std::to_string((*leftOut)[i]);
        }
        out += '\n';
    }
    return out;
}

std::optional<LevelPack> LevelPack::Read(std::string text, std::string& error) {
    LevelPack pack;
    // Moved in before any view is taken, so the views below point into the pack's own text.
    pack.text_ = std::move(text);
    const std::string_view all(pack.text_);
    auto fail = [&](size_t line, const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    std::vector<std::string_view> lines = Split(all, '\n');
    // The line break that ends the last line leaves one empty piece, which is not a level.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty() || lines[0] != kHeader) return fail(1, "the pack does not start with \"" + std::string(kHeader) + "\"");
    size_t count = 0;
    const std::string_view number = lines.size() > 1 ? lines[1] : std::string_view();
    const auto read = std::from_chars(number.data(), number.data() + number.size(), count);
    // The test for an empty number comes first: with fewer than two lines, the subtraction at the
    // end would wrap around.
    if (number.empty() || read.ec != std::errc() || read.ptr != number.data() + number.size() || count > lines.size() - 2)
        return fail(2, "not the number of words that follow");
    std::string_view before;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view line = lines[2 + i];
        const size_t shared = line.empty() ? 0 : static_cast<size_t>(line[0] - '0');
        // Also rejects the first word unless its digit is 0, as there is no earlier word to share
        // with.
        if (line.size() < 2 || line[0] < '0' || line[0] > '9' || shared > before.size())
            return fail(3 + i, "not a front-coded word");
        // The new word is built from `before` ahead of the push, which may move the strings it
        // views; the next line then points it at the new word.
        pack.words_.push_back(std::string(before.substr(0, shared)) + std::string(line.substr(1)));
        before = pack.words_.back();
    }
    for (const std::string& word : pack.words_) pack.letters_.push_back(LowerLetters(word));
    // Offsets and lengths, unlike views, stay valid when the pack and its text are moved.
    for (size_t i = 2 + count; i < lines.size(); ++i)
        pack.lines_.emplace_back(static_cast<size_t>(lines[i].data() - all.data()), lines[i].size());
    return pack;
}

std::optional<GameLevel> LevelPack::Record(int32_t level, std::string& error) const {
    if (level < 0 || level >= Count()) {
        error = "the pack has no level " + std::to_string(level);
        return std::nullopt;
    }
    const std::string_view line = std::string_view(text_).substr(lines_[level].first, lines_[level].second);
    if (!line.empty() && line[0] == '{') return Tallowin::Utils::Parse(std::string(line), error);
    const auto fields = Split(line, '\t');
    std::vector<size_t> leftOut;
    bool read = fields.size() == 3;
    // An empty third field means nothing is left out; splitting it would give an empty place and
    // fail the line.
    if (read && !fields[2].empty()) {
        for (std::string_view place : Split(fields[2], ',')) {
            size_t n = 0;
            const auto got = std::from_chars(place.data(), place.data() + place.size(), n);
            // Places must strictly increase, as ExtraWords passes over them once: "0,2,2" is
            // refused at the second 2.
            read = read && !place.empty() && got.ec == std::errc() && got.ptr == place.data() + place.size() &&
                   (leftOut.empty() || n > leftOut.back());
            leftOut.push_back(n);
        }
    }
    const auto extras = read ? ExtraWords(words_, letters_, fields[0], fields[1], leftOut) : std::nullopt;
    if (!extras) {
        error = "the line of level " + std::to_string(level) + " does not read as \"wheel, answers, left out\"";
        return std::nullopt;
    }
    GameLevel record{std::string(fields[0]), std::string(fields[1]), *extras};
    // The JSON form gets this same check inside Parse.
    if (!Tallowin::Utils::CheckPlayable(record, error)) return std::nullopt;
    return record;
}
