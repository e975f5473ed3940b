/*
 * Turns script text into checked commands, so that a mistake on the last line is found before the
 * first command runs. Parse splits the text into lines and words, holds the word count against a
 * table, and then has CheckArguments test the values. The commands keep their arguments as text;
 * the script runner calls WaitFrames, ToFloat and KeyOf again to get the values, so both sides
 * accept the same spellings.
 */
#include "app/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/Input.h"

namespace {

// Checks the arguments that can be checked before the game runs, so that a
// bad number stops the script before its first frame.
std::optional<std::string> CheckArguments(const ScriptCommand& c) {
    // Indexing args[0] here and below relies on Parse having checked the argument count first.
    if (c.name == "wait" && !ScriptParser::WaitFrames(c.args[0]))
        return "wait needs a number of seconds from 0 to 1000000000, not \"" + c.args[0] + "\"";
    if (c.name == "down" || c.name == "move") {
        float v = 0;
        for (const auto& a : c.args)
            if (!ScriptParser::ToFloat(a, v)) return c.name + " needs X Y in pixels, not \"" + a + "\"";
    }
    bool shift = false;
    if (c.name == "key" && ScriptParser::KeyOf(c.args[0], shift) == engine::Key::Count)
        return "unknown key \"" + c.args[0] + "\"";
    if (c.name == "sleep") {
        double seconds = 0;
        const char* end = c.args[0].data() + c.args[0].size();
        auto [p, ec] = std::from_chars(c.args[0].data(), end, seconds);
        // Written as a negated range so that "nan", which from_chars accepts, is refused too:
        // comparisons with it are false.
        if (ec != std::errc() || p != end || !(seconds >= 0 && seconds <= 3600))
            return "sleep needs a number of seconds from 0 to 3600, not \"" + c.args[0] + "\"";
    }
    return std::nullopt;
}

struct Arity {
    const char* name;
    size_t min, max;
};
// A new command needs a row here and a branch in ScriptRunner::Start, whose final, unconditional
// part is quit: a name without a branch would end the run.
constexpr Arity kCommands[] = {{"wait", 1, 1}, {"down", 2, 2},       {"move", 2, 2},        {"up", 0, 0},
                               {"key", 1, 1},  {"spell", 1, 1},      {"solve", 0, 0},       {"press", 1, 1},
                               {"screenshot", 1, 1}, {"expect-pref", 2, 2}, {"quit", 0, 0},
                               {"sleep", 1, 1}, {"echo", 1, 1}, {"type", 1, 1},
                               {"dialog", 1, 1}, {"set-pref", 2, 2}};

}  // namespace

bool ScriptParser::ToFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", hence the finite test.
    return ec == std::errc() && p == end && std::isfinite(out);
}

std::optional<long long> ScriptParser::WaitFrames(const std::string& text) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, seconds);
    if (ec != std::errc() || p != end || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxWaitSeconds)
        return std::nullopt;
    // Rounds to the nearest frame: 0.5 gives 30, and 0.01 gives 0.6, so 1.
    return std::llround(seconds * 60.0);
}

bool ScriptParser::Parse(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    // On failure, out still holds the commands read before the bad line.
    out.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Files written on other systems: a byte-order mark and CRLF endings.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        ScriptCommand c{number, "", {}};
        // Skipped lines still advance number, so messages match the line numbers of the file.
        if (!(words >> c.name) || c.name[0] == '#') continue;
        // expect-pref and set-pref keep the rest of the line as the value,
        // spaces included.
        for (std::string w; words >> w;) {
            // With the key already in args, w is the value's first word and rest the untouched
            // remainder: `set-pref name Ann  Lee` stores "Ann  Lee" with both spaces. Spaces
            // before the value are lost.
            if ((c.name == "expect-pref" || c.name == "set-pref") && c.args.size() == 1) {
                std::string rest;
                std::getline(words, rest);
                c.args.push_back(w + rest);
                break;
            }
            c.args.push_back(w);
        }
        const Arity* arity = nullptr;
        for (const auto& a : kCommands)
            if (c.name == a.name) arity = &a;
        if (!arity) {
            error = "script line " + std::to_string(number) + ": unknown command \"" + c.name + "\"";
            return false;
        }
        if (c.args.size() < arity->min || c.args.size() > arity->max) {
            error = "script line " + std::to_string(number) + ": " + c.name + " takes " +
                    std::to_string(arity->min) + (arity->min == arity->max ? "" : "-" + std::to_string(arity->max)) +
                    " argument(s)";
            return false;
        }
        // Has to follow the count check, since it reads arguments by position.
        if (const auto bad = CheckArguments(c)) {
            error = "script line " + std::to_string(number) + ": " + *bad;
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

engine::Key ScriptParser::KeyOf(const std::string& name, bool& shift) {
    constexpr size_t kPrefix = 6;  // "shift+"
    // For "shift+tab" the first five letters must name Shift and "tab" is looked up. "shift" or
    // "shift+" alone is too short for a prefix and is looked up whole.
    shift = name.size() > kPrefix && name[kPrefix - 1] == '+' &&
            engine::KeyFromName(std::string_view(name).substr(0, kPrefix - 1)) == engine::Key::Shift;
    return engine::KeyFromName(std::string_view(name).substr(shift ? kPrefix : 0));
}
