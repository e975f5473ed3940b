/*
 * Sets a 60 frame target on waking, then quits on Escape unless a dialog is showing.
 */
#include "game/flow/FirstSceneController.h"

#include "engine/Input.h"
#include "game/flow/Seams.h"

void FirstSceneController::Awake() {
    BaseController::Awake();
    engine::Engine::Current().app().SetTargetFrameRate(60);
}

void FirstSceneController::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) && !seams::DialogShowing())
        engine::Engine::Current().RequestQuit();
}
