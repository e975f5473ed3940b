/*
 * Turns queued pointer, key and text events into the input state of one frame. The Queue functions
 * append to a single deque, and BeginFrame clears the one-frame flags, then applies events in
 * arrival order until the queue is empty or a pointer event has to wait. The getters read the
 * result, so a queued event stays invisible until the next BeginFrame. All of it shares one static
 * State without locking.
 */
#include "engine/Input.h"

#include <array>
#include <deque>
#include <string>

#include "engine/Utf8.h"

namespace engine {
namespace {

enum class EventKind { Down, Move, Up, KeyDown, KeyUp, Text };
struct Event {
    EventKind kind;
    Vec2 position;
    Key key = Key::Count;
    std::u32string text;
};

struct State {
    std::deque<Event> queue;
    Vec2 position;
    // held lasts from press to release; down and up last for one frame.
    bool held = false, down = false, up = false;
    bool keyboardLast = false;
    // Key::Count sizes the arrays, so it is not a valid index itself; the getters check for it
    // first.
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{};
    std::u32string typed;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> names[] = {
        {"escape", Key::Escape}, {"back", Key::Escape}, {"space", Key::Space},   {"return", Key::Return},
        {"enter", Key::Return},  {"backspace", Key::Backspace}, {"tab", Key::Tab}, {"left", Key::Left}, {"right", Key::Right},
        {"up", Key::Up},         {"down", Key::Down},   {"f1", Key::F1},         {"f2", Key::F2},
        {"f3", Key::F3},         {"f12", Key::F12},     {"shift", Key::Shift}};
    std::string lower(name);
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& [n, k] : names)
        if (n == lower) return k;
    return Key::Count;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vec2 Input::mousePosition() { return S().position; }
bool Input::GetKeyDown(Key key) { return key < Key::Count && S().keyDown[static_cast<size_t>(key)]; }
bool Input::GetKey(Key key) { return key < Key::Count && S().keyHeld[static_cast<size_t>(key)]; }
// Leaves keyHeld alone, so GetKey stays true and a repeated KeyDown event does not bring the press
// back.
void Input::UseKeyDown(Key key) {
    if (key < Key::Count) S().keyDown[static_cast<size_t>(key)] = false;
}
bool Input::keyboardLast() { return S().keyboardLast; }

void Input::QueuePointerDown(Vec2 screen) { S().queue.push_back({EventKind::Down, screen, Key::Count, {}}); }
void Input::QueuePointerMove(Vec2 screen) { S().queue.push_back({EventKind::Move, screen, Key::Count, {}}); }
void Input::QueuePointerUp(Vec2 screen) { S().queue.push_back({EventKind::Up, screen, Key::Count, {}}); }
void Input::QueueKeyDown(Key key) { S().queue.push_back({EventKind::KeyDown, {}, key, {}}); }
void Input::QueueKeyUp(Key key) { S().queue.push_back({EventKind::KeyUp, {}, key, {}}); }
const std::u32string& Input::typedText() { return S().typed; }

void Input::QueueText(std::string_view utf8) {
    std::u32string text;
    for (char32_t ch : utf8::Decode(utf8))
        if (ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0)) text.push_back(ch);
    // Text made up of control characters alone queues nothing, so it does not set keyboardLast.
    if (!text.empty()) S().queue.push_back({EventKind::Text, {}, Key::Count, std::move(text)});
}

void Input::BeginFrame() {
    State& s = S();
    s.down = s.up = false;
    s.keyDown.fill(false);
    s.typed.clear();
    // Down, up, down queued together take three frames, one event in each. Events behind a waiting
    // one wait too, which keeps their order. Keys have no such wait: a key pressed and released in
    // one frame ends with keyDown true and keyHeld false.
    while (!s.queue.empty()) {
        // A copy, because pop_front destroys the queued element before the switch uses it.
        const Event e = s.queue.front();
        // A second press or release waits for the next frame, so every
        // press and release is seen by the game in its own frame.
        if ((e.kind == EventKind::Down && (s.down || s.up)) || (e.kind == EventKind::Up && (s.up || s.down)))
            break;
        s.queue.pop_front();
        switch (e.kind) {
            case EventKind::Down:
                s.position = e.position;
                // A press while already held is not a new press; it still moves the pointer.
                if (!s.held) s.down = true;
                s.held = true;
                s.keyboardLast = false;
                break;
            case EventKind::Move:
                s.position = e.position;
                break;
            case EventKind::Up:
                s.position = e.position;
                if (s.held) s.up = true;
                s.held = false;
                break;
            case EventKind::KeyDown:
                // Auto-repeat sends KeyDown again while the key is held; that must not count as
                // another press.
                if (!s.keyHeld[static_cast<size_t>(e.key)]) s.keyDown[static_cast<size_t>(e.key)] = true;
                s.keyHeld[static_cast<size_t>(e.key)] = true;
                s.keyboardLast = true;
                break;
            case EventKind::KeyUp:
                s.keyHeld[static_cast<size_t>(e.key)] = false;
                break;
            case EventKind::Text:
                s.typed += e.text;
                s.keyboardLast = true;
                break;
        }
    }
}

// Also drops events still queued and forgets held buttons and keys, without reporting a release.
void Input::Reset() { S() = State{}; }

}  // namespace engine
