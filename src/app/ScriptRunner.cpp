#include "app/ScriptRunner.h"

#include "app/ScriptParser.h"

#include <charconv>
#include <chrono>
#include <thread>
#include <cmath>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Input.h"
#include "engine/Termination.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "engine/Utf8.h"


ScriptRunner::ScriptRunner(std::unique_ptr<ScriptGame> game) : game_(std::move(game)) {}

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::string why;
    const auto text = engine::ReadFileCapped(path, kMaxScriptBytes, why);
    if (!text) {
        error = "cannot read script " + path + ": it " + why;
        return false;
    }
    return LoadText(*text, error);
}

bool ScriptRunner::LoadText(const std::string& text, std::string& error) {
    commands_.clear();
    return ScriptParser::Parse(text, commands_, error);
}

bool ScriptRunner::Fail(int line, const std::string& reason) {
    failed_ = true;
    failure_ = "script line " + std::to_string(line) + ": " + reason;
    std::cerr << failure_ << std::endl;
    return false;
}

bool ScriptRunner::PlanSpell(const std::string& rawWord, int line) {
    // Letters are code points: the wheel, the word and its reversal are
    // compared and reversed as such, never byte by byte.
    const std::string word = engine::utf8::ToUpper(rawWord);
    const auto places = game_->PlaceScreenPositions();
    const std::string wheelText = engine::utf8::ToUpper(game_->WheelWord());
    const std::u32string wheel = engine::utf8::Decode(wheelText);
    if (places.empty() || wheel.size() != places.size()) return Fail(line, "no letter wheel to spell \"" + word + "\" on");
    // The preview shows the selection reversed in right-to-left mode, so the
    // letters are picked in the order that makes the preview read `word`.
    std::u32string order = engine::utf8::Decode(word);
    if (order.empty()) return Fail(line, "spell needs a word");
    if (game_->ReversedPreview()) order.assign(order.rbegin(), order.rend());
    std::vector<int> picks;
    std::vector<bool> used(places.size(), false);
    for (char32_t ch : order) {
        int found = -1;
        for (size_t p = 0; p < wheel.size() && found < 0; ++p)
            if (!used[p] && wheel[p] == ch) found = static_cast<int>(p);
        if (found < 0) return Fail(line, "the wheel (" + wheelText + ") cannot spell \"" + word + "\"");
        used[static_cast<size_t>(found)] = true;
        picks.push_back(found);
    }
    pending_.push_back([p = places[static_cast<size_t>(picks[0])]](engine::Engine&) {
        engine::Input::QueuePointerDown(p);
        return true;
    });
    for (size_t i = 1; i < picks.size(); ++i) {
        const engine::Vec2 from = places[static_cast<size_t>(picks[i - 1])];
        const engine::Vec2 to = places[static_cast<size_t>(picks[i])];
        for (int f = 1; f <= kFramesPerLetter; ++f) {
            const float t = static_cast<float>(f) / kFramesPerLetter;
            pending_.push_back([p = from + (to - from) * t](engine::Engine&) {
                engine::Input::QueuePointerMove(p);
                return true;
            });
        }
    }
    pending_.push_back([p = places[static_cast<size_t>(picks.back())]](engine::Engine&) {
        engine::Input::QueuePointerUp(p);
        return true;
    });
    // Let the answer check and its reveal run before the next command.
    for (int f = 0; f < 2; ++f) pending_.push_back([](engine::Engine&) { return true; });
    return true;
}

namespace {
// Empty when a press at the button's screen centre reaches the button (or
// something inside it); otherwise what stands in the way.
std::string WhyNotPressable(engine::Engine& engine, engine::GameObject& button) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam || !button.transform.hasRect()) return {};
    const engine::Vec2 centre = button.transform.rect().center();
    const engine::Vec2 screen = cam->WorldToScreenPoint(button.transform.TransformPoint({centre.x, centre.y, 0}));
    if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(engine.screenWidth()) ||
        screen.y >= static_cast<float>(engine.screenHeight()))
        return "is off the screen";
    engine::GameObject* hit = engine::EventSystem::Raycast(engine, screen);
    if (hit && (hit == &button || hit->IsChildOf(button))) return {};
    return hit ? "is covered by \"" + hit->name() + "\"" : "is covered at its centre";
}
}  // namespace

