/*
 * Runs the fades around a scene change. GotoScene fades out and loads the scene once the fade's
 * timer ends; the engine's sceneLoaded signal then starts the fade in. The image stays enabled
 * from the start of the fade out to the end of the fade in, which is what busy() reports.
 */
#include "ui/ScreenFader.h"

#include "engine/Engine.h"
#include "kit/Timer.h"

void ScreenFader::Awake() {
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
    if (!image) image = gameObject().GetComponent<engine::Image>();
    if (image) image->SetEnabled(false);
    SetCovered(false);
}

void ScreenFader::OnEnable() {
    sceneLoaded_ = engine::Engine::Current().sceneLoaded.Connect([this](int) {
        // Only a covered screen fades in, so a scene loaded without a fade out does not play one.
        if (anim && anim->IsInState(kCoveredState)) FadeIn(nullptr);
    });
}

void ScreenFader::OnDisable() { sceneLoaded_.Disconnect(); }

void ScreenFader::SetCovered(bool covered) {
    if (engine::GameObject* first = gameObject().GetChild(0)) first->SetActive(covered);
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    if (anim) anim->SetTrigger("fade_out");
    if (image) image->SetEnabled(true);
    Timer::Schedule(*this, seconds, [this, onComplete = std::move(onComplete)] {
        SetCovered(true);
        if (onComplete) onComplete();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    if (anim) anim->SetTrigger("fade_in");
    // The full cover goes first, so that the fade in can be seen.
    SetCovered(false);
    Timer::Schedule(*this, seconds, [this, onComplete = std::move(onComplete)] {
        if (image) image->SetEnabled(false);
        if (onComplete) onComplete();
    });
}

void ScreenFader::GotoScene(int sceneIndex) {
    FadeOut([sceneIndex] { engine::Engine::Current().LoadScene(sceneIndex); });
}
