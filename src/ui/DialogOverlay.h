// The dim layer behind open dialogs: on while any dialog is open, off when
// the last one starts closing or a scene finishes loading. Its image covers
// the window and takes the presses meant for what lies below; coming on, it
// ends a press held underneath. Starting, it starts the remote
// configuration fetch, so every scene with dialogs fetches once.
#pragma once
#include "engine/UI.h"

class DialogOverlay : public engine::Component, public engine::SceneInstance<DialogOverlay> {
public:
    engine::Image* overlay = nullptr;

    bool on() const { return overlay && overlay->enabled(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetOverlay(bool on);
    // Dropped with the overlay, so the controller never calls a dead one.
    engine::Connection opened_, closed_, sceneLoaded_;
};
