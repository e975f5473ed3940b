// The two hands that show the first tutorial word on the wheel. Each hand
// has a tween animation (the Animator on its object, whose first state
// moves it along the word); when one hand's animation ends the other one
// takes over, for as long as they run. The animations' ends are wired to
// the two completion operations by the scene.
#pragma once
#include <cstdint>

#include "engine/Object.h"

class HandAnimation : public engine::Component, public engine::SceneInstance<HandAnimation> {
public:
    static constexpr const char* kActiveAnimationKey = "Active_Animation";

    engine::GameObject* handPointer1 = nullptr;
    engine::GameObject* handPointer2 = nullptr;
    engine::GameObject* FirstLine = nullptr;  // shown with the hands
    engine::GameObject* pointer1 = nullptr;   // the hands' rectangles
    engine::GameObject* pointer2 = nullptr;

    // The stored flag (plain store) that drawing on the tutorial level has begun.
    static void activateAnimation(int32_t value);
    static int32_t getActiveAnimation();

    void FirstPointerAnimationComplete();
    void SecondPointerAnimationComplete();

    // Restarting a hand's animation: back to its first state, playing.
    static void RewindAnimation(engine::GameObject* hand);
    static void PlayAnimation(engine::GameObject* hand);
    static void StopAnimation(engine::GameObject* hand);
};
