/*
 * Alternates two tutorial hands: each completion starts the other hand and switches off the one
 * that finished. The static helpers do nothing for a null hand or one without an Animator, so
 * callers need not check.
 */
#include "game/wheel/HandAnimation.h"

#include "engine/Animator.h"
#include "engine/PreferenceStore.h"

namespace {

engine::Animator* AnimationOf(engine::GameObject* hand) {
    return hand ? hand->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void HandAnimation::activateAnimation(int32_t value) { engine::Preferences().SetInt(kActiveAnimationKey, value); }

int32_t HandAnimation::getActiveAnimation() { return engine::Preferences().GetInt(kActiveAnimationKey, 0); }

// Does not enable the Animator, so a hand that was stopped also needs PlayAnimation to move again.
void HandAnimation::RewindAnimation(engine::GameObject* hand) {
    auto* animation = AnimationOf(hand);
    const engine::AnimatorController* controller = animation ? animation->controller() : nullptr;
    if (controller && !controller->layers.empty() && !controller->layers[0].states.empty())
        animation->Play(controller->layers[0].states[0].name);
}

void HandAnimation::PlayAnimation(engine::GameObject* hand) {
    if (auto* animation = AnimationOf(hand)) animation->SetEnabled(true);
}

void HandAnimation::StopAnimation(engine::GameObject* hand) {
    if (auto* animation = AnimationOf(hand)) animation->SetEnabled(false);
}

void HandAnimation::FirstPointerAnimationComplete() {
    // The next hand is made active before it is rewound and played. The finished one is switched
    // off last, already back in its first state for its next turn.
    engine::SetActive(handPointer2, true);
    RewindAnimation(handPointer1);
    RewindAnimation(handPointer2);
    PlayAnimation(handPointer2);
    engine::SetActive(handPointer1, false);
}

void HandAnimation::SecondPointerAnimationComplete() {
    engine::SetActive(handPointer1, true);
    RewindAnimation(handPointer2);
    RewindAnimation(handPointer1);
    PlayAnimation(handPointer1);
    engine::SetActive(handPointer2, false);
}
