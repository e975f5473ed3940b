// Pointer and key state of the current frame. Backends and tests queue
// events; the engine applies them at the start of each frame.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Shift stands for either shift key (held with Tab it moves backwards).
enum class Key { Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down, F1, F2, F3, F12, Shift, Count };

// Name of a key as scripts write it ("escape", "space", ...); Key::Count if unknown.
Key KeyFromName(std::string_view name);

class Input {
public:
    // Only one pointer exists (mouse or first touch); button must be 0.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();  // screen pixels, origin top-left
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    // Uses up this frame's press of the key: GetKeyDown says false for it
    // to every later reader in the frame (a press has one meaning).
    static void UseKeyDown(Key key);
    // Whether the keyboard was used more lately than the pointer (a key or
    // typed text after the last press): false until either is used.
    static bool keyboardLast();
    // The text typed this frame, as code points in typing order (letters,
    // digits, punctuation and the space; no control characters). It comes
    // from the keyboard layout and input method, so it holds what the
    // player meant, not key codes.
    static const std::u32string& typedText();

    // Event injection (backends, tests, scripts).
    static void QueuePointerDown(Vec2 screen);
    static void QueuePointerMove(Vec2 screen);
    static void QueuePointerUp(Vec2 screen);
    static void QueueKeyDown(Key key);
    static void QueueKeyUp(Key key);
    // Typed text in UTF-8; control characters are left out.
    static void QueueText(std::string_view utf8);

    // Called by the engine at the start of a frame; one press and one release
    // at most are applied per frame, so a click queued at once spans frames.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
