/*
 * Turns clicks into actions: each handler runs the base MyButton click first, then asks the
 * scene's dialog controller or CUtils to do the work. The dialog buttons check
 * DialogController::instance, so in a scene without a controller a click opens nothing. Only
 * ButtonGotoScene also answers a key, which goes through the same click handler.
 */
#include "ui/Buttons.h"

#include "engine/Log.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/flow/TutorialSteps.h"
#include "ui/DialogController.h"

void ButtonOpenDialog::OnButtonClick() {
    MyButton::OnButtonClick();
    if (dialogType == DialogType::ExtraWord) TutorialSteps::Announce(TutorialStep::ExtraWordDialogOpened);
    if (DialogController::instance) DialogController::instance->ShowDialog(dialogType, dialogShow);
}

void ButtonPlay::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LoadScene(gotoIndex, useScreenFader);
}

void ButtonGotoScene::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LoadScene(sceneIndex, useScreenFader);
}

void ButtonGotoScene::Update() {
    // The key is ignored while a dialog is open, since Escape, the default here, is also the key
    // that closes dialogs.
    if (useKeyCode && engine::Input::GetKeyDown(keyCode) && !DialogController::AnyShowing()) OnButtonClick();
}

void ButtonPause::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance)
        DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void ButtonMoreGames::OnButtonClick() {
    MyButton::OnButtonClick();
    const std::string& address = ConfigController::Config().moreGamesAddress;
    if (address.empty()) engine::Log::Info("No page of more games is set (moreGamesAddress in the configuration)");
    else CUtils::OpenAddress(address);
}

void ButtonFacebookPage::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LikeFacebookPage(facebookPageID);
}

void ButtonReplay::Replay() const { CUtils::ReloadScene(useScreenFader); }

void ButtonReplay::OnButtonClick() {
    MyButton::OnButtonClick();
    if (!showConfirmDialog) {
        Replay();
        return;
    }
    if (DialogController::instance) {
        // The setting is copied into the callback, so the answer does not depend on this button
        // still being there when it comes. STACK hides the dialog in front and lets it return once
        // the question closes.
        const bool fader = useScreenFader;
        DialogController::instance->ShowYesNoDialog("", kQuestion, [fader] { CUtils::ReloadScene(fader); }, nullptr,
                                                    DialogShow::STACK);
    }
}

void ButtonRate::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::RateGame();
}