bool ScriptRunner::Start(engine::Engine& engine, const Command& c) {
    const auto& a = c.args;
    if (c.name == "wait") {
        // A count, not one step per frame: a wait of any length costs nothing.
        waitFrames_ = std::max(0LL, ScriptParser::WaitFrames(a[0]).value_or(0) - 1);
        return true;
    }
    if (c.name == "down" || c.name == "move") {
        float x = 0, y = 0;
        if (!ScriptParser::ToFloat(a[0], x) || !ScriptParser::ToFloat(a[1], y)) return Fail(c.line, c.name + " needs X Y in pixels");
        if (c.name == "down") engine::Input::QueuePointerDown({x, y});
        else engine::Input::QueuePointerMove({x, y});
        return true;
    }
    if (c.name == "up") {
        engine::Input::QueuePointerUp(engine::Input::mousePosition());
        return true;
    }
    if (c.name == "key") {
        bool shift = false;
        const engine::Key key = ScriptParser::KeyOf(a[0], shift);
        if (key == engine::Key::Count) return Fail(c.line, "unknown key \"" + a[0] + "\"");
        if (shift) engine::Input::QueueKeyDown(engine::Key::Shift);
        engine::Input::QueueKeyDown(key);
        pending_.push_back([key, shift](engine::Engine&) {
            engine::Input::QueueKeyUp(key);
            if (shift) engine::Input::QueueKeyUp(engine::Key::Shift);
            return true;
        });
        return true;
    }
    if (c.name == "type") {
        // As typed on the keyboard: the text arrives in one frame.
        engine::Input::QueueText(a[0]);
        return true;
    }
    if (c.name == "spell") return PlanSpell(a[0], c.line);
    if (c.name == "solve") {
        solveLine_ = c.line;
        solveWord_.clear();
        return true;
    }
    if (c.name == "press") {
        engine::GameObject* obj = engine.Find(a[0]);
        auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
        if (!button || !button->isActiveAndEnabled() || !button->interactable)
            return Fail(c.line, "no active button named \"" + a[0] + "\"");
        // A player presses what lies on top: a button under a dialog, a
        // modal layer or off the screen cannot be pressed, so neither can a
        // script press it.
        if (std::string why = WhyNotPressable(engine, *obj); !why.empty())
            return Fail(c.line, "button \"" + a[0] + "\" " + why + "; a player cannot press it");
        button->Click();
        return true;
    }
    if (c.name == "dialog") {
        std::string why;
        if (!game_->OpenDialog(a[0], why)) return Fail(c.line, why);
        return true;
    }
    if (c.name == "set-pref") {
        // A whole number is stored as an integer, anything else as text.
        engine::PreferenceStore& store = engine::Preferences();
        int32_t value = 0;
        const char* end = a[1].data() + a[1].size();
        auto [p, ec] = std::from_chars(a[1].data(), end, value);
        if (ec == std::errc() && p == end) store.SetInt(a[0], value);
        else store.SetString(a[0], a[1]);
        return true;
    }
    if (c.name == "screenshot") {
        engine::Renderer* r = engine.renderer();
        if (!r || !r->SaveScreenshot(a[0])) engine::Log::Info("No screenshot written to " + a[0]);
        return true;
    }
    if (c.name == "expect-pref") {
        engine::PreferenceStore& store = engine::Preferences();
        if (!store.HasKey(a[0])) return Fail(c.line, a[0] + " is not stored (expected " + a[1] + ")");
        std::string actual;
        for (const auto& e : store.Entries())
            if (e.key == a[0]) actual = e.value;
        if (actual != a[1]) return Fail(c.line, a[0] + " is " + actual + ", expected " + a[1]);
        return true;
    }
    if (c.name == "sleep") {
        // Real time with no frames: the program stands still, as on a
        // stalled machine, until the time is up or a termination signal.
        const double seconds = std::stod(a[0]);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until && !engine::TerminationSignal())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    }
    if (c.name == "echo") {
        std::cout << a[0] << std::endl;
        return true;
    }
    // quit
    finished_ = true;
    engine.RequestQuit();
    return true;
}

bool ScriptRunner::BeforeFrame(engine::Engine& engine) {
    if (failed_ || finished_) return false;
    // What a command does (a button pressed, say) joins the commit at the
    // end of the frame that follows, as a player's input inside that frame
    // would: nothing reaches the disk half done.
    struct HeldSaves {
        HeldSaves() { engine::Preferences().HoldSaves(true); }
        ~HeldSaves() { engine::Preferences().HoldSaves(false); }
    } held;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    if (!pending_.empty()) {
        Step step = std::move(pending_.front());
        pending_.pop_front();
        return step(engine) || (failed_ = true, false);
    }
    if (solveLine_) {
        const auto unshown = game_->UnshownAnswers();
        if (unshown.empty()) {
            solveLine_ = 0;
        } else {
            if (unshown.front() == solveWord_)
                return Fail(solveLine_, "spelling \"" + solveWord_ + "\" did not reveal it on the board");
            solveWord_ = unshown.front();
            if (!PlanSpell(solveWord_, solveLine_)) return false;
            return BeforeFrame(engine);
        }
    }
    // Nothing starts while a scene is loading or before its first frame: its
    // buttons, wheel and board are ready only once its components started.
    if (!engine.sceneStarted()) return true;
    if (next_ >= commands_.size()) {
        finished_ = true;
        engine.RequestQuit();
        return false;
    }
    const Command& c = commands_[next_++];
    if (!Start(engine, c)) return false;
    if (finished_) return false;
    return true;
}
