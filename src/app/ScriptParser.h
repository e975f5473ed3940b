// Reads the text of an input script into commands, one per line, checking
// names, argument counts and the numbers that can be checked before the game
// runs. Pure text work: no engine, no game; the script runner plays the
// result.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"

struct ScriptCommand {
    int line;
    std::string name;
    std::vector<std::string> args;
};

class ScriptParser {
public:
    ScriptParser() = delete;

    // The longest wait a script may ask for; its frame count stays far
    // inside the counter's range.
    static constexpr double kMaxWaitSeconds = 1e9;

    // The commands of a script, or false with "script line N: reason".
    // Accepts a byte-order mark and CRLF line endings; "#" starts a comment
    // line; expect-pref and set-pref keep the rest of their line, spaces
    // included.
    static bool Parse(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

    // Frames (at 60 per second) a wait of `text` seconds lasts, or nothing
    // when the text is not a number of seconds from 0 to kMaxWaitSeconds.
    static std::optional<long long> WaitFrames(const std::string& text);
    // A finite float written as the whole text.
    static bool ToFloat(const std::string& text, float& out);
    // The key a script names ("tab"), or with "shift+" before it the key
    // pressed while Shift is held; Key::Count when there is none.
    static engine::Key KeyOf(const std::string& name, bool& shift);
};
