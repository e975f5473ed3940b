#include "game/rewards/ExtraWordButton.h"

#include "game/wheel/Tutorail.h"
#include "ui/DialogController.h"

void ExtraWordButton::OnButtonClick() {
    MyButton::OnButtonClick();
    if (Tutorail::OnTutorialLevel() && Tutorail::instance) Tutorail::instance->ExtraWordDialogOpened();
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::ExtraWord);
}
