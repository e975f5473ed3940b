// One-off guide panels remembered as done in the preference store, and the
// scene-wide controller that shows or finishes every guide of a type. No
// game code calls them; scene controls may.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

class Guide : public engine::Component {
public:
    enum class Type : int32_t { SwitchBalls = 0, TipSkipBall = 1, TipSwitchBalls = 2 };
    static constexpr float kNeverHide = -1;

    Type type = Type::SwitchBalls;
    engine::GameObject* content = nullptr;
    float autoHideAfterTime = kNeverHide;  // seconds

    // Shows the content; finishes itself after autoHideAfterTime unless that is -1.
    void Show();
    // Hides the content and remembers the type as done.
    void Done();

    static const char* TypeName(Type type);
    // "is_guide_" + the type's name + "_done", through the scrambling wrapper.
    static std::string DoneKey(Type type);
    static void SetDone(Type type, bool isDone);
    static bool IsDone(Type type);
};

class GuideController : public engine::Component, public engine::SceneInstance<GuideController> {
public:
    std::vector<Guide*> guides;  // found by the last refresh

    // Every Guide of the scene, active or not.
    void UpdateList();
    void Show(Guide::Type type);
    void Done(Guide::Type type);
    // The first listed guide of the type has its content on (no refresh).
    bool IsShowing(Guide::Type type) const;
};
