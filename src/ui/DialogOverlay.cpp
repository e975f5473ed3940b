#include "ui/DialogOverlay.h"

#include "engine/Engine.h"
#include "services/GTil.h"
#include "ui/DialogController.h"

void DialogOverlay::Awake() {
    overlay = gameObject().GetComponent<engine::Image>();
    SetOverlay(false);
}

void DialogOverlay::Start() {
    if (DialogController* c = DialogController::instance) {
        opened_ = c->onDialogsOpened.Connect([this] { SetOverlay(true); });
        closed_ = c->onDialogsClosed.Connect([this] { SetOverlay(false); });
    }
    GTil::Init(*this);
}

void DialogOverlay::OnEnable() {
    sceneLoaded_ = engine::Engine::Current().sceneLoaded.Connect([this](int) { SetOverlay(false); });
}

void DialogOverlay::OnDisable() { sceneLoaded_.Disconnect(); }

void DialogOverlay::SetOverlay(bool on) {
    if (overlay) overlay->SetEnabled(on);
    // A press held under the overlay as it comes on (a drag on the wheel
    // when a dialog opens by itself) ends there: nothing below sees its release.
    if (on) engine::EventSystem::CancelPress(engine::Engine::Current());
}
