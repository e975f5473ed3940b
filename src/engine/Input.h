// Pointer and key state of the current frame. Backends and tests queue
// events; the engine applies them at the start of each frame.
#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key { Escape, Space, Return, Backspace, Left, Right, Up, Down, F1, F2, F12, Count };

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

    // Event injection (backends, tests, scripts).
    static void QueuePointerDown(Vec2 screen);
    static void QueuePointerMove(Vec2 screen);
    static void QueuePointerUp(Vec2 screen);
    static void QueueKeyDown(Key key);
    static void QueueKeyUp(Key key);

    // Called by the engine at the start of a frame; one press and one release
    // at most are applied per frame, so a click queued at once spans frames.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
