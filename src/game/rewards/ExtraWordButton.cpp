/*
 * Runs the base click, then announces the tutorial step before requesting the dialog.
 */
#include "game/rewards/ExtraWordButton.h"

#include "game/flow/DialogRequests.h"
#include "game/flow/TutorialSteps.h"

void ExtraWordButton::OnButtonClick() {
    MyButton::OnButtonClick();
    TutorialSteps::Announce(TutorialStep::ExtraWordDialogOpened);
    DialogRequests::Show(DialogType::ExtraWord);
}
