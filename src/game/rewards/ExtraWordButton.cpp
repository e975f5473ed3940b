#include "game/rewards/ExtraWordButton.h"

#include "game/flow/DialogRequests.h"
#include "game/wheel/Tutorail.h"

void ExtraWordButton::OnButtonClick() {
    MyButton::OnButtonClick();
    if (Tutorail::OnTutorialLevel() && Tutorail::instance) Tutorail::instance->ExtraWordDialogOpened();
    DialogRequests::Show(DialogType::ExtraWord);
}
