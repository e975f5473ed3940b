/*
 * Forwards static dialog requests to the current provider, looked up anew on each call. Without
 * one, requests to show are dropped and the queries answer false.
 */
#include "game/flow/DialogRequests.h"

void DialogRequests::Show(DialogType type, DialogShow option) {
    if (DialogRequests* dialogs = Provider()) dialogs->ShowDialog(type, option);
}

bool DialogRequests::AnyShowing() {
    const DialogRequests* dialogs = Provider();
    return dialogs && dialogs->IsDialogShowing();
}

bool DialogRequests::ShowReward(int32_t amount) {
    DialogRequests* dialogs = Provider();
    if (dialogs) dialogs->ShowRewardDialog(amount);
    return dialogs != nullptr;
}

void DialogRequests::ShowMeaning(const std::vector<std::string>& words) {
    if (DialogRequests* dialogs = Provider()) dialogs->ShowMeaningDialog(words);
}
