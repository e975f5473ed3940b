#include "game/flow/DialogRequests.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/rewards/CurrencyController.h"

#include <string>

void DialogRequests::Show(DialogType type, DialogShow option) {
    if (DialogRequests* dialogs = Provider()) dialogs->ShowDialog(type, option);
}

bool DialogRequests::AnyShowing() {
    const DialogRequests* dialogs = Provider();
    return dialogs && dialogs->IsDialogShowing();
}

void DialogRequests::ShowReward(int32_t amount) {
    if (DialogRequests* dialogs = Provider()) {
        dialogs->ShowRewardDialog(amount);
        return;
    }
    engine::Log::Info("No reward dialog in this scene; the reward is paid at once");
    CurrencyController::CreditBalance(amount);
}

void DialogRequests::PayUnpaidReward() {
    engine::PreferenceStore& store = engine::Preferences();
    const int32_t unpaid = store.GetInt(kUnpaidRewardKey, 0);
    if (!store.HasKey(kUnpaidRewardKey)) return;
    store.DeleteKey(kUnpaidRewardKey);
    if (unpaid <= 0) return;
    engine::Log::Info("A reward of " + std::to_string(unpaid) + " coins shown before the game ended is paid now");
    CurrencyController::CreditBalance(unpaid);
}
