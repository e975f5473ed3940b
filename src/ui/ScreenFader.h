// The cover that every faded change of scene runs under: 0.37 s fade out,
// the load, 0.37 s fade in. It lives on the persistent root, so one fader
// serves every scene. Its first child shows only while the screen is
// fully covered.
#pragma once
#include <functional>

#include "engine/Animator.h"
#include "engine/UI.h"
#include "game/flow/SceneFader.h"

// The game's code reaches it through SceneFader.
class ScreenFader : public engine::Component, public engine::SceneInstance<ScreenFader>, public SceneFader {
public:
    ScreenFader() {
        if (IsRegisteredInstance()) Provide(*this);
    }
    static constexpr float DURATION = 0.37f;
    static constexpr const char* kCoveredState = "ScreenFader_Out";

    engine::Animator* anim = nullptr;
    engine::Image* image = nullptr;
    float seconds = DURATION;  // each fade, out and in

    void FadeOut(std::function<void()> onComplete);
    void FadeIn(std::function<void()> onComplete);
    void GotoScene(int sceneIndex) override;
    // Fading out, covered or fading in.
    bool busy() const { return image && image->enabled(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetCovered(bool covered);
    engine::Connection sceneLoaded_;
};
