// Plays an input script, one command per line, one command started per
// frame: wait, down/move/up, key, spell, solve, press, dialog, screenshot,
// expect-pref, set-pref, quit, and for tests that stop the program from outside,
// sleep (real time, no frames) and echo (a line on stdout). Used by the
// program's --script option, tests and benchmarks.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/ScriptParser.h"
#include "engine/Engine.h"

// What the runner needs to know about the game in play.
class ScriptGame {
public:
    virtual ~ScriptGame() = default;
    // Screen positions of the wheel places and the letters they show as the
    // word preview reads them; empty when no wheel is loaded.
    virtual std::vector<engine::Vec2> PlaceScreenPositions() = 0;
    virtual std::string WheelWord() = 0;
    // Whether the preview reverses the selection (right-to-left mode).
    virtual bool ReversedPreview() = 0;
    // Answers of the board that are not shown yet, in board order.
    virtual std::vector<std::string> UnshownAnswers() = 0;
    // Opens the scene's dialog of that name in place of the current one;
    // false with the reason when there is none.
    virtual bool OpenDialog(const std::string& name, std::string& why) = 0;
};

// The game as the scenes build it (the letter wheel, preview and board).
std::unique_ptr<ScriptGame> MakeSceneScriptGame();

class ScriptRunner {
public:
    using Command = ScriptCommand;

    // A script is a few hundred lines; a longer file is refused unread.
    static constexpr size_t kMaxScriptBytes = 1024 * 1024;

    explicit ScriptRunner(std::unique_ptr<ScriptGame> game = MakeSceneScriptGame());

    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);

    // Called before every frame; false when the script has ended (quit,
    // failure or last command done).
    bool BeforeFrame(engine::Engine& engine);
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    bool finished() const { return finished_; }

    static constexpr int kFramesPerLetter = 4;

private:
    using Step = std::function<bool(engine::Engine&)>;  // false = failed
    bool Start(engine::Engine& engine, const Command& c);
    bool PlanSpell(const std::string& word, int line);
    bool Fail(int line, const std::string& reason);

    std::unique_ptr<ScriptGame> game_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    std::deque<Step> pending_;  // one entry per frame
    long long waitFrames_ = 0;  // frames a running wait still lasts
    int solveLine_ = 0;         // line of a running solve, 0 when none
    std::string solveWord_;
    bool failed_ = false;
    bool finished_ = false;
    std::string failure_;
};
