#include "game/scene/FirstSceneController.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "game/flow/AdRequests.h"
#include "game/flow/DialogRequests.h"

void FirstSceneController::Awake() { engine::Engine::Current().app().SetTargetFrameRate(60); }

void FirstSceneController::Update() {
    // A panel over the screen (the daily gift) or an ad takes the back key.
    if (!engine::Input::GetKeyDown(engine::Key::Escape) || DialogRequests::AnyShowing() ||
        AdRequests::AnyFullScreenAdShowing() || engine::ModalLayer::AnyActive())
        return;
    if (DialogRequests* dialogs = DialogRequests::Provider())
        dialogs->ShowDialog(DialogType::QuitGame, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    else
        engine::Engine::Current().RequestQuit();
}
